/*
 * Picks a parser for a raw listing and lets it fill the result. Machine listings go straight to
 * the parser named "MLST". Other listings are offered to each registered parser in registry order,
 * and the first whose CheckListing accepts is used, so that order decides between formats that
 * both match.
 */
#include "ftp/listing/FtpListing.h"

namespace {

const TFtpListParser* ChooseParser(const TFtpRawListing& raw, const QString& systemText,
                                   const TFtpListParserRegistry& registry) {
    // Checked before the loop, so a detailed listing fails loudly instead of quietly giving no
    // entries.
    if (raw.Details && !registry.HasDetailParsers())
        throw EFtpListParseError();
    for (qsizetype i = 0; i < registry.Count(); ++i) {
        const TFtpListParser& parser = registry.Parser(i);
        if (parser.CheckListing(raw.Lines, systemText, raw.Details))
            return &parser;
    }
    return nullptr;
}

} // namespace

TFtpParsedListing ParseFtpListing(const TFtpRawListing& raw, const QString& systemText,
                                  const QDateTime& now, const TFtpListParserRegistry& registry) {
    TFtpParsedListing parsed;
    if (raw.Lines.isEmpty())
        return parsed;
    // The line bound is checked before any parser inspects or parses the listing.
    if (raw.Lines.size() > MaxListingLines)
        throw EFtpListingTooLong(MaxListingLines);
    const TFtpListParser* parser =
        raw.MachineListing ? registry.FindByName(u"MLST") : ChooseParser(raw, systemText, registry);
    // Either no parser accepted the listing or none is named "MLST"; both give the empty result.
    if (parser == nullptr)
        return parsed;
    parsed.FormatName = parser->FormatName();
    parser->ParseListing(raw.Lines, parsed.Items, now);
    return parsed;
}
