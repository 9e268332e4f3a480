#include "features/common/LocalRoots.h"

#include <QDir>
#include <QStorageInfo>

namespace {

// A volume worth offering: ready, and on Unix one backed by a device (a disk, a partition,
// a stick), outside the folders the system mounts for itself.
bool IsUserVolume(const QStorageInfo& volume) {
    if (!volume.isValid() || !volume.isReady())
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    const QString root = volume.rootPath();
    if (!volume.device().startsWith("/dev/"))
        return false;
    for (const char* system : {"/boot", "/snap", "/proc", "/sys", "/dev", "/run/user", "/var"}) {
        if (root == QLatin1String(system) || root.startsWith(QLatin1String(system) + '/'))
            return false;
    }
    return true;
#endif
}

} // namespace

QStringList LocalRoots() {
    QStringList roots{QDir::homePath(), QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::fromNativeSeparators(volume.rootPath());
        if (IsUserVolume(volume) && !roots.contains(root))
            roots << root;
    }
    return roots;
}
