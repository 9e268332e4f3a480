#include "ftp/listing/FtpListRaw.h"

void TFtpRawListing::SetText(QStringView text, bool details, bool machineListing) {
    Lines = SplitLines(text);
    Details = details;
    MachineListing = machineListing;
}

QStringList TFtpRawListing::SplitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n')
            ++i; // CR LF is one break
        start = i + 1;
    }
    if (start < length)
        lines.append(text.sliced(start).toString());
    return lines;
}
