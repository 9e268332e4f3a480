#pragma once

// Turning a raw listing into entries: the parser chosen for the listing's format fills the
// collection. This is the whole work of the session's ListingItems; the session keeps the
// result until its next listing.
//
//   TFtpParsedListing parsed = ParseFtpListing(raw, systemText);
//   for (qsizetype i = 0; i < parsed.Items.Count(); ++i)
//       use(parsed.Items[i].ItemName, parsed.Items[i].ItemKind);
//
// Raises EFtpListParseError "No listing parsers have been registered." when a detailed listing
// meets a registry that has no parser for detailed listings, and EFtpListingTooLong for a
// listing of more than MaxListingLines lines. A listing that no parser
// recognizes gives no entries and an empty format name, without an error.

#include "ftp/listing/FtpListErrors.h"
#include "ftp/listing/FtpListItems.h"
#include "ftp/listing/FtpListRaw.h"
#include "ftp/listing/FtpListRegistry.h"

#include <QDateTime>
#include <QString>

struct TFtpParsedListing {
    TFtpListItems Items;
    QString FormatName; // the parser that produced Items; empty when none did
};

// now is the current local date and time; Unix lines without a year take theirs from it.
TFtpParsedListing
ParseFtpListing(const TFtpRawListing& raw, const QString& systemText,
                const QDateTime& now = QDateTime::currentDateTime(),
                const TFtpListParserRegistry& registry = TFtpListParserRegistry::Default());
