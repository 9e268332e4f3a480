#pragma once

// Moving a password that still sits in the settings file into the keyring. The password is
// written and read back; only when the keyring gives back exactly what was written may the
// caller take it out of the file. Nothing here knows the settings file.

#include "receiver/passwords/PasswordStore.h"

enum class TPasswordMoveOutcome {
    pmMoved,       // the keyring holds it and gave it back unchanged: remove it from the file
    pmUnavailable, // no keyring: keep it in the file (say so once)
    pmFailed,      // the keyring did not confirm it: keep it in the file; error says why
};

struct TPasswordMove {
    TPasswordMoveOutcome outcome = TPasswordMoveOutcome::pmFailed;
    QString error;

    bool Moved() const { return outcome == TPasswordMoveOutcome::pmMoved; }
};

TPasswordMove MovePassword(TPasswordStore& store, const QString& account, const QString& password);
