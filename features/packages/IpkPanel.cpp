#include "features/packages/IpkPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/KeyFilter.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/TerminalFactory.h"
#include "receiver/ShellCommand.h"
#include "features/common/TerminalLogin.h"
#include "ftp/client/FtpClient.h"
#include "net/SocketErrors.h"
#include "terminal/component/TelnetTerminal.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

const QString kFilter = QStringLiteral("*.ipk (*.ipk)");

QString EditText(const TMainWindow& form, const char* name) {
    return form.Control<QLineEdit>(QString::fromLatin1(name))->text();
}

} // namespace

TIpkPanel::TIpkPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    BuildControls();
    m_run = std::make_unique<TFeatureRun>(form, TFeatureControls{{m_installButton}, m_status});
    m_outcome = std::make_unique<TCommandOutcome>(*m_terminal);
    m_dialog.filter = kFilter;
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button20")),
                 [this] { OnChooseFileClicked(); });
    form.OnClick(m_installButton, [this] { OnInstallClicked(); });
    // Typed characters are not sent; keys of the key table still reach the receiver.
    m_terminal->OnKeyPress = [](TCustomTerminalView*, char& key) { key = 0; };
    m_terminal->OnSessionConnected = [this](TTelnetTerminal*) { OnTerminalConnected(); };
    form.SetPanelHooks(QStringLiteral("IPK_Panel"), {}, [this] { ResetPanel(); });
}

void TIpkPanel::BuildControls() {
    QGroupBox* group =
        m_window.AddFeaturePanel(QStringLiteral("IPK_Panel"), QStringLiteral("IPK Installer"));
    group->setObjectName(QStringLiteral("GroupBox9"));
    NewLabel(group, "Label15", QStringLiteral("IPK Filename:"), {8, 23});
    m_fileField = NewControl<QLineEdit>(group, "Edit7", {96, 20, 526, 21});
    InstallKeyFilter(m_fileField, TKeyFilterKind::kfNothing);
    NewControl<QPushButton>(group, "Button20", {628, 20, 36, 21}, QStringLiteral("..."));
    m_installButton = NewControl<QPushButton>(group, "Button21", {8, 48, 220, 25},
                                              QStringLiteral("Upload and Install IPK File"));
    m_status = NewControl<QLabel>(group, "Label14", {240, 52, 424, 18}, QStringLiteral("Label14"));

    TTerminalSpec spec;
    spec.name = QStringLiteral("TelnetTerminal3");
    spec.geometry = {MainWindowGeometry::kGroupInnerLeft, 80, MainWindowGeometry::kTerminalWidth,
                     MainWindowGeometry::TerminalHeight(15)};
    spec.rows = 15;
    spec.backRows = 20;
    spec.backColor = vtsGreen;
    m_terminal = CreateTelnetTerminal(spec, group);
    AnchorChildren(group, {
                              {"Edit7", Anchor::kStretchRight},
                              {"Button20", Anchor::kFollowRight},
                              {"Label14", Anchor::kStretchRight},
                              {"TelnetTerminal3", Anchor::kStretch},
                          });
}

void TIpkPanel::ResetPanel() {
    m_installButton->setEnabled(false);
    m_fileField->clear();
    m_status->clear();
}

// A cancelled dialog keeps an earlier choice; with none, the dialog forgets where it was.
void TIpkPanel::OnChooseFileClicked() {
    const std::optional<QString> path = m_window.Dialogs().OpenFile(m_dialog);
    if (path) {
        m_status->clear();
        m_status->repaint();
        m_chosenPath = *path;
        m_chosenName = QFileInfo(*path).fileName();
        m_dialog.folder = QFileInfo(*path).absolutePath();
        m_fileField->setText(*path);
        m_installButton->setEnabled(true);
    } else if (m_fileField->text().isEmpty()) {
        m_installButton->setEnabled(false);
        m_dialog = TFileDialogOptions{{}, kFilter, {}};
        m_chosenPath.clear();
        m_chosenName.clear();
    }
}

// An error of the upload ends the run with the error box and gives the panel back; the
// "Uploaded" line is already in the Information list.
void TIpkPanel::OnInstallClicked() {
    m_run->Lock(TKeepAliveMode::kamPackageBusy);
    TMainWindow::ProcessMessages();
    m_status->setText(QStringLiteral("Please wait uploading ") + m_chosenName +
                      QStringLiteral(" to /tmp folder"));
    m_window.Log(QStringLiteral("Uploaded ") + m_chosenName + QStringLiteral(" to /tmp folder"));
    m_status->repaint();
    if (!m_run->Run([this] { Upload(); }))
        return;
    m_status->setText(QStringLiteral("Please wait installing ") + m_chosenName);
    m_status->repaint();
    m_window.Log(QStringLiteral("Installing ") + m_chosenName);
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    m_installPending = true;
    m_terminal->SetHostName(EditText(m_window, "Edit1"));
    m_terminal->SetPort(m_window.SavedTelnetPort());
    // The install line with its marker passes 80 columns for longer names; the receiver's
    // line editor expects the terminal to wrap there.
    m_terminal->Screen().AutoWrap = true;
    m_terminal->Connect();
}

void TIpkPanel::Upload() {
    TFtpClient& ftp = m_window.PackageSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ChangeDirectory(QStringLiteral("/tmp/"));
    ftp.ListDirectory();
    ftp.UploadFile(m_chosenPath, QStringLiteral("/tmp/") + m_chosenName, false);
}

// Whatever ends the step (a failed connection, a session gone in the middle), the error box
// says why and the Control Panel comes back.
void TIpkPanel::OnTerminalConnected() {
    if (!m_installPending)
        return;
    m_installPending = false;
    m_run->Run([this] {
        try {
            Install();
        } catch (const std::exception& error) {
            m_window.Log(QStringLiteral("Installing ") + m_chosenName +
                         QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
            throw;
        }
    });
}

void TIpkPanel::Install() {
    if (m_terminal->Error() != 0)
        throw std::runtime_error(
            (QStringLiteral("Connection failed: ") + SocketErrorDesc(m_terminal->Error()))
                .toStdString());
    TypeLogin(*m_terminal, EditText(m_window, "Edit2"), EditText(m_window, "Edit3"));
    const QString command = QStringLiteral("opkg install ") + ShellCommand::QuoteWord(m_chosenName);
    m_terminal->Send(QStringLiteral("cd /tmp\r"));
    m_terminal->Send(QStringLiteral("clear\r"));
    const std::optional<int> status = m_outcome->Run(command, kInstallLimitMs);
    m_status->clear();
    m_status->repaint();
    m_window.Log(command);
    m_window.Log(OutcomeLine(status, QStringLiteral("Installed ") + m_chosenName,
                             QStringLiteral("Installing ") + m_chosenName));
    m_run->Release();
    m_installButton->setEnabled(false); // another installation needs a new choice
    TMainWindow::ProcessMessages();
}
