#pragma once

// A password store in memory, for tests of the code that uses a store: it keeps entries by
// their exact account name, and can play a system without a keyring or a keyring whose calls
// fail, so the callers' fallbacks can be tested without a Secret Service.

#include "receiver/passwords/PasswordStore.h"

#include <QMap>
#include <optional>

class TMemoryPasswordStore : public TPasswordStore {
public:
    TPasswordResult Read(const QString& account) override;
    TPasswordResult Write(const QString& account, const QString& password) override;
    TPasswordResult Remove(const QString& account) override;

    // From now on every call answers poUnavailable (or, after SetAvailable(true), works again).
    void SetAvailable(bool available) { m_available = available; }
    // From now on every write fails with this text (empty: writes work again).
    void SetWriteError(const QString& error) { m_writeError = error; }
    // From now on every removal fails with this text (empty: removals work again).
    void SetRemoveError(const QString& error) { m_removeError = error; }
    // From now on a read finds this password instead of the stored one (a store that
    // changed what it was given); nothing: reads return what was written.
    void SetReadOverride(const std::optional<QString>& password) { m_readOverride = password; }

    // The stored entries, for checks.
    const QMap<QString, QString>& Entries() const { return m_entries; }

private:
    TPasswordResult Unavailable() const;

    QMap<QString, QString> m_entries;
    bool m_available = true;
    QString m_writeError;
    QString m_removeError;
    std::optional<QString> m_readOverride;
};
