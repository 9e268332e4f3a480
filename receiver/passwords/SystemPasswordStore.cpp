// Picks the system's password store.

#include "receiver/passwords/SystemPasswordStore.h"

#ifdef _WIN32
#include "receiver/passwords/CredentialPasswordStore.h"
#else
#include "receiver/passwords/KeychainPasswordStore.h"
#endif

// Chooses the store at compile time, a TCredentialPasswordStore on Windows builds and a
// TKeychainPasswordStore elsewhere; the caller owns the returned object.
std::unique_ptr<TPasswordStore> MakeSystemPasswordStore() {
#ifdef _WIN32
    return std::make_unique<TCredentialPasswordStore>();
#else
    return std::make_unique<TKeychainPasswordStore>();
#endif
}
