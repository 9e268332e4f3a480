// Connect: the four FTP sessions opened to the receiver, the Control Panel unlocked and the
// settings frozen; the keep-alive NOOPs that keep the sessions open.

#include "app/MainWindow.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Nothing waits on the receiver without limit. A connect to an address where nothing answers
// gives up after 10 s (not the system's two minutes); a receiver that accepts and then stops
// answering (crashed, or its disk hangs) ends the operation after 60 s without a byte on the
// control or data connection, sends included, with the error box, and the window stays usable.
constexpr int kConnectLimitMs = 10000;
constexpr int kSilenceLimitMs = 60000;

// The port field's text as a port number; anything else is an error, before any traffic.
quint16 PortNumber(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port > 65535)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<quint16>(port);
}

// The login reply as one text, CR LF after each line.
QString LoginText(const TFtpClient& ftp) {
    QString text;
    for (const QString& line : ftp.LoginReply().FormattedLines())
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

void TMainWindow::CreateFtpSessions() {
    // The settings and browsing sessions keep the client's ASCII type; the media transfer and
    // package sessions move files as images.
    const TFtpTransferType types[] = {ftASCII, ftASCII, ftBinary, ftBinary};
    for (std::size_t i = 0; i < m_ftp.size(); ++i) {
        m_ftp[i] = std::make_unique<TFtpClient>();
        TFtpClient& ftp = *m_ftp[i];
        ftp.SetTransferType(types[i]);
        ftp.ReadTimeout = kSilenceLimitMs;
        ftp.TransferTimeout = kSilenceLimitMs;
        ftp.ListenTimeout = kSilenceLimitMs;
        ftp.ConnectTimeout = kConnectLimitMs;
        ftp.AutoLogin = true;
    }
}

void TMainWindow::OpenFtpSession(TFtpClient& ftp) {
    ftp.Host = m_ipAddressEdit->text();
    ftp.Username = m_userNameEdit->text();
    ftp.Password = m_passwordEdit->text();
    ftp.Passive = true;
    ftp.Port = PortNumber(m_savedFtpPort);
    ftp.OpenSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
}

void TMainWindow::OnConnectClicked() {
    if (!CheckConnectionFields())
        return;
    m_informationList->clear();
    m_savedFtpPort = m_ftpPortEdit->text();
    m_savedTelnetPort = m_telnetPortEdit->text();
    m_savedWebControlPort = m_webControlPortEdit->text();

    QString loginText;
    try {
        OpenFtpSession(SettingsSession());
        loginText = LoginText(SettingsSession());
    } catch (...) { // whatever failed, the user learns only that the receiver was not reached
        m_informationList->clear();
        Log(QStringLiteral("Unable to connect to IP"));
        return;
    }
    if (loginText.isEmpty() || loginText.front() != u'2')
        return;
    m_informationList->clear();
    Log(loginText);

    // Not guarded: a failure here is the top-level error report, Connect stays enabled.
    for (TFtpClient* ftp : {&BrowsingSession(), &MediaTransferSession(), &PackageSession()})
        OpenFtpSession(*ftp);

    SetControlPanelEnabled(true);
    m_connectButton->setEnabled(false);
    for (QLineEdit* field : {m_ipAddressEdit, m_userNameEdit, m_passwordEdit, m_webControlPortEdit,
                             m_ftpPortEdit, m_telnetPortEdit})
        field->setEnabled(false);
    SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}

// One NOOP on each session the mode leaves idle, in the order settings, browsing, media
// transfers, packages. A
// failure ends the tick; the next one tries again.
void TMainWindow::OnKeepAliveTick() {
    for (const int session : KeepAliveSessions(m_keepAliveMode))
        m_ftp[static_cast<std::size_t>(session)]->SendNoop();
}

void TMainWindow::CloseFtpSessions() {
    for (std::unique_ptr<TFtpClient>& ftp : m_ftp) {
        RunGuarded(m_dialogs, [&ftp] {
            if (ftp)
                ftp->CloseSession();
        });
        ftp.reset();
    }
}
