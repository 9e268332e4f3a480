#pragma once

// The password store over Windows' Credential Manager (CredWriteW, CredReadW, CredDeleteW):
// one generic credential per receiver, its target name made by CredentialTargetName, the
// password as its UTF-8 bytes, kept for this user on this computer. The calls are local and
// answer at once, so no time limit is needed.

#include "receiver/passwords/PasswordStore.h"

class TCredentialPasswordStore : public TPasswordStore {
public:
    TPasswordResult Read(const QString& account) override;
    TPasswordResult Write(const QString& account, const QString& password) override;
    TPasswordResult Remove(const QString& account) override;
};
