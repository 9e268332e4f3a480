/*
 * Recognizes and parses Unix and Unitree long listings. Both recognizers share FirstEntryMatches
 * and differ only in the answer they want for the first entry line. ParseListing stores compact
 * records through AppendUnixListLine and tracks the subfolder prefix from banners. ParseLine fills
 * one given entry through ParseUnixListLine, without a text pool.
 */
#include "ftp/listing/FtpListParseUnix.h"

#include "ftp/listing/FtpListTextPool.h"
#include "ftp/listing/FtpListUnixLine.h"
#include "ftp/listing/FtpListUnixRules.h"

using namespace FtpListUnix;

namespace {

void ParseInto(TFtpListItem& item, const QString& path, const QDateTime& now,
               TFtpListTextPool* pool) {
    // An entry made by MakeItem has the Unix class and is filled in place.
    if (auto* unixItem = dynamic_cast<TFtpUnixListItem*>(&item)) {
        ParseUnixListLine(*unixItem, item.RawLine, path, now, pool);
        return;
    }
    // An entry of the plain class: fill what it has.
    TFtpUnixListItem full;
    ParseUnixListLine(full, item.RawLine, path, now, pool);
    // FillItem does not set RawLine, so it is copied first; otherwise the base-class assignment
    // would blank the entry's line.
    full.RawLine = item.RawLine;
    item = static_cast<const TFtpListItem&>(full);
}

} // namespace

bool TFtpListParserUnix::FirstEntryMatches(const QStringList& lines, bool wantUnitree) {
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // The first entry-like line decides the outcome; total lines and banners before it are
        // passed over, and any other line rejects.
        if (LooksLikeUnixEntry(line))
            return IsUnitreeLine(line) == wantUnitree;
        if (!IsTotalLine(line) && !IsSubfolderBanner(line))
            return false;
    }
    // A listing with no entry line, including an empty one, is accepted by neither parser.
    return false;
}

bool TFtpListParserUnix::CheckListing(const QStringList& lines, const QString&, bool) const {
    return FirstEntryMatches(lines, false);
}

std::unique_ptr<TFtpListItem> TFtpListParserUnix::MakeItem() const {
    return std::make_unique<TFtpUnixListItem>();
}

void TFtpListParserUnix::ParseListing(const QStringList& lines, TFtpListItems& items,
                                      const QDateTime& now) const {
    QString prefix;
    const TFtpUnixClock clock(now);
    // The reserve counts every line, skipped ones too, on top of the entries already held.
    items.Reserve(items.Count() + lines.size());
    for (const QString& line : lines) {
        if (line.isEmpty() || IsTotalLine(line) || line.startsWith(u"/bin/ls:") ||
            IsUnitreeBanner(line))
            continue;
        if (IsSubfolderBanner(line) && !LooksLikeUnixEntry(line)) {
            // A line ending in ':' that also looks like an entry is read as an entry; the prefix
            // lasts until the next banner.
            prefix = line.chopped(1); // "sub/dir:" names the folder of the lines after it
            continue;
        }
        AppendUnixListLine(items, line, prefix, clock);
    }
}

void TFtpListParserUnix::ParseLine(TFtpListItem& item, const QString& path,
                                   const QDateTime& now) const {
    ParseInto(item, path, now, nullptr);
}

bool TFtpListParserUnitree::CheckListing(const QStringList& lines, const QString&, bool) const {
    return FirstEntryMatches(lines, true);
}
