#include "ftp/client/FtpClient.h"

#include "ftp/client/FtpDataChannel.h"
#include "ftp/client/FtpReplyReader.h"
#include "ftp/client/SocketIO.h"
#include "net/NetExceptions.h"

namespace {

// How long CloseSession waits for the reply to QUIT.
constexpr int kQuitReplyWaitMs = 10;

} // namespace

TFtpClient::TFtpClient()
    : OnWorkBegin(m_progress.OnWorkBegin)
    , OnWork(m_progress.OnWork)
    , OnWorkEnd(m_progress.OnWorkEnd) {}

TFtpClient::~TFtpClient() = default;

TSocketIO& TFtpClient::IO() const {
    if (!m_io)
        throw ENotConnected();
    return *m_io;
}

bool TFtpClient::Connected() const {
    return m_io && m_io->Connected();
}

bool TFtpClient::UsingUtf8() const {
    return m_io && m_io->Encoding == TTextEncoding::teUtf8;
}

void TFtpClient::Status(TFtpStatus status, const QString& text) {
    if (OnStatus)
        OnStatus(this, status, text);
}

void TFtpClient::CheckNotBusy() const {
    if (m_moving)
        throw EFtpBusy();
}

void TFtpClient::WriteCommand(const QString& command) {
    TSocketIO& io = IO();
    io.SendTimeout = ReadTimeout; // a command waits no longer for the server than its reply
    io.WriteLn(command);
}

int TFtpClient::SendCommand(const QString& command, const TReplyCodes& accepted) {
    CheckNotBusy();
    WriteCommand(command);
    return ReadReply(accepted);
}

int TFtpClient::ReadReply(const TReplyCodes& accepted) {
    TSocketIO& io = IO();
    io.ReadTimeout = ReadTimeout; // a change of the setting applies from the next reply on
    QStringList lines;
    try {
        lines = ReadReplyLines([&io] { return io.ReadLn(); });
    } catch (const EReadTimeout&) {
        // The reply may still come, and would then be taken for the next command's: a session
        // that lost its place in the dialogue is closed, so every later command fails plainly.
        CloseSocket();
        throw;
    }
    m_lastReply.ParseLines(lines);
    const int code = m_lastReply.NumericCode();
    CheckReplyCode(code, accepted);
    return code;
}

void TFtpClient::CheckReplyCode(int code, const TReplyCodes& accepted) const {
    if (!accepted.isEmpty() && !accepted.contains(code))
        throw EReplyRfcError(code, m_lastReply.JoinedText());
}

void TFtpClient::SetTransferType(TFtpTransferType type) {
    if (type == m_transferType)
        return;
    {
        std::lock_guard lock(m_channelMutex);
        if (m_dataChannel)
            return; // a transfer is running: the type stays as it is
    }
    if (Connected())
        SendCommand(type == ftBinary ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A"), {200});
    m_transferType = type;
}

void TFtpClient::CloseSession() {
    if (!m_io)
        return;
    try {
        if (m_io->Connected()) {
            m_io->WriteLn(QStringLiteral("QUIT"));
            if (m_io->Connected() && m_io->WaitReadable(kQuitReplyWaitMs))
                ReadReply();
        }
    } catch (const ENetException&) {
        // The peer went away first; the socket is closed below all the same.
    }
    CloseSocket();
}

void TFtpClient::CloseSocket() {
    if (!m_io || !m_io->IsOpen())
        return;
    Status(hsDisconnecting, QStringLiteral("Disconnecting."));
    m_io->Close();
    if (OnDisconnected)
        OnDisconnected(this);
    Status(hsDisconnected, QStringLiteral("Disconnected."));
}
