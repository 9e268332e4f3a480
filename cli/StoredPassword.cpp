// The kept password is the settings file's: the current receiver's on its third line, another
// receiver's in its section, both read into the profile by the receiver list.

#include "cli/StoredPassword.h"

QString StoredPassword(const TReceiverProfile& profile) {
    return profile.connection.password;
}

QString StoredPasswordPlace() {
    return QStringLiteral("the settings file");
}
