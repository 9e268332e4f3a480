// The in-memory password store of the tests.

#include "receiver/passwords/MemoryPasswordStore.h"

TPasswordResult TMemoryPasswordStore::Unavailable() const {
    return {TPasswordOutcome::poUnavailable, {}, QStringLiteral("No keyring (simulated)")};
}

TPasswordResult TMemoryPasswordStore::Read(const QString& account) {
    // Availability is checked before anything else, so a store marked unavailable neither reads
    // nor reports its configured errors.
    if (!m_available) {
        return Unavailable();
    }
    const auto entry = m_entries.constFind(account);
    if (entry == m_entries.constEnd()) {
        return {TPasswordOutcome::poNotFound, {}, {}};
    }
    // The override applies only to an account that was written; an unknown account still answers
    // poNotFound.
    return {TPasswordOutcome::poDone, m_readOverride.value_or(*entry), {}};
}

TPasswordResult TMemoryPasswordStore::Write(const QString& account, const QString& password) {
    if (!m_available) {
        return Unavailable();
    }
    // A configured write error leaves the stored entries unchanged.
    if (!m_writeError.isEmpty()) {
        return {TPasswordOutcome::poFailed, {}, m_writeError};
    }
    m_entries.insert(account, password);
    return {TPasswordOutcome::poDone, {}, {}};
}

TPasswordResult TMemoryPasswordStore::Remove(const QString& account) {
    if (!m_available) {
        return Unavailable();
    }
    if (!m_removeError.isEmpty()) {
        return {TPasswordOutcome::poFailed, {}, m_removeError};
    }
    // Removing an account that is not stored is a no-op and still answers poDone.
    m_entries.remove(account);
    return {TPasswordOutcome::poDone, {}, {}};
}
