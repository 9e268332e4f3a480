/*
 * Splits a decoded listing into lines at CR LF, LF or a lone CR, checking the line limit as each
 * line is added.
 */
#include "ftp/listing/FtpListRaw.h"

#include "ftp/listing/FtpListErrors.h"

#include <limits>

void TFtpRawListing::SetText(QStringView text, bool details, bool machineListing) {
    Lines.clear(); // a refused text leaves no lines of an earlier listing behind
    Details = details;
    MachineListing = machineListing;
    Lines = SplitLines(text, MaxListingLines);
}

QStringList TFtpRawListing::SplitLines(QStringView text) {
    return SplitLines(text, std::numeric_limits<qsizetype>::max());
}

QStringList TFtpRawListing::SplitLines(QStringView text, qsizetype maxLines) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype length = text.size();
    auto add = [&](QStringView line) {
        // The check runs before each append: with maxLines 2, a third line throws once two are
        // made, and SetText's assignment never happens, so Lines stays empty.
        if (lines.size() >= maxLines)
            throw EFtpListingTooLong(maxLines);
        lines.append(line.toString());
    };
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        add(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n')
            ++i; // CR LF is one break
        start = i + 1;
    }
    // Trailing text without a break becomes the last line; a text ending in a break adds no empty
    // line, and an empty text gives no lines.
    if (start < length)
        add(text.sliced(start));
    return lines;
}
