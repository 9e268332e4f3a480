// The rename every store shares, built from its read, write and remove.

#include "receiver/passwords/PasswordStore.h"

TPasswordResult TPasswordStore::Rename(const QString& oldAccount, const QString& newAccount) {
    // Without this a rename onto itself would write the entry and then remove it.
    if (oldAccount == newAccount) {
        TPasswordResult same = Read(oldAccount);
        same.password.clear();
        return same;
    }
    const TPasswordResult old = Read(oldAccount);
    if (!old.Done()) {
        return {old.outcome, {}, old.error};
    }
    const TPasswordResult written = Write(newAccount, old.password);
    if (!written.Done()) {
        return written;
    }
    const TPasswordResult removed = Remove(oldAccount);
    if (removed.Done()) {
        return {TPasswordOutcome::poDone, {}, {}};
    }
    return {TPasswordOutcome::poFailed,
            {},
            QStringLiteral("The password is stored under \"%1\", but the entry under \"%2\" "
                           "could not be removed: %3")
                .arg(newAccount, oldAccount, removed.error)};
}
