#pragma once

// Unix long listings (ls -l, also with -i, -s, -n, -g or -o) and their Unitree variant, which
// carries an "AR" or "DK" column before the size.

#include "ftp/listing/FtpListParser.h"

class TFtpUnixListItem;
class TFtpListTextPool;

class TFtpListParserUnix : public TFtpListParser {
public:
    QString FormatName() const override { return QStringLiteral("Unix"); }
    // Accepts when the first line that looks like an entry is not a Unitree line; total lines
    // and subfolder banners before it are passed over.
    bool CheckListing(const QStringList& lines, const QString& systemText,
                      bool details) const override;
    std::unique_ptr<TFtpListItem> MakeItem() const override;
    // Skips total lines, "/bin/ls:" complaints and Unitree banners; a subfolder banner
    // ("sub/dir:") sets the prefix of the names that follow it.
    void ParseListing(const QStringList& lines, TFtpListItems& items,
                      const QDateTime& now) const override;
    void ParseLine(TFtpListItem& item, const QString& path, const QDateTime& now) const override;

protected:
    // The recognizer's loop: the first line that looks like an entry decides; the listing is
    // accepted when that line's being a Unitree line equals wantUnitree.
    static bool FirstEntryMatches(const QStringList& lines, bool wantUnitree);
};

class TFtpListParserUnitree : public TFtpListParserUnix {
public:
    QString FormatName() const override { return QStringLiteral("Unitree"); }
    bool CheckListing(const QStringList& lines, const QString& systemText,
                      bool details) const override;
};

// Parses one Unix listing line into item (fields, kind, time, name). now gives the parts of
// the date the line leaves out; path is the subfolder prefix (may be empty). A pool, when
// given, shares the short texts with the listing's other entries.
void ParseUnixListLine(TFtpUnixListItem& item, const QString& line, QStringView path,
                       const QDateTime& now, TFtpListTextPool* pool = nullptr);
