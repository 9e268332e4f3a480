#pragma once

// What a qtkeychain error means for the caller: no keyring on this system (fall back to the
// settings file, say so once), no entry, or a real failure worth showing.

#include "receiver/passwords/PasswordStore.h"

#include <qt6keychain/keychain.h>

TPasswordOutcome KeychainErrorOutcome(QKeychain::Error error, const QString& text);
