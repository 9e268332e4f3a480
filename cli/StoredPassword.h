#pragma once

// Where a receiver's password is kept between runs, for the runs that are not given one in
// VEXO_PASSWORD: the system's keyring, or, where there is none, the settings file, as the
// window keeps it.

#include "receiver/ReceiverList.h"

#include <QString>

struct TStoredPassword {
    QString password; // empty when none is kept
    QString place;    // "the keyring" or "the settings file", as "info" names it
};

// The receiver's kept password: the settings file's where it still holds one (no keyring when
// it was written), else the keyring's.
TStoredPassword StoredPassword(const TReceiverProfile& profile);

// Keeps the password of a receiver the list just got: in the keyring, which must give it back;
// where there is none, the profile keeps it for the settings file. A line for the user.
QString KeepPassword(TReceiverProfile& profile);

// The keyring forgets a receiver that left the list; nothing when it has none.
void ForgetPassword(const TReceiverProfile& profile);
