#pragma once

// Machine listings (MLSD): "fact=value;fact=value; name" per line. Chosen by name when the
// session listed with MLSD, never by recognition.

#include "ftp/listing/FtpListParser.h"

class TFtpListParserMlst : public TFtpListParser {
public:
    QString FormatName() const override { return QStringLiteral("MLST"); }
    bool CheckListing(const QStringList& lines, const QString& systemText,
                      bool details) const override;
    void ParseLine(TFtpListItem& item, const QString& path, const QDateTime& now) const override;
};
