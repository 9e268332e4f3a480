#include "features/SettingsPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"
#include "features/BackupFolders.h"
#include "ftp/client/FtpClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

TSettingsPanel::TSettingsPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    BuildControls();
    ConnectHandlers();
}

void TSettingsPanel::BuildControls() {
    QGroupBox* group =
        m_form.AddFeaturePanel(QStringLiteral("SettingsPanel"), QStringLiteral("Settings Backup"));
    group->setObjectName(QStringLiteral("GroupBox5"));
    NewLabel(group, "Label10", QStringLiteral("/etc/enigma2 files:"), {8, 22});
    NewLabel(group, "Label11", QStringLiteral("/etc/tuxbox files:"), {228, 22});
    NewLabel(group, "Label13", QStringLiteral("other files:"), {448, 22});
    ListBox2 = NewControl<QListWidget>(group, "ListBox2", {8, 40, 212, 196});
    ListBox3 = NewControl<QListWidget>(group, "ListBox3", {228, 40, 212, 196});
    FileListBox3 = NewControl<QListWidget>(group, "FileListBox3", {448, 40, 216, 196});
    // One line of text per row: the lists need not measure every row again as a backup adds
    // hundreds of them one by one.
    for (QListWidget* list : {ListBox2, ListBox3, FileListBox3})
        list->setUniformItemSizes(true);
    Button8 = NewControl<QPushButton>(group, "Button8", {8, 246, 320, 25},
                                      QStringLiteral("Backup Receiver Settings to Local HDD"));
    Button9 = NewControl<QPushButton>(group, "Button9", {344, 246, 320, 25},
                                      QStringLiteral("Restore Settings to Receiver"));
    ProgressBar1 = NewControl<QProgressBar>(group, "ProgressBar1", {8, 284, 656, 18});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Label7 = NewControl<QLabel>(group, "Label7", {8, 312, 656, 18}, QStringLiteral("Label7"));
}

void TSettingsPanel::ConnectHandlers() {
    m_form.SetPanelHooks(QStringLiteral("SettingsPanel"), [this] { Button3Click(); }, {});
    m_form.OnClick(Button8, [this] { Button8Click(); });
    m_form.OnClick(Button9, [this] { Button9Click(); });
    // The session FTP serves this panel alone, so its progress is this panel's.
    TFtpClient& ftp = m_form.FTP();
    ftp.OnWorkBegin = [this](TFtpClient* sender, TWorkMode mode, qint64 countMax) {
        FTPWorkBegin(sender, mode, countMax);
    };
    ftp.OnWork = [this](TFtpClient* sender, TWorkMode mode, qint64 count) {
        FTPWork(sender, mode, count);
    };
    ftp.OnWorkEnd = [this](TFtpClient* sender, TWorkMode mode) { FTPWorkEnd(sender, mode); };
}

TFeatureRun TSettingsPanel::FeatureRun() const {
    return TFeatureRun(m_form, {{Button8, Button9}, Label7});
}

// Before the connection-field check, so the lists show the local backup even when the check
// keeps the panel hidden.
void TSettingsPanel::Button3Click() {
    RefreshCfgList();
    RefreshLocalLists();
}

void TSettingsPanel::FTPWorkBegin(TFtpClient*, TWorkMode, qint64) {
    SetOwnButtonsEnabled(false);
    Redraw({Button8, Button9});
}

// The bar shows the byte count itself, not a share: it is full once 100 bytes have moved.
void TSettingsPanel::FTPWork(TFtpClient*, TWorkMode, qint64 AWorkCount) {
    SetOwnButtonsEnabled(false);
    const auto low32 = static_cast<qint32>(static_cast<quint32>(AWorkCount));
    ProgressBar1->setValue(std::clamp(low32, ProgressBar1->minimum(), ProgressBar1->maximum()));
    Redraw({ListBox2, ListBox3, Button8, Button9, ProgressBar1});
}

void TSettingsPanel::FTPWorkEnd(TFtpClient*, TWorkMode) {
    ProgressBar1->setValue(ProgressBar1->maximum());
}

void TSettingsPanel::RefreshLocalLists() {
    ListBox2->clear();
    ListBox3->clear();
    BackupFolders::AppendPlainFiles(ListBox2, Folder("enigma2"));
    BackupFolders::AppendPlainFiles(ListBox3, Folder("tuxbox"));
}

void TSettingsPanel::RefreshCfgList() {
    FileListBox3->clear();
    FileListBox3->addItems(BackupFolders::PlainFiles(Folder("cfg")));
    FileListBox3->repaint();
}

void TSettingsPanel::SetOwnButtonsEnabled(bool enabled) {
    Button8->setEnabled(enabled);
    Button9->setEnabled(enabled);
}

// When due, all widgets marked so far are painted in one pass of the window, with one flush
// to the screen, instead of one synchronous paint and flush per widget.
void TSettingsPanel::Redraw(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets)
        widget->update();
    if (m_redrawPace.Due())
        QCoreApplication::sendPostedEvents(m_form.window(), QEvent::UpdateRequest);
}

void TSettingsPanel::LetMessagesRun() {
    if (m_messagePace.Due())
        TForm1::ProcessMessages();
}

QString TSettingsPanel::Folder(const char* name) const {
    return BackupFolders::LocalFolder(m_form.ProgramFolder(), name);
}
