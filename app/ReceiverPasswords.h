#pragma once

// The receivers' passwords between runs: in the system's keyring where there is one, else in
// the settings file as before, so that nobody is locked out.
//
// At start every password the file still holds is moved into the keyring, and leaves the file
// only once the keyring gave it back; the others are read from the keyring, so the list holds
// every password while the window runs. At close each password the keyring does not hold yet
// is written there; the file keeps those it did not take. Without a keyring this is said
// once, in the Information list.

#include "receiver/ReceiverList.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class TPasswordStore;

class TReceiverPasswords {
public:
    using TSay = std::function<void(const QString&)>;

    TReceiverPasswords(std::unique_ptr<TPasswordStore> store, TSay say);
    ~TReceiverPasswords();

    // Moves the file's passwords into the keyring and fills in those the keyring holds.
    void Load(TReceiverList& receivers);
    // The list as the file keeps it: without the passwords the keyring holds.
    TReceiverList ForFile(const TReceiverList& receivers);

    void Renamed(const QString& oldName, const QString& newName);
    void Removed(const QString& name);

private:
    bool Keep(const QString& name, const QString& password);
    void TellUnavailable(const QString& why);

    std::unique_ptr<TPasswordStore> m_store;
    TSay m_say;
    bool m_available = true;
    // What the keyring was last seen to hold, by receiver name.
    QHash<QString, QString> m_kept;
};
