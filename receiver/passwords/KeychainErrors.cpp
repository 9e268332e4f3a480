// The meaning of qtkeychain's errors. Besides its own codes, the Secret Service backend
// reports a missing or unreachable session bus, a missing keyring daemon and a collection
// left locked as OtherError with the D-Bus error's text, so those texts are recognised too.

#include "receiver/passwords/KeychainErrors.h"

#include <QStringList>

namespace {

bool SaysNoKeyring(const QString& text) {
    static const QStringList signs = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Spawn"),
        QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
        QStringLiteral("was not provided by any .service files"),
        QStringLiteral("Cannot autolaunch D-Bus"),
        QStringLiteral("Unknown or unsupported transport"),
        QStringLiteral("Could not connect"),
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("Cannot spawn a message bus"),
        // the login collection is locked and nobody unlocked it
        QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
        QStringLiteral("in a locked collection"),
        QStringLiteral("of a locked object"),
    };
    for (const QString& sign : signs) {
        if (text.contains(sign, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

TPasswordOutcome KeychainErrorOutcome(QKeychain::Error error, const QString& text) {
    switch (error) {
    case QKeychain::NoError:
        return TPasswordOutcome::poDone;
    case QKeychain::EntryNotFound:
        return TPasswordOutcome::poNotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDeniedByUser:
        return TPasswordOutcome::poUnavailable;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError:
        break;
    }
    return SaysNoKeyring(text) ? TPasswordOutcome::poUnavailable : TPasswordOutcome::poFailed;
}
