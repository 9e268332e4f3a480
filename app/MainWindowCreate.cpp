// The main window's creation steps, run once when all its controls are in place.

#include "app/Branding.h"
#include "app/KeyFilter.h"
#include "app/MainWindow.h"
#include "app/platform/PeriodicTimer.h"
#include "receiver/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor kNavy(0, 0, 128);

QString WithTrailingSeparator(const QString& folder) {
    QString native = QDir::toNativeSeparators(folder);
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

void SetTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// In this order: program folder, local folders, caption and banner texts, the Network panel
// shown, field limits, controls locked until Connect, the keep-alive timer, the settings.
void TMainWindow::RunCreationSteps() {
    // Qt paints every widget double-buffered already; nothing to switch on.
    ChooseProgramFolder();
    CreateLocalFolders();
    ShowTitleTexts();
    ShowPanel(m_networkPanel);
    LimitFields();
    LockUntilConnected();
    m_keepAliveTimer->Start();
    LoadSettings();
}

// Beside the executable in portable use, else the user's data folder, made on first use (a
// failure shows when the settings file cannot be written there).
void TMainWindow::ChooseProgramFolder() {
    const QString executableFolder = m_programFolderOverride.isEmpty()
                                         ? QCoreApplication::applicationDirPath()
                                         : m_programFolderOverride;
    const QString userDataFolder = m_userDataFolderOverride.isEmpty() ? DataFolder::UserDataFolder()
                                                                      : m_userDataFolderOverride;
    const QString chosen = DataFolder::Choose(executableFolder, userDataFolder);
    QDir().mkpath(chosen);
    m_programFolder = WithTrailingSeparator(chosen);
}

void TMainWindow::CreateLocalFolders() const {
    for (const char* name : {"enigma2", "tuxbox", "cfg"}) {
        const QString folder = m_programFolder + QString::fromLatin1(name);
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder); // one level only; a failure shows later, in the feature
    }
}

void TMainWindow::ShowTitleTexts() {
    m_productTitle = Branding::ProductTitle();
    m_versionText = Branding::VersionText();
    m_bannerTitle->setText(m_productTitle);
    SetTextColor(m_bannerTitle, Qt::white);
    for (const char* name : {"Label16", "Label12", "Label14", "Label8", "Label7"})
        SetTextColor(Control<QLabel>(QString::fromLatin1(name)), kNavy);
    for (const char* name : {"Label14", "Label7", "Label8", "Label12"})
        Control<QLabel>(QString::fromLatin1(name))->clear();
    setWindowTitle(m_productTitle + QStringLiteral(" - ") + m_versionText);
}

void TMainWindow::LimitFields() {
    InstallKeyFilter(m_ipAddressEdit, TKeyFilterKind::kfIpAddress, 15);
    InstallKeyFilter(m_userNameEdit, TKeyFilterKind::kfAnything, 4);
    for (QLineEdit* port : {m_webControlPortEdit, m_ftpPortEdit, m_telnetPortEdit})
        InstallKeyFilter(port, TKeyFilterKind::kfPort, 4);
}

// Before the first Connect only "ABOUT", the web-site button, Connect and the fields work.
void TMainWindow::LockUntilConnected() {
    SetControlPanelEnabled(false);
    Control<QPushButton>(QStringLiteral("Button18"))->setEnabled(false);
    Control<QPushButton>(QStringLiteral("Button16"))->setEnabled(false);
    m_keepAliveMode = TKeepAliveMode::kamOff;
    for (QLineEdit* field : {m_ipAddressEdit, m_userNameEdit, m_passwordEdit, m_webControlPortEdit,
                             m_ftpPortEdit, m_telnetPortEdit})
        field->setEnabled(true);
}
