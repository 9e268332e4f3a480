#include "cli/StoredPassword.h"

#include "receiver/passwords/PasswordMove.h"
#include "receiver/passwords/SystemPasswordStore.h"

TStoredPassword StoredPassword(const TReceiverProfile& profile) {
    if (!profile.connection.password.isEmpty())
        return {profile.connection.password, QStringLiteral("the settings file")};
    const TPasswordResult kept = MakeSystemPasswordStore()->Read(profile.name);
    if (kept.Done() && !kept.password.isEmpty())
        return {kept.password, QStringLiteral("the keyring")};
    return {};
}

QString KeepPassword(TReceiverProfile& profile) {
    if (profile.connection.password.isEmpty())
        return {};
    const TPasswordMove move =
        MovePassword(*MakeSystemPasswordStore(), profile.name, profile.connection.password);
    if (move.Moved()) {
        profile.connection.password.clear();
        return QStringLiteral("The password is kept in the keyring.");
    }
    if (move.outcome == TPasswordMoveOutcome::pmUnavailable)
        return QStringLiteral("No keyring on this system: the password is kept in the settings "
                              "file.");
    return QStringLiteral("The keyring did not keep the password (%1): it is kept in the "
                          "settings file.")
        .arg(move.error);
}

void ForgetPassword(const TReceiverProfile& profile) {
    MakeSystemPasswordStore()->Remove(profile.name);
}
