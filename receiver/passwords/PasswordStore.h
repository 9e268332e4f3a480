#pragma once

// Where a receiver's password is kept instead of the settings file: the system's credential
// store, behind one small interface so the window, the command line and the tests talk to
// any store the same way. Every call is synchronous for the caller and ends within the
// store's time limit, so a keyring that does not answer can never hold the program.
//
// An entry is found by the receiver's name (the account), under the service "VEXO". Two
// different names never share an entry, whatever the store does with letter case.

#include <QString>

enum class TPasswordOutcome {
    poDone,        // read: the entry was found; write, remove, rename: the store confirmed it
    poNotFound,    // there is no entry for this account
    poUnavailable, // no keyring on this system (no Secret Service, no session bus, locked
                   // and not unlocked, no answer in time): fall back to the settings file
    poFailed,      // the keyring is there but the call failed; the text says why
};

struct TPasswordResult {
    TPasswordOutcome outcome = TPasswordOutcome::poFailed;
    QString password; // read only: the password found
    QString error;    // for poUnavailable and poFailed: what the store said, in words

    bool Done() const { return outcome == TPasswordOutcome::poDone; }
    bool Unavailable() const { return outcome == TPasswordOutcome::poUnavailable; }
};

// The service name the entries are stored under.
inline constexpr const char* PasswordServiceName = "VEXO";

class TPasswordStore {
public:
    virtual ~TPasswordStore() = default;

    virtual TPasswordResult Read(const QString& account) = 0;
    // Adds the entry or replaces its password.
    virtual TPasswordResult Write(const QString& account, const QString& password) = 0;
    // poDone once there is no entry for the account, also when there was none before.
    virtual TPasswordResult Remove(const QString& account) = 0;

    // Moves the password to a receiver's new name: read the old entry, write the new one,
    // then remove the old one. When writing the new one fails the old one stays untouched;
    // when only the removal fails the result is poFailed while both entries hold the
    // password. A rename to the same name changes nothing. An entry already under the new
    // name is replaced.
    TPasswordResult Rename(const QString& oldAccount, const QString& newAccount);
};
