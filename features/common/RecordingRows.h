#pragma once

// Recording sets as rows of a file list: the row shows the set's title (or name), the sum
// of its files' sizes and the recording's date, and carries its members, so a selection
// hands back whole recordings.

#include "features/common/FileColumns.h"
#include "receiver/jobs/RecordingSets.h"

#include <QDateTime>
#include <QHash>

class QTreeWidget;

// What a listing says about one file.
struct TFileFacts {
    qint64 bytes = -1;  // -1: unknown
    QDateTime modified; // null: unknown
};

// The row of a set: its size is the sum of its members' known sizes (-1 when none is
// known), its date the recording's, that is the first member's.
FileColumns::TRow SetRow(const TRecordingSet& set, const QHash<QString, TFileFacts>& facts,
                         const QString& title = {});
// The selected rows' sets in list order.
QList<TRecordingSet> SelectedSetRows(const QTreeWidget* list);
