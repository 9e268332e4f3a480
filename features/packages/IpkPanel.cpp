// The IPK Installer panel: its controls, the package choice, and the install job run with the
// terminal showing the shell's commands.

#include "features/packages/IpkPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/KeyFilter.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/TerminalFactory.h"
#include "features/common/PanelShell.h"
#include "features/common/WindowJobHost.h"
#include "net/NetExceptions.h"
#include "net/SocketErrors.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/PackageInstallJob.h"
#include "terminal/component/TelnetTerminal.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <stdexcept>

namespace {

const QString kFilter = QStringLiteral("*.ipk (*.ipk)");

// The install job's shell, watched: once the job reaches it the upload is over (the package
// session is idle again), and an error raised after that is the shell's, not the upload's.
class TWatchedShell : public TShellAccess {
public:
    TWatchedShell(TShellAccess& shell, std::function<void()> firstUse)
        : m_shell(shell)
        , m_firstUse(std::move(firstUse)) {}

    TShellResult Run(const QString& command, int limitMilliseconds) override {
        if (!m_used) {
            m_used = true;
            m_firstUse();
        }
        return m_shell.Run(command, limitMilliseconds);
    }
    bool Used() const { return m_used; }

private:
    TShellAccess& m_shell;
    std::function<void()> m_firstUse;
    bool m_used = false;
};

// What the error box and the Information list say about a failure of the shell.
QString ShellFailure(const ENetException& error) {
    if (const auto* socket = dynamic_cast<const ESocketError*>(&error))
        return QStringLiteral("Connection failed: ") + SocketErrorDesc(socket->errorCode());
    return error.message();
}

} // namespace

TIpkPanel::TIpkPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    BuildControls();
    m_run = std::make_unique<TFeatureRun>(form, TFeatureControls{{m_installButton}, m_status});
    m_dialog.filter = kFilter;
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button20")),
                 [this] { OnChooseFileClicked(); });
    form.OnClick(m_installButton, [this] { OnInstallClicked(); });
    // The terminal only shows the job's commands: nothing typed goes anywhere.
    m_terminal->OnKeyPress = [](TCustomTerminalView*, char& key) { key = 0; };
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

// Whatever ends the run (a failed upload, a failed connection, a session gone in the
// middle), the error box says why and the Control Panel comes back.
void TIpkPanel::OnInstallClicked() {
    m_run->Lock(TKeepAliveMode::kamPackageBusy);
    TMainWindow::ProcessMessages();
    m_terminal->Clear();
    // The install line passes 80 columns for longer names; the receiver's line editor expects
    // the terminal to wrap there.
    m_terminal->Screen().AutoWrap = true;
    if (!m_run->Run([this] { Install(); }))
        return;
    m_run->Release();
    m_installButton->setEnabled(false); // another installation needs a new choice
    TMainWindow::ProcessMessages();
}

// The job logs its steps; a failure of the shell gets its line here too, as the upload's
// errors need none (nothing says the file went up).
void TIpkPanel::Install() {
    TFtpFileAccess files(m_window.PackageSession());
    const TReceiver receiver = ShellReceiver(m_window);
    TTelnetShellAccess telnet(receiver);
    telnet.SetTranscript([this](const QByteArray& bytes) { ShowOnTerminal(*m_terminal, bytes); });
    TWatchedShell shell(telnet, [&] {
        m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
        ShowOnTerminal(*m_terminal, "Connecting to '" + receiver.address.toLatin1() + "'\r\n");
    });
    TWindowJobHost host(m_window, {m_status, {}, {}});
    try {
        TPackageInstallJob(files, shell, host).Run(m_chosenPath);
    } catch (const ENetException& error) {
        if (!shell.Used())
            throw;
        const QString failure = ShellFailure(error);
        m_window.Log(QStringLiteral("Installing ") + m_chosenName + QStringLiteral(" failed: ") +
                     failure);
        throw std::runtime_error(failure.toStdString());
    }
}
