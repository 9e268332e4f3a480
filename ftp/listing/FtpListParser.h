#pragma once

// The base class of the listing parsers. A parser is stateless: one instance serves every
// listing, so all of its operations are const.

#include "ftp/listing/FtpListItems.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class TFtpListParser {
public:
    virtual ~TFtpListParser();

    // The listing format this parser reads ("Unix", "NLST", "MLST", ...).
    virtual QString FormatName() const = 0;

    // True when this parser takes the whole listing. systemText is the server's SYST answer;
    // details is true for LIST listings.
    virtual bool CheckListing(const QStringList& lines, const QString& systemText,
                              bool details) const = 0;

    // A new, empty entry of the class this parser fills.
    virtual std::unique_ptr<TFtpListItem> MakeItem() const;

    // Appends the entries of the whole listing to items. now is the current local date and
    // time, used where a line leaves parts of its date out. The default makes one entry per
    // non-empty line and hands it to ParseLine.
    virtual void ParseListing(const QStringList& lines, TFtpListItems& items,
                              const QDateTime& now) const;

    // Fills item from item.RawLine. path is the subfolder the line was listed under (empty
    // for the listed folder itself).
    virtual void ParseLine(TFtpListItem& item, const QString& path, const QDateTime& now) const = 0;
};
