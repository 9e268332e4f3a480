#pragma once

// The title of a recording: the receiver writes it on the second line of the recording's
// ".meta" side file (service reference, title, description, start time, ...). A file that
// has no such line, or holds no text, gives no title and the list shows the file name.

#include "receiver/jobs/RecordingSets.h"

#include <QByteArray>
#include <QString>

namespace RecordingTitle {

// A .meta file is a few hundred bytes; one larger than this is not read.
constexpr qint64 kMetaBytesLimit = 16 * 1024;
// A longer title is cut to this many characters.
constexpr int kTitleLengthLimit = 200;

// The title on the second line of a .meta file's bytes; empty when there is none.
QString FromMeta(const QByteArray& meta);
// The set's "NAME.ts.meta", or empty when the set has none.
QString MetaFileOf(const TRecordingSet& set);
// The title from a local .meta file; empty when it is missing, too large or unreadable.
QString FromLocalFile(const QString& path);

} // namespace RecordingTitle
