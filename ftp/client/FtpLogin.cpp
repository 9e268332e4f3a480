// The open sequence of a session: connect, greeting, login, feature query, system type.

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpFeatures.h"
#include "ftp/client/FtpReplyCodes.h"
#include "ftp/client/OneTimePassword.h"
#include "ftp/client/SocketIO.h"
#include "ftp/client/TcpConnection.h"
#include "net/NetExceptions.h"

using namespace FtpReply;

void TFtpClient::OpenSession() {
    CheckNotBusy();
    // A running session is left as it is.
    if (Connected())
        throw EAlreadyConnected();
    ResetSession();
    if (Host.isEmpty())
        throw EHostRequired();
    if (Port == 0)
        throw EPortRequired();
    bool greeted = false;
    try {
        ConnectControl();
        IO().Encoding = TTextEncoding::teEightBit;
        ReadGreeting();
        greeted = true;
        if (AutoLogin) {
            Login();
            QuerySystem();
            if (!m_usingMachineListings && (IsZoneGreeting(m_greetingReply.Text().value(0)) ||
                                            IsSiteZoneAnnounced(m_featureLines)))
                QueryZone();
            SendTransferType();
            Status(ftpReady, QStringLiteral("Connection established"));
        } else {
            QuerySystem();
            if (AutoFeatures)
                QueryFeatures();
        }
    } catch (...) {
        DropConnection(greeted);
        throw;
    }
}

void TFtpClient::ResetSession() {
    m_usingExtendedPorts = UseExtensionDataPort;
    m_usingMachineListings = false;
    m_featureLines.clear();
    m_languages.clear();
    m_serverZoneMinutes.reset();
    m_systemText.clear();
}

void TFtpClient::ConnectControl() {
    m_io.reset(); // a failed connect leaves no handler behind
    Status(hsResolving, QStringLiteral("Resolving hostname %1.").arg(Host));
    Status(hsConnecting, QStringLiteral("Connecting to %1.").arg(Host));
    m_io = std::make_unique<TSocketIO>(ConnectTcp(Host, Port, ConnectTimeout));
    m_io->ReadTimeout = ReadTimeout;
    m_io->SendTimeout = ReadTimeout; // commands wait no longer than their replies
    Status(hsConnected, QStringLiteral("Connected."));
    if (OnConnected)
        OnConnected(this);
}

void TFtpClient::ReadGreeting() {
    if (ReadReply() / 100 == 1)
        ReadReply(); // a preliminary reply ("120 ready in n minutes") comes first
    CheckReplyCode(m_lastReply.NumericCode(), {kServiceReady});
    m_greetingReply.Assign(m_lastReply);
}

void TFtpClient::Login() {
    const int userCode = SendCommand(QStringLiteral("USER ") + Username,
                                     {kLoggedIn, kNoPasswordNeeded, kNeedPassword});
    if (userCode == kNeedPassword) {
        SendPassword();
        if (AccountAsked())
            SendAccount();
    }
    m_loginReply.Assign(m_lastReply);
    if (AutoFeatures)
        QueryFeatures();
    SendTransferType();
}

void TFtpClient::SendPassword() {
    QString password = Password;
    if (const auto challenge = FindOtpChallenge(m_lastReply.JoinedText()))
        password = OtpResponse(*challenge, Password);
    SendCommand(QStringLiteral("PASS ") + password, {kLoggedIn, kNeedAccount});
}

// Only the reply to PASS can ask for an account: 332, or a text naming one when we have one.
bool TFtpClient::AccountAsked() const {
    return m_lastReply.NumericCode() == kNeedAccount ||
           (m_lastReply.JoinedText().contains(QLatin1String("ACCOUNT")) && !Account.isEmpty());
}

void TFtpClient::SendAccount() {
    if (Account.isEmpty())
        throw EReplyRfcError(m_lastReply.NumericCode(), m_lastReply.JoinedText());
    SendCommand(QStringLiteral("ACCT ") + Account, {kLoggedIn, kNoPasswordNeeded, kNeedPassword});
}

void TFtpClient::QueryFeatures() {
    const int code = SendCommand(QStringLiteral("FEAT"));
    m_featureLines.clear();
    if (code == kSystemStatus || code == kClosing)
        m_featureLines = m_lastReply.Text().mid(1, m_lastReply.Text().size() - 2);
    const auto announced = [this](const char* name) {
        return IsFeatureAnnounced(m_featureLines, QLatin1String(name));
    };
    if (!announced("EPRT") || !announced("EPSV"))
        m_usingExtendedPorts = false;
    m_usingMachineListings = UseMLIS && (announced("MLSD") || announced("MLST"));
    m_languages = AnnouncedLanguages(m_featureLines);
    const QString clientId = ClientInfo.ClientID();
    if (!clientId.isEmpty() && announced("CLNT"))
        SendCommand(QStringLiteral("CLNT ") + clientId);
    if (announced("UTF8"))
        SwitchToUtf8();
    else if (code == kSystemStatus || code == kClosing)
        OfferUtf8();
}

void TFtpClient::SwitchToUtf8() {
    if (SendCommand(QStringLiteral("OPTS UTF8 ON")) != kCommandOk)
        SendCommand(QStringLiteral("OPTS UTF-8 NLST"));
    // A server that announces UTF8 uses UTF-8 path names whether or not it took the option.
    IO().Encoding = TTextEncoding::teUtf8;
}

// vsftpd, what receivers run, takes UTF-8 names without announcing UTF8 and answers the
// option "200 Always in UTF8 mode."; a server that refuses it keeps the 8-bit form, whose
// names go back byte for byte. A server that refused FEAT knows no options either.
void TFtpClient::OfferUtf8() {
    if (SendCommand(QStringLiteral("OPTS UTF8 ON")) == kCommandOk)
        IO().Encoding = TTextEncoding::teUtf8;
}

void TFtpClient::QuerySystem() {
    const int code = SendCommand(QStringLiteral("SYST"));
    m_systemText =
        code == kUnknownCommand ? QStringLiteral("Unknown") : m_lastReply.Text().value(0);
}

void TFtpClient::QueryZone() {
    if (SendCommand(QStringLiteral("SITE ZONE")) != kZoneReply)
        return;
    bool ok = false;
    const int minutes = m_lastReply.Text().value(0).mid(3).trimmed().toInt(&ok);
    if (ok)
        m_serverZoneMinutes = minutes;
}

void TFtpClient::SendTransferType() {
    SendCommand(m_transferType == ftBinary ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A"),
                {kCommandOk});
}

void TFtpClient::DropConnection(bool sayQuit) {
    if (sayQuit)
        CloseSession();
    else
        CloseSocket();
}
