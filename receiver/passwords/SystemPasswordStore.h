#pragma once

// The system's own password store: the Secret Service (or macOS keychain) through qtkeychain,
// the Credential Manager on Windows.

#include "receiver/passwords/PasswordStore.h"

#include <memory>

std::unique_ptr<TPasswordStore> MakeSystemPasswordStore();
