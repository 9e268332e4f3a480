#pragma once

// Asks the receiver's web interface to reload its channel lists, so an uploaded channel list
// is live without a power cycle (which would cut a running recording short):
// "GET /web/servicelistreload?mode=0", answered with a small XML result whose e2state is
// True or False. Basic authentication with the saved user and password when the receiver
// asks for it; a time limit, so a receiver that never answers cannot hold the program.

#include <QByteArray>
#include <QString>
#include <optional>

// Where the web interface is and who logs in to it.
struct TWebInterfaceAddress {
    QString host;
    QString port; // the saved WebControl port, as typed
    QString user;
    QString password;
};

enum class TReloadOutcome {
    roReloaded,      // e2state True
    roRefused,       // e2state False
    roNotReached,    // no web interface: refused connection, bad port, unknown host
    roNotAuthorised, // the receiver turned down the user and password (401)
    roTimedOut,      // no complete answer within the time limit
    roFailed,        // an HTTP error, or an answer without a result
};

struct TReloadResult {
    TReloadOutcome outcome = TReloadOutcome::roFailed;
    QString reason; // why it did not reload, in words for the user; empty when reloaded
};

// The receiver's simple XML result: e2state and e2statetext.
struct TSimpleXmlResult {
    bool state = false;
    QString text;
};
// Nothing when the body holds no e2state of True or False.
std::optional<TSimpleXmlResult> ParseSimpleXmlResult(const QByteArray& body);

// How long the reload may take, from the request to the last byte of the answer.
constexpr int kReloadTimeLimitMs = 5000;

// Sends the reload request and waits for its answer, taking no user input meanwhile.
TReloadResult ReloadServiceLists(const TWebInterfaceAddress& address,
                                 int timeLimitMs = kReloadTimeLimitMs);
