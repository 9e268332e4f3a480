#pragma once

// TFtpListLocalTimes: the local times of one listing's entries, each distinct value converted
// once. Converting a local time asks the C library for the time zone, and with TZ unset it
// looks at /etc/localtime again on every call: that was most of the cost of reading an entry.
// Entries of one folder share their times often (a recording and its side files, the folders
// made by one update), so a small table of the last conversions takes most of it away. The
// result is the very QDateTime a conversion of its own would give.

#include <QDateTime>
#include <QtGlobal>
#include <memory>

class TFtpListLocalTimes {
public:
    // The local date and time of a packed TFtpListDateTime.
    QDateTime Get(quint64 packed);

private:
    struct TSlot {
        quint64 packed = ~quint64(0); // no packed date and time has all bits set
        QDateTime time;
    };
    static constexpr int kSlotBits = 10;

    std::unique_ptr<TSlot[]> m_slots; // made on first use: a listing of UTC times needs none
};
