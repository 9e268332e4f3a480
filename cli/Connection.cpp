/*
 * Opens the FTP session and the telnet shell for a run, turning each connect or login failure into
 * ECliFailure with esNoConnection. Classify maps whatever a run threw to an exit status and a
 * one-line message, and OneLine flattens the receiver's multi-line texts for those messages.
 */
#include "cli/Connection.h"

#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/Receiver.h"
#include "receiver/ShellAccess.h"

#include <QRegularExpression>

namespace {

// This uses the FTP port, so it only suits FTP messages.
QString Where(const TReceiver& receiver) {
    return receiver.address + QLatin1Char(':') + QString::number(receiver.ftpPort);
}

} // namespace

QString OneLine(const QString& text) {
    // The expression also swallows whitespace around the line breaks. For example, "550 Failed\r\n
    // Retry" becomes "550 Failed Retry".
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(lineBreaks, QStringLiteral(" ")).trimmed();
}

// A reply refused during the open sequence is the server turning the user down (530 after
// PASS, or a server that sends 421 at once); anything else kept the connection from
// happening.
std::unique_ptr<TFtpClient> ConnectFtp(const TReceiver& receiver, TFtpTransferType type) {
    std::unique_ptr<TFtpClient> session;
    try {
        session = OpenFtpSession(receiver);
    } catch (const EReplyRfcError& error) {
        throw ECliFailure(esNoConnection, QStringLiteral("the receiver at %1 refused the login "
                                                         "of %2: %3 %4")
                                              .arg(Where(receiver), receiver.user)
                                              .arg(error.errorCode())
                                              .arg(OneLine(error.message())));
    } catch (const std::exception& error) {
        throw ECliFailure(esNoConnection,
                          QStringLiteral("cannot connect to the receiver at %1: %2")
                              .arg(Where(receiver), OneLine(QString::fromUtf8(error.what()))));
    }
    // The transfer type is set only after a successful login.
    session->SetTransferType(type);
    return session;
}

void LogInShell(TShellAccess& shell, const TReceiver& receiver) {
    constexpr int kAnswerLimitMs = 30000;
    const QString where =
        receiver.address + QLatin1Char(':') + QString::number(receiver.telnetPort);
    std::optional<int> status;
    try {
        // Any exit status from "true" proves the login worked. An empty optional means no answer
        // within the 30 seconds.
        status = shell.Run(QStringLiteral("true"), kAnswerLimitMs).exitStatus;
    } catch (const ENetException& error) {
        throw ECliFailure(esNoConnection, QStringLiteral("cannot log in to the receiver's shell "
                                                         "at %1 as %2: %3")
                                              .arg(where, receiver.user, OneLine(error.message())));
    }
    if (!status)
        throw ECliFailure(esNoConnection,
                          QStringLiteral("the receiver's shell at %1 gave no answer").arg(where));
}

ECliFailure Classify(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ECliFailure& error) {
        return error;
    } catch (const EFileStreamError& error) {
        return {esFailed, OneLine(error.message())};
    } catch (const EReplyRfcError& error) {
        return {esTransfer, QStringLiteral("transfer failed: %1 %2")
                                .arg(error.errorCode())
                                .arg(OneLine(error.message()))};
    } catch (const ENetException& error) {
        return {esTransfer, QStringLiteral("transfer failed: ") + OneLine(error.message())};
    } catch (const std::exception& error) {
        return {esFailed, OneLine(QString::fromUtf8(error.what()))};
    }
}
