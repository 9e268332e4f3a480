/*
 * Splits a mask text into masks and tests names against them, with "*." as a special case and
 * every other mask a case-insensitive wildcard.
 */
#include "features/common/FileMask.h"

#include <QRegularExpression>

QStringList SplitFileMask(const QString& maskText) {
    // Empty parts are dropped: "*.xml;;" gives one mask, and an empty text gives an empty list,
    // which matches every name.
    return maskText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

namespace {

bool MatchesOne(const QString& name, const QString& mask) {
    // "*." : a name without an extension ("lamedb").
    if (mask == QLatin1String("*."))
        return !name.contains(QLatin1Char('.'));
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace

bool MatchesFileMask(const QString& name, const QStringList& masks) {
    if (masks.isEmpty())
        return true;
    for (const QString& mask : masks) {
        if (MatchesOne(name, mask))
            return true;
    }
    return false;
}
