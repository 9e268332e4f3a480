#include "ftp/listing/FtpListParser.h"

TFtpListParser::~TFtpListParser() = default;

std::unique_ptr<TFtpListItem> TFtpListParser::MakeItem() const {
    return std::make_unique<TFtpListItem>();
}

void TFtpListParser::ParseListing(const QStringList& lines, TFtpListItems& items,
                                  const QDateTime& now) const {
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        TFtpListItem& item = items.Add(MakeItem());
        item.RawLine = line;
        ParseLine(item, QString(), now);
    }
}
