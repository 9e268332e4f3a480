/*
 * Packs the parts of a date and time into one integer and back, and turns the parts into a
 * QDateTime. Unpack reads each field at the offset that Pack's shifts leave it.
 */
#include "ftp/listing/FtpListEntry.h"

#include <QTimeZone>

// Bits from the lowest: millisecond 10, second 6, minute 6, hour 5, day 5, month 4, year 14.
quint64 TFtpListDateTime::Pack() const {
    quint64 packed = quint64(Year);
    packed = (packed << 4) | quint64(Month);
    packed = (packed << 5) | quint64(Day);
    packed = (packed << 5) | quint64(Hour);
    packed = (packed << 6) | quint64(Minute);
    packed = (packed << 6) | quint64(Second);
    return (packed << 10) | quint64(Millisecond);
}

TFtpListDateTime TFtpListDateTime::Unpack(quint64 packed) {
    TFtpListDateTime parts;
    // Each mask matches its field's width: 0x3FF for ten bits, 0x3F for six, 0x1F for five and 0xF
    // for four; the year takes every bit from 36 up.
    parts.Millisecond = int(packed & 0x3FF);
    parts.Second = int((packed >> 10) & 0x3F);
    parts.Minute = int((packed >> 16) & 0x3F);
    parts.Hour = int((packed >> 22) & 0x1F);
    parts.Day = int((packed >> 27) & 0x1F);
    parts.Month = int((packed >> 32) & 0xF);
    parts.Year = int(packed >> 36);
    return parts;
}

QDateTime TFtpListDateTime::ToDateTime(bool utc) const {
    const QDate date(Year, Month, Day);
    const QTime time(Hour, Minute, Second, Millisecond);
    return utc ? QDateTime(date, time, QTimeZone::utc()) : QDateTime(date, time);
}
