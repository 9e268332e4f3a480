/*
 * Reads MLSD lines, where the text before the first space holds the facts and the rest is the
 * name. ParseLine picks the type, size, modify and perm facts out through FactValue, which scans
 * the semicolon-separated pairs. ReadTimeValue turns the modify value into a UTC time, and
 * ReadSize falls back to sizd for folders. CheckListing never accepts, so this parser is used only
 * when chosen by its name.
 */
#include "ftp/listing/FtpListParseMlst.h"

#include "ftp/listing/FtpListUnixRules.h"

#include <QTimeZone>
#include <optional>

namespace {

// The value of a fact in "name=value;name=value;", fact names compared ignoring letter case.
std::optional<QStringView> FactValue(QStringView facts, QStringView name) {
    // Empty pieces between semicolons are skipped and a pair without '=' is ignored; the first
    // matching name wins, so a repeated fact keeps its first value.
    for (QStringView pair : facts.tokenize(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        if (pair.first(equals).compare(name, Qt::CaseInsensitive) == 0)
            return pair.sliced(equals + 1);
    }
    return std::nullopt;
}

// Callers pass only text already checked to be digits; for example Digits(u"0830", 0, 2) gives 8.
int Digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + text[i].digitValue();
    return value;
}

// "YYYYMMDDHHMMSS" with an optional ".fraction", in UTC. A null QDateTime when malformed.
QDateTime ReadTimeValue(QStringView text) {
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = dot < 0 ? text : text.first(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.sliced(dot + 1);
    auto allDigits = [](QStringView part) {
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    };
    // The whole part must be exactly 14 digits; an empty fraction (no dot, or a dot at the end)
    // passes the digit test.
    if (whole.size() != 14 || !allDigits(whole) || !allDigits(fraction))
        return {};
    const QDate date(Digits(whole, 0, 4), Digits(whole, 4, 2), Digits(whole, 6, 2));
    // Only the first three fraction digits count, and a shorter fraction is padded on the right:
    // ".5" gives 500 ms, ".12345" gives 123, and no fraction gives 0.
    QString millis = fraction.left(3).toString();
    millis = millis.leftJustified(3, u'0');
    const QTime time(Digits(whole, 8, 2), Digits(whole, 10, 2), Digits(whole, 12, 2),
                     millis.toInt());
    // Out-of-range fields, such as month 13 or hour 25, make the result null.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, QTimeZone::utc());
}

void ReadSize(TFtpListItem& item, QStringView facts) {
    std::optional<QStringView> size = FactValue(facts, u"size");
    // sizd is consulted only for directories, and only when no size fact is present.
    if (!size && item.ItemKind == kindDirectory)
        size = FactValue(facts, u"sizd");
    // A value ReadNumber rejects leaves the size unknown and 0.
    const std::optional<qint64> bytes = size ? FtpListUnix::ReadNumber(*size) : std::nullopt;
    item.SizeKnown = bytes.has_value();
    item.ItemSize = bytes.value_or(0);
}

} // namespace

bool TFtpListParserMlst::CheckListing(const QStringList&, const QString&, bool) const {
    return false; // chosen by name only
}

void TFtpListParserMlst::ParseLine(TFtpListItem& item, const QString&, const QDateTime&) const {
    const QStringView line = item.RawLine;
    const qsizetype space = line.indexOf(u' ');
    // A line without the space has no facts; the whole line is taken as the name.
    const QStringView facts = space < 0 ? QStringView() : line.first(space);
    item.ItemName = (space < 0 ? line : line.sliced(space + 1)).toString();

    const QStringView type = FactValue(facts, u"type").value_or(QStringView());
    // The type comparison is case-sensitive; any other type value, or none, makes the entry a
    // file.
    const bool directory = type == u"cdir" || type == u"pdir" || type == u"dir";
    item.ItemKind = directory ? kindDirectory : kindFile;
    ReadSize(item, facts);

    const std::optional<QStringView> modify = FactValue(facts, u"modify");
    item.ModifiedTime = modify ? ReadTimeValue(*modify) : QDateTime();
    // A missing or malformed modify fact leaves ModifiedKnown false.
    item.ModifiedKnown = !item.ModifiedTime.isNull();

    // Without a perm fact, PermissionText keeps whatever it held before.
    if (const std::optional<QStringView> perm = FactValue(facts, u"perm"))
        item.PermissionText = perm->toString();
}
