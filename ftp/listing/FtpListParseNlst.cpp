#include "ftp/listing/FtpListParseNlst.h"

bool TFtpListParserNlst::CheckListing(const QStringList&, const QString&, bool details) const {
    return !details;
}

void TFtpListParserNlst::ParseLine(TFtpListItem& item, const QString&, const QDateTime&) const {
    item.ItemName = item.RawLine;
    item.ItemKind = kindFile;
    // A plain name list says nothing about size or time.
    item.SizeKnown = false;
    item.ModifiedKnown = false;
}
