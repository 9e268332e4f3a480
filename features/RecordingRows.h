#pragma once

// Recording sets as rows of a list box: the row shows the set's name and carries its
// members, so a selection hands back whole recordings.

#include "features/RecordingSets.h"

class QListWidget;

void AddSetRow(QListWidget* list, const TRecordingSet& set);
// The selected rows' sets in list order; a row added without members is a single file.
QList<TRecordingSet> SelectedSetRows(const QListWidget* list);
