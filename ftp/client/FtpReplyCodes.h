#pragma once

// The reply codes the session tests for by name (RFC 959 and its extensions).

namespace FtpReply {

constexpr int kCommandOk = 200;
constexpr int kZoneReply = 210;           // SITE ZONE: the server's offset from UTC
constexpr int kSystemStatus = 211;        // FEAT list
constexpr int kFileStatus = 213;          // SIZE
constexpr int kServiceReady = 220;        // greeting
constexpr int kClosing = 221;             // also ends a FEAT list on some servers
constexpr int kPassiveMode = 227;         // PASV
constexpr int kExtendedPassiveMode = 229; // EPSV
constexpr int kLoggedIn = 230;
constexpr int kNoPasswordNeeded = 232;
constexpr int kFileActionOk = 250;
constexpr int kPathCreated = 257; // MKD
constexpr int kNeedPassword = 331;
constexpr int kNeedAccount = 332;
constexpr int kPendingFurtherInfo = 350; // REST accepted
constexpr int kFileBusy = 450;           // file action not taken, e.g. "No files found"
constexpr int kUnknownCommand = 500;
constexpr int kFileUnavailable = 550;

} // namespace FtpReply
