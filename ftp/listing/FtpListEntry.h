#pragma once

// The compact record a listing keeps for one entry (see FtpListItems.h).

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A text of an entry: a piece of its listing line, or a text of the collection's table.
struct TFtpListText {
    static constexpr quint32 InTable = 0xFFFFFFFF;
    quint32 From = 0;   // where the piece starts in the line, or InTable
    quint32 Length = 0; // the piece's length, or the text's index in the table

    static TFtpListText Table(quint32 index) { return {InTable, index}; }
};

// A date and time as its parts, packed into 50 bits (year 1 to 9999).
struct TFtpListDateTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;

    quint64 Pack() const;
    static TFtpListDateTime Unpack(quint64 packed);
    // The local date and time, or, with utc, the time in UTC.
    QDateTime ToDateTime(bool utc) const;
};

struct TFtpListEntry {
    enum Flag : quint8 {
        SizeKnown = 1,
        ModifiedKnown = 2,
        UnixItem = 4,   // built as a TFtpUnixListItem
        UtcTime = 8,    // the time is UTC, else local
        WholeItem = 16, // kept as a whole item: Extra is its index
    };

    QString Line; // the listing line (shares the raw listing's text)
    qint64 Size = 0;
    quint64 Modified = 0; // TFtpListDateTime::Pack, when ModifiedKnown
    TFtpListText Name;
    TFtpListText Permission;
    TFtpListText Target;
    quint32 Owner = 0; // table indexes; 0 is the empty text
    quint32 Group = 0;
    qint32 HardLinks = 0;
    quint32 Extra = 0; // 1 + index of the node number and block count; 0 when both are 0
    quint8 Kind = 1;   // a TFtpListItemKind
    quint8 Flags = SizeKnown;
};
