#pragma once

// Where a receiver's password is kept between runs, for the runs that are not given one in
// VEXO_PASSWORD: one place, so that the command line reads it where the window keeps it.

#include "receiver/ReceiverList.h"

#include <QString>

// The receiver's kept password; empty when none is kept.
QString StoredPassword(const TReceiverProfile& profile);

// Where StoredPassword() reads it, as "info" names it ("the settings file").
QString StoredPasswordPlace();
