#pragma once

// The receiver reached for one run of vexo-cli, and what a failure on the way is called: a
// connect or login that fails is "cannot connect or log in" (esNoConnection), a failure of the
// receiver's files once logged in is a failed transfer (esTransfer).

#include "cli/ExitStatus.h"
#include "ftp/client/FtpTypes.h"

#include <QString>
#include <exception>
#include <memory>

class TFtpClient;
class TShellAccess;
struct TReceiver;

// An FTP session logged in to the receiver in that transfer type; raises ECliFailure
// (esNoConnection) with the reason when the receiver cannot be reached or refuses the login.
std::unique_ptr<TFtpClient> ConnectFtp(const TReceiver& receiver, TFtpTransferType type);

// Logs the shell in (a first, empty command) before a job relies on it, so that a receiver
// whose telnet login fails is "cannot connect or log in" before anything was sent; raises
// ECliFailure (esNoConnection).
void LogInShell(TShellAccess& shell, const TReceiver& receiver);

// The exception's text on one line: the receiver's replies and the socket errors come in
// several lines with CR LF.
QString OneLine(const QString& text);

// The failure a run ended with, as an exit status and a message; for ECliFailure its own,
// for an error of the receiver's ways in a failed transfer, for anything else a general
// failure.
ECliFailure Classify(std::exception_ptr failure);
