#pragma once

// Plain names (NLST): one entry per non-empty line, named by the whole line.

#include "ftp/listing/FtpListParser.h"

class TFtpListParserNlst : public TFtpListParser {
public:
    QString FormatName() const override { return QStringLiteral("NLST"); }
    // Accepts exactly the listings made without details.
    bool CheckListing(const QStringList& lines, const QString& systemText,
                      bool details) const override;
    void ParseLine(TFtpListItem& item, const QString& path, const QDateTime& now) const override;
};
