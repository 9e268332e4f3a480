#include "ftp/client/OneTimePassword.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// RFC 2289 sequences count down from a few hundred; a larger one is refused, not hashed.
constexpr int kMaxSequence = 100000;

QCryptographicHash::Algorithm HashOf(const QString& algorithm) {
    if (algorithm == QLatin1String("md4"))
        return QCryptographicHash::Md4;
    if (algorithm == QLatin1String("md5"))
        return QCryptographicHash::Md5;
    return QCryptographicHash::Sha1;
}

// One step: hash, then fold the digest to 64 bits.
QByteArray HashAndFold(const QByteArray& input, QCryptographicHash::Algorithm algorithm) {
    const QByteArray digest = QCryptographicHash::hash(input, algorithm);
    QByteArray folded = digest.left(8);
    for (int i = 0; i < 8; ++i)
        folded[i] = static_cast<char>(folded[i] ^ digest[i + 8]);
    if (algorithm != QCryptographicHash::Sha1)
        return folded;
    // SHA-1: the fifth 32-bit word is folded into the first too, and each word of the result
    // is taken in little-endian byte order.
    for (int i = 0; i < 4; ++i)
        folded[i] = static_cast<char>(folded[i] ^ digest[i + 16]);
    QByteArray swapped(8, Qt::Uninitialized);
    for (int word = 0; word < 2; ++word) {
        for (int i = 0; i < 4; ++i)
            swapped[word * 4 + i] = folded[word * 4 + 3 - i];
    }
    return swapped;
}

} // namespace

std::optional<TOtpChallenge> FindOtpChallenge(const QString& replyText) {
    static const QRegularExpression pattern(
        QStringLiteral("otp-(md4|md5|sha1)\\s+(\\d+)\\s+([!-~]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(replyText);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    TOtpChallenge challenge{match.captured(1).toLower(), match.captured(2).toInt(&ok),
                            match.captured(3)};
    if (!ok || challenge.sequence > kMaxSequence)
        return std::nullopt;
    return challenge;
}

QString OtpResponse(const TOtpChallenge& challenge, const QString& passPhrase) {
    const QCryptographicHash::Algorithm algorithm = HashOf(challenge.algorithm);
    QByteArray key =
        HashAndFold(challenge.seed.toLower().toUtf8() + passPhrase.toUtf8(), algorithm);
    for (int i = 0; i < challenge.sequence; ++i)
        key = HashAndFold(key, algorithm);
    return QString::fromLatin1(key.toHex().toUpper());
}
