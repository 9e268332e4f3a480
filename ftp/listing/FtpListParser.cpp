/*
 * Default parser behaviour: MakeItem gives a plain TFtpListItem, and ParseListing sets each
 * non-empty line as RawLine before ParseLine reads it, then hands the entry to TFtpListItems::Add.
 */
#include "ftp/listing/FtpListParser.h"

TFtpListParser::~TFtpListParser() = default;

std::unique_ptr<TFtpListItem> TFtpListParser::MakeItem() const {
    return std::make_unique<TFtpListItem>();
}

void TFtpListParser::ParseListing(const QStringList& lines, TFtpListItems& items,
                                  const QDateTime& now) const {
    items.Reserve(items.Count() + lines.size());
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        std::unique_ptr<TFtpListItem> item = MakeItem();
        item->RawLine = line;
        ParseLine(*item, QString(), now);
        items.Add(std::move(item));
    }
}
