/*
 * Shared helpers for the listing fuzz entries. FuzzOneParser looks up its parser by name and
 * aborts when the parser is absent. It then runs CheckListing and ParseListing whatever the
 * answer, and aborts on an entry kind above kindSocket. Client exceptions count as refusals.
 */
#include "FuzzListing.h"

#include "ftp/listing/FtpListing.h"
#include "net/NetExceptions.h"

#include <QDateTime>
#include <cstdlib>

TFtpRawListing FuzzRawListing(const uint8_t* data, size_t size, bool details, bool machine) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    // For example, a 3-byte input is read as Latin-1 and a 4-byte input as UTF-8.
    const QString text = size % 2 == 0 ? QString::fromUtf8(bytes, qsizetype(size))
                                       : QString::fromLatin1(bytes, qsizetype(size));
    TFtpRawListing raw;
    raw.SetText(text, details, machine);
    return raw;
}

QDateTime FuzzNow() {
    // A fixed date, so lines without a year resolve the same way on every run.
    return QDateTime(QDate(2024, 6, 15), QTime(12, 30, 0));
}

void FuzzOneParser(const char* formatName, const uint8_t* data, size_t size, bool details,
                   bool machine) {
    const TFtpListParser* parser =
        TFtpListParserRegistry::Default().FindByName(QString::fromLatin1(formatName));
    // A missing parser name stops the harness at once instead of silently fuzzing nothing.
    if (parser == nullptr)
        abort();
    try {
        // Inside the try: a listing over the line bound is refused by SetText itself.
        const TFtpRawListing raw = FuzzRawListing(data, size, details, machine);
        (void)parser->CheckListing(raw.Lines, QStringLiteral("UNIX Type: L8"), details);
        TFtpListItems items;
        parser->ParseListing(raw.Lines, items, FuzzNow());
        for (qsizetype i = 0; i < items.Count(); ++i) {
            if (items[i].ItemKind > kindSocket)
                abort();
            (void)items[i].ItemName.size();
        }
    } catch (const ENetException&) {
    }
}
