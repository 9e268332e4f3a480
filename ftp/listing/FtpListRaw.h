#pragma once

// The text of the last listing as the server sent it, before any parsing.

#include <QString>
#include <QStringList>
#include <QStringView>

struct TFtpRawListing {
    QStringList Lines;
    bool Details = false;        // true when LIST (or MLSD) produced the listing, false for NLST
    bool MachineListing = false; // true when MLSD produced the listing

    // Replaces the lines with the decoded text cut at CR LF, LF or CR. A line break at the
    // very end does not start another (empty) line; empty lines inside the text are kept.
    void SetText(QStringView text, bool details, bool machineListing);

    static QStringList SplitLines(QStringView text);
};
