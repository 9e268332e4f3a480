// The case-proof encoding of a receiver's name into a Credential Manager target name.

#include "receiver/passwords/CredentialAccountKey.h"

#include "receiver/passwords/PasswordStore.h"

namespace {

// A byte stays as written only when it is printable ASCII (0x20 to 0x7e), not an upper-case letter
// and not '%'; every byte of a multibyte UTF-8 character is 0x80 or above, so it is always
// escaped.
bool KeptAsIs(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    const bool upper = value >= 'A' && value <= 'Z';
    return value >= 0x20 && value < 0x7f && !upper && value != '%';
}

} // namespace

QString CredentialTargetName(const QString& account) {
    QString target = QString::fromLatin1(PasswordServiceName) + QLatin1Char('/');
    for (const char byte : account.toUtf8()) {
        if (KeptAsIs(byte)) {
            target += QLatin1Char(byte);
        } else {
            // arg() writes lower-case hex digits, so toUpper is needed: the byte 0xa9 becomes
            // "%A9".
            target += QStringLiteral("%%1")
                          .arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'))
                          .toUpper();
        }
    }
    return target;
}
