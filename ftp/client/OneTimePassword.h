#pragma once

// One-time passwords (RFC 2289) for servers that answer USER with an "otp-" challenge.

#include <QString>
#include <optional>

struct TOtpChallenge {
    QString algorithm; // "md4", "md5" or "sha1"
    int sequence = 0;
    QString seed;
};

// Finds "otp-<algorithm> <sequence> <seed>" in a reply text; nothing when absent.
std::optional<TOtpChallenge> FindOtpChallenge(const QString& replyText);

// The 64-bit one-time password in hexadecimal (16 upper-case digits, no spaces).
QString OtpResponse(const TOtpChallenge& challenge, const QString& passPhrase);
