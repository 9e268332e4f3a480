/*
 * Keeps each receiver's password in a TPasswordStore where it can, and tracks in m_kept what the
 * store was last seen to hold under each name. Load and ForFile walk the list in order and stop
 * early once m_available turns false. Renamed and Removed keep the store and m_kept in step with
 * the receiver list, and messages go out through m_say.
 */
#include "app/ReceiverPasswords.h"

#include "receiver/passwords/PasswordMove.h"
#include "receiver/passwords/PasswordStore.h"

TReceiverPasswords::TReceiverPasswords(std::unique_ptr<TPasswordStore> store, TSay say)
    : m_store(std::move(store))
    , m_say(std::move(say)) {}

TReceiverPasswords::~TReceiverPasswords() = default;

void TReceiverPasswords::Load(TReceiverList& receivers) {
    for (int i = 0; i < receivers.Profiles().size() && m_available; ++i) {
        TReceiverProfile& profile = receivers.Profile(i);
        // A password that is still in the file is moved to the store, and the profile keeps it
        // either way.
        if (!profile.connection.password.isEmpty()) {
            Keep(profile.name, profile.connection.password);
            continue;
        }
        const TPasswordResult read = m_store->Read(profile.name);
        if (read.Unavailable())
            m_available = false; // nothing to keep from the file: nothing to say
        else if (read.Done()) {
            profile.connection.password = read.password;
            m_kept.insert(profile.name, read.password);
        }
    }
}

TReceiverList TReceiverPasswords::ForFile(const TReceiverList& receivers) {
    TReceiverList forFile = receivers;
    for (int i = 0; i < forFile.Profiles().size() && m_available; ++i) {
        TReceiverProfile& profile = forFile.Profile(i);
        const QString& password = profile.connection.password;
        const auto kept = m_kept.constFind(profile.name);
        if (password.isEmpty() && kept == m_kept.cend())
            continue;
        // The password leaves the copy when the store already holds the same text or takes it now;
        // otherwise the file keeps it.
        if ((kept != m_kept.cend() && *kept == password) || Keep(profile.name, password))
            profile.connection.password.clear();
    }
    return forFile;
}

// True once the keyring holds the password and gave it back unchanged.
bool TReceiverPasswords::Keep(const QString& name, const QString& password) {
    const TPasswordMove move = MovePassword(*m_store, name, password);
    if (move.Moved()) {
        m_kept.insert(name, password);
        return true;
    }
    if (move.outcome == TPasswordMoveOutcome::pmUnavailable)
        TellUnavailable(move.error);
    else
        m_say(QStringLiteral("The keyring did not keep the password of %1 (%2): it stays in "
                             "VEXO.ini.")
                  .arg(name, move.error));
    return false;
}

void TReceiverPasswords::Renamed(const QString& oldName, const QString& newName) {
    const auto kept = m_kept.constFind(oldName);
    if (!m_available || kept == m_kept.cend())
        return;
    const QString password = *kept;
    // The old entry leaves m_kept first and comes back under the new name only when the store
    // renamed it. Otherwise ForFile finds nothing kept at close and stores the password again.
    m_kept.remove(oldName);
    if (m_store->Rename(oldName, newName).Done())
        m_kept.insert(newName, password);
}

void TReceiverPasswords::Removed(const QString& name) {
    // Only a name that m_kept holds is removed from the store.
    if (m_available && m_kept.remove(name) > 0)
        m_store->Remove(name);
}

void TReceiverPasswords::TellUnavailable(const QString& why) {
    // The message is given once, because later calls find m_available false.
    if (!m_available)
        return;
    m_available = false;
    m_say(QStringLiteral("No keyring on this system (%1): passwords stay in VEXO.ini.").arg(why));
}
