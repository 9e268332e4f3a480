// Data transfers: setting up the data channel, moving the bytes, reading the closing replies.

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpDataChannel.h"
#include "ftp/client/FtpReplyCodes.h"
#include "ftp/client/SocketIO.h"
#include "net/NetExceptions.h"

#include <QIODevice>

using namespace FtpReply;

namespace {

// 1xx replies that open a transfer.
const TReplyCodes kReceiveStarted = {125, 150, 154};
// A passive listing may also be answered 450 ("No files found"): no data follow, and it is no
// error. A download answered 450 is refused like any other failure, so the file is not
// mistaken for an empty one.
const TReplyCodes kListingStartedPassive = {125, 150, 154, kFileBusy};
const TReplyCodes kSendStartedPassive = {110, 125, 150};
const TReplyCodes kSendStartedActive = {125, 150};
// Closing replies of a transfer.
const TReplyCodes kTransferDone = {226, 225, 250};
const TReplyCodes kAbortFirst = {225, 226, 250, 426, 450, 451, 425, 550, 552};
const TReplyCodes kAbortNeedsSecond = {226, 426, 450, 451, 425, 550};
const TReplyCodes kAbortSecond = {226, 225};
const TReplyCodes kAbortTrailing = {226, 426, 450, 451, 425, 550};

// How long to wait for a trailing reply after ABOR was answered 226.
constexpr int kTrailingReplyWaitMs = 10;

// Clears a flag when the scope ends.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
};

// Sends the stream. A data channel the server closed first is no error here: its closing reply
// tells how the upload went. Only the data send is covered; a control connection closed
// meanwhile still fails the upload.
void SendIgnoringServerClose(TSocketIO& io, QIODevice& source, qint64 count) {
    try {
        io.SendStream(source, count);
    } catch (const EConnClosedGracefully&) {
    } catch (const ESocketError& error) {
        if (error.errorCode() != kWsaENotSock)
            throw;
    }
}

// A transfer this side gave up because it moved (almost) nothing within the time limit. The
// server then answers the broken data connection with 426 or the like: the echo of that close,
// which says less than the time-out itself.
bool IsStall(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const EReadTimeout&) {
        return true;
    } catch (const ESocketError& error) {
        return error.errorCode() == kWsaETimedOut;
    } catch (...) {
        return false;
    }
}

} // namespace

void TFtpClient::StartTransfer() {
    CheckNotBusy();
    IO();
    m_abort = false;
    m_preliminaryOk = false;
    Status(ftpTransfer, QStringLiteral("Starting FTP transfer"));
}

void TFtpClient::RunTransfer(const std::function<void()>& steps) {
    StartTransfer();
    std::exception_ptr failure;
    try {
        steps();
    } catch (...) {
        failure = std::current_exception();
    }
    FinishTransfer(failure);
}

void TFtpClient::ReceiveData(const QString& command, QIODevice& destination, bool resume) {
    RunTransfer([&] {
        if (Passive) {
            SetDataChannel(SetUpPassive(command));
            m_dataChannel->Open();
        } else {
            SetDataChannel(SetUpActive());
        }
        if (resume)
            SendCommand(QStringLiteral("REST %1").arg(destination.pos()), {kPendingFurtherInfo});
        WriteCommand(command);
        const bool download = command.startsWith(QLatin1String("RETR "));
        if (ReadReply(Passive && !download ? kListingStartedPassive : kReceiveStarted) == kFileBusy)
            return; // no data follow
        m_preliminaryOk = true;
        if (!Passive)
            m_dataChannel->Open();
        MoveData([&destination](TSocketIO& io) { io.ReceiveStream(destination); });
        // A server that does not read ABOR while it sends (vsftpd) stays blocked sending into a
        // connection that was only shut down; a reset makes its send fail, so it answers.
        if (m_abort)
            m_dataChannel->IO().ResetConnectionOnClose();
    });
}

void TFtpClient::SendData(const QString& command, QIODevice& source, bool fromBeginning) {
    RunTransfer([&] {
        if (Passive) {
            SetDataChannel(SetUpPassive(command));
            WriteCommand(command);
            OpenDataAfterCommand();
            ReadReply(kSendStartedPassive);
        } else {
            SetDataChannel(SetUpActive());
            WriteCommand(command);
            ReadReply(kSendStartedActive);
        }
        m_preliminaryOk = true;
        if (!Passive)
            m_dataChannel->Open();
        if (fromBeginning && !source.isSequential())
            source.seek(0);
        const qint64 count = source.isSequential() ? -1 : source.size() - source.pos();
        MoveData([&source, count](TSocketIO& io) { SendIgnoringServerClose(io, source, count); });
    });
}

void TFtpClient::OpenDataAfterCommand() {
    try {
        m_dataChannel->Open();
    } catch (...) {
        ReadOwedReplies();
        throw;
    }
}

// The transfer command went out but its data connection failed: the server still answers
// the command (425 at once, or 150 and later 425 or 426). Those replies are read here, or the
// next command would take them for its own and every reply after would be one off. When they
// cannot be read, the session is closed instead.
void TFtpClient::ReadOwedReplies() {
    try {
        if (ReadReply() / 100 == 1)
            ReadReply();
    } catch (...) {
        CloseSocket();
    }
}

void TFtpClient::MoveData(const std::function<void(TSocketIO&)>& move) {
    TFlagScope moving(m_moving);
    try {
        move(m_dataChannel->IO());
    } catch (const ENetException&) {
        if (!m_abort)
            throw; // after ABOR the broken channel is expected
    }
}

void TFtpClient::FinishTransfer(std::exception_ptr failure) {
    SetDataChannel(nullptr); // closes the data connection: the server sees the end of an upload
    if (m_preliminaryOk) {
        Status(ftpReady, QStringLiteral("Transfer complete"));
        try {
            ReadClosingReplies();
        } catch (const EReplyRfcError&) {
            if (!IsStall(failure))
                throw; // the server's refusal says how the transfer ended
        } catch (const ENetException&) {
            // A control connection that fails too (closed, timed out) says less than the
            // failure that broke the transfer.
            if (!failure)
                throw;
        }
    } else {
        Status(ftpAborted, QStringLiteral("Transfer aborted"));
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TFtpClient::ReadClosingReplies() {
    if (m_abort) {
        ReadAbortReplies();
        Status(ftpAborted, QStringLiteral("Transfer aborted"));
    } else {
        ReadReply(kTransferDone);
    }
}

void TFtpClient::ReadAbortReplies() {
    const int first = ReadReply(kAbortFirst);
    if (kAbortNeedsSecond.contains(first))
        ReadReply(kAbortSecond);
    if (first == 226 && IO().WaitReadable(kTrailingReplyWaitMs))
        ReadReply(kAbortTrailing);
}

void TFtpClient::AbortTransfer() {
    if (!m_io || !m_io->IsOpen())
        return;
    std::unique_lock lock(m_channelMutex);
    const bool transferring = m_dataChannel != nullptr;
    // Raised before ABOR goes out: the server may close the data channel at once, and the
    // transfer must then read the abort replies, not take the close for a finished transfer.
    if (transferring)
        m_abort = true;
    m_io->WriteLn(QStringLiteral("ABOR"));
    if (transferring) {
        m_dataChannel->Shutdown();
        return;
    }
    lock.unlock();
    ReadReply();
}
