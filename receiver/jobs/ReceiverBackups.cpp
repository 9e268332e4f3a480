/*
 * Works out where a receiver's backups live and which ones can be restored. Choices merges the
 * receiver's own backups with the data folder's old ones when the profile owns them, and
 * LatestFolder takes the first of that list.
 */
#include "receiver/jobs/ReceiverBackups.h"

#include "receiver/jobs/BackupFolders.h"

#include <QDir>

namespace ReceiverBackups {

namespace {

// A latest backup counts as holding files by its enigma2 folder alone.
bool HoldsFiles(const TBackupChoice& latest) {
    return !BackupFolders::PlainFiles(BackupFolders::LocalFolder(latest.folder, "enigma2"))
                .isEmpty();
}

} // namespace

QString Folder(const QString& dataFolder, const TReceiverProfile& receiver) {
    return dataFolder + QDir::toNativeSeparators(receiver.backupFolder) + QDir::separator();
}

QList<TBackupChoice> Choices(const QString& dataFolder, const TReceiverProfile& receiver) {
    QList<TBackupChoice> own = BackupChoices(Folder(dataFolder, receiver));
    if (!receiver.holdsOldBackups)
        return own;
    QList<TBackupChoice> old = BackupChoices(dataFolder);
    const TBackupChoice oldLatest = old.takeFirst();
    // The old latest goes second when the own latest has files, and replaces it when that is
    // empty.
    if (HoldsFiles(oldLatest)) {
        if (HoldsFiles(own.front()))
            own.insert(1, oldLatest);
        else
            own.front() = oldLatest;
    }
    return own + old;
}

QString LatestFolder(const QString& dataFolder, const TReceiverProfile& receiver) {
    return Choices(dataFolder, receiver).front().folder;
}

} // namespace ReceiverBackups
