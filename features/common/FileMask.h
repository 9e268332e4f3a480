#pragma once

// File masks of the local file lists in the classic form "*.xml;*.tv;*.", where "*." stands
// for names without an extension.

#include <QString>
#include <QStringList>

// The masks of a mask text, split at ";".
QStringList SplitFileMask(const QString& maskText);

// True when the name matches one of the masks; an empty list matches every name. Letter
// case is ignored, as the file systems the masks come from ignore it.
bool MatchesFileMask(const QString& name, const QStringList& masks);
