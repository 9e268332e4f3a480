#pragma once

// Running rxftp's commands on an open session. Failures are raised as the session's
// exceptions; results go to standard output.

#include "RxftpArguments.h"

class TFtpClient;

void RunRxftpCommand(TFtpClient& client, const TRxftpCommand& command);

// "dir", "file", "link", ... for an entry kind.
QString RxftpKindName(int kind);
