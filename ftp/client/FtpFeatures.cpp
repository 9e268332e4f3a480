/*
 * Reads the server's FEAT lines. In each trimmed line, the first word is the feature name, matched
 * in any case, and the rest of the line is its arguments. The feature, language and
 * SITE-subcommand queries all share one lookup. That lookup tells "not announced" (a null string)
 * apart from "announced without arguments" (an empty string). A separate check matches known
 * greeting prefixes.
 */
#include "ftp/client/FtpFeatures.h"

namespace {

// The rest of the feature line after `name`, or a null string when it is not announced.
QString FeatureArguments(const QStringList& featureLines, const QString& name) {
    for (const QString& line : featureLines) {
        const QString stripped = line.trimmed();
        const qsizetype space = stripped.indexOf(QLatin1Char(' '));
        const QString word = space < 0 ? stripped : stripped.left(space);
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return space < 0 ? QStringLiteral("") : stripped.mid(space + 1);
    }
    return {};
}

} // namespace

bool IsFeatureAnnounced(const QStringList& featureLines, const QString& name) {
    return !FeatureArguments(featureLines, name).isNull();
}

QStringList AnnouncedLanguages(const QStringList& featureLines) {
    QStringList languages;
    // A missing LANG gives a null string whose split yields one empty piece, which is dropped
    // below. For example, "LANG EN*;FR" gives ["EN*", "FR"].
    const QStringList pieces =
        FeatureArguments(featureLines, QStringLiteral("LANG")).split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QString language = piece.trimmed();
        if (!language.isEmpty())
            languages.append(language);
    }
    return languages;
}

bool IsSiteZoneAnnounced(const QStringList& featureLines) {
    const QStringList subcommands =
        FeatureArguments(featureLines, QStringLiteral("SITE")).split(QLatin1Char(';'));
    // "SITE ZONE;CHMOD" matches, and so does "SITE chmod; zone"; "SITE CHMOD" does not.
    for (const QString& subcommand : subcommands) {
        if (subcommand.trimmed().compare(QLatin1String("ZONE"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsZoneGreeting(const QString& firstGreetingLine) {
    static const char* const kPrefixes[] = {"Serv-U ", "BPFTP Server ", "TitanFTP server ",
                                            "Titan FTP Server "};
    for (const char* prefix : kPrefixes) {
        // Unlike the feature names, the prefixes are matched with case.
        if (firstGreetingLine.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}
