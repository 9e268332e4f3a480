#pragma once

// Helpers shared by the listing tests: fixed clocks, fixture files and a readable form of an
// entry's time.

#include "ftp/listing/FtpListRaw.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTest>

namespace ListingTest {

// A local date and time written "yyyy-MM-dd HH:mm:ss".
inline QDateTime LocalTime(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The moment the fixture listings under data/ were captured.
inline QDateTime CaptureTime() {
    return LocalTime(QStringLiteral("2026-12-12 16:30:21"));
}

// "yyyy-MM-dd HH:mm:ss.zzz" in the time's own zone, or empty for no time.
inline QString TimeText(const QDateTime& time) {
    return time.isNull() ? QString() : time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

inline QString FixturePath(const QString& name) {
    return QStringLiteral(VEXO_LISTING_DATA "/") + name;
}

// The lines of a fixture listing (UTF-8, as the servers sent them).
inline QStringList FixtureLines(const QString& name) {
    QFile file(FixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(file.fileName()));
    return TFtpRawListing::SplitLines(QString::fromUtf8(file.readAll()));
}

} // namespace ListingTest
