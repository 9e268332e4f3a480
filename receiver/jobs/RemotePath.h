#pragma once

// A file's path in a receiver folder. Receiver paths use "/" whatever the local system uses;
// a folder given with its closing "/" (or the root "/") gets no second one.

#include <QString>

inline QString RemotePath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
