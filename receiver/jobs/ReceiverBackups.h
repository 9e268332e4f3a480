#pragma once

// Where a receiver's backups live: a folder of its own under the data folder, holding its
// latest backup (enigma2, tuxbox, cfg) and its dated ones ("backups"). The receiver the settings
// described before there were several also owns the backups made then, which stay in the data
// folder itself.

#include "receiver/ReceiverList.h"
#include "receiver/jobs/SettingsRestoreJob.h"

#include <QList>
#include <QString>

namespace ReceiverBackups {

// dataFolder (ending in a separator) + the receiver's backup folder + separator.
QString Folder(const QString& dataFolder, const TReceiverProfile& receiver);

// The receiver's backups that can be restored, the latest first: its own latest, or where that
// holds nothing yet, the old latest it owns; then its dated backups and the old dated ones,
// newest first.
QList<TBackupChoice> Choices(const QString& dataFolder, const TReceiverProfile& receiver);

// The folder of the first choice: what the receiver's latest backup is.
QString LatestFolder(const QString& dataFolder, const TReceiverProfile& receiver);

} // namespace ReceiverBackups
