#pragma once

// Reading Unix listing lines straight into the listing's compact records (the whole-listing
// walk uses this; single lines go through ParseUnixListLine).

#include "ftp/listing/FtpListItems.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// The current local date and time, taken apart once per listing: converting a local time is
// costly, and every line without a year needs it.
struct TFtpUnixClock {
    explicit TFtpUnixClock(const QDateTime& now);
    QDate Today;
    int Hour, Minute, Second, Millisecond;
};

// Parses line as ParseUnixListLine does and appends its record to items. path is the
// subfolder prefix (may be empty).
void AppendUnixListLine(TFtpListItems& items, const QString& line, QStringView path,
                        const TFtpUnixClock& clock);
