// The move of a password from the settings file into the keyring, confirmed by reading it
// back: a keyring that accepts a write but keeps nothing (or something else) must not cost
// the user the only copy.

#include "receiver/passwords/PasswordMove.h"

namespace {

TPasswordMove FromStoreResult(const TPasswordResult& result) {
    if (result.Unavailable()) {
        return {TPasswordMoveOutcome::pmUnavailable, result.error};
    }
    return {TPasswordMoveOutcome::pmFailed, result.error};
}

} // namespace

TPasswordMove MovePassword(TPasswordStore& store, const QString& account, const QString& password) {
    const TPasswordResult written = store.Write(account, password);
    if (!written.Done()) {
        return FromStoreResult(written);
    }
    const TPasswordResult readBack = store.Read(account);
    if (readBack.outcome == TPasswordOutcome::poNotFound) {
        return {TPasswordMoveOutcome::pmFailed,
                QStringLiteral("The keyring accepted the password but does not hold it")};
    }
    if (!readBack.Done()) {
        return FromStoreResult(readBack);
    }
    if (readBack.password != password) {
        return {TPasswordMoveOutcome::pmFailed,
                QStringLiteral("The keyring gave back another password than the one stored")};
    }
    return {TPasswordMoveOutcome::pmMoved, {}};
}
