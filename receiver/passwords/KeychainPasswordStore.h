#pragma once

// The password store over qtkeychain: the Secret Service on Linux (GNOME Keyring, KWallet)
// and the keychain on macOS. Each call starts a qtkeychain job and waits for it in a local
// event loop that takes no user input, for at most the time limit: a session bus or keyring
// that never answers makes the call poUnavailable instead of hanging the program. After one
// such silence every later call answers poUnavailable at once.

#include "receiver/passwords/PasswordStore.h"

#include <chrono>

namespace QKeychain {
class Job;
}

inline constexpr std::chrono::milliseconds DefaultKeychainTimeLimit{5000};

class TKeychainPasswordStore : public TPasswordStore {
public:
    explicit TKeychainPasswordStore(std::chrono::milliseconds timeLimit = DefaultKeychainTimeLimit);

    TPasswordResult Read(const QString& account) override;
    TPasswordResult Write(const QString& account, const QString& password) override;
    TPasswordResult Remove(const QString& account) override;

private:
    // Starts the job and waits for its end; the job deletes itself once it has finished,
    // also when that is after the time limit.
    TPasswordResult Run(QKeychain::Job* job, const QString& account);

    std::chrono::milliseconds m_timeLimit;
    bool m_silent = false; // a call ran into the time limit
};
