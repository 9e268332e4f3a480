#pragma once

// The text of the last listing as the server sent it, before any parsing.

#include <QString>
#include <QStringList>
#include <QStringView>

// The most lines a listing may have. The largest receiver folders hold a few thousand
// entries; a listing of millions of lines comes from a faulty or hostile server and would
// take the program's memory. A longer listing raises EFtpListingTooLong.
constexpr qsizetype MaxListingLines = 250000;

struct TFtpRawListing {
    QStringList Lines;
    bool Details = false;        // true when LIST (or MLSD) produced the listing, false for NLST
    bool MachineListing = false; // true when MLSD produced the listing

    // Replaces the lines with the decoded text cut at CR LF, LF or CR. A line break at the
    // very end does not start another (empty) line; empty lines inside the text are kept.
    // A text of more than MaxListingLines lines leaves no lines and raises
    // EFtpListingTooLong.
    void SetText(QStringView text, bool details, bool machineListing);

    static QStringList SplitLines(QStringView text);
    // The same, but a text of more than maxLines lines raises EFtpListingTooLong (before
    // the lines beyond the limit are made).
    static QStringList SplitLines(QStringView text, qsizetype maxLines);
};
