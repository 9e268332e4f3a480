/*
 * Names, lists and prunes the dated backup folders under the history folder. One pattern decides
 * which folder names count as backups, and both listing and pruning go through Backups(), so other
 * folders there are never sorted or removed.
 */
#include "receiver/jobs/BackupHistory.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace BackupHistory {

namespace {

const QRegularExpression& BackupNamePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)(?: \((\d{1,4})\))?$)"));
    return pattern;
}

// Sorts by the moment, then by the number a second backup within one second got.
bool NewerFirst(const QString& left, const QString& right) {
    const QRegularExpressionMatch a = BackupNamePattern().match(left);
    const QRegularExpressionMatch b = BackupNamePattern().match(right);
    // The stamp has fixed-width, zero-padded fields from year to second, so comparing it as text
    // orders it by time.
    if (a.captured(1) != b.captured(1))
        return a.captured(1) > b.captured(1);
    // A name without " (n)" captures nothing, which converts to 0, so "… (2)" sorts ahead of the
    // plain name from the same second.
    return a.captured(2).toInt() > b.captured(2).toInt();
}

} // namespace

QString HistoryFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("backups") + QDir::separator();
}

QString StampName(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

bool IsBackupName(const QString& name) {
    return BackupNamePattern().match(name).hasMatch();
}

QStringList Backups(const QString& programFolder) {
    QStringList names;
    const QStringList folders =
        QDir(HistoryFolder(programFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::copy_if(folders.cbegin(), folders.cend(), std::back_inserter(names), IsBackupName);
    std::sort(names.begin(), names.end(), NewerFirst);
    return names;
}

QStringList BeyondKept(const QStringList& newestFirst) {
    // mid() past the end gives an empty list, so ten or fewer backups prune nothing.
    return newestFirst.mid(kKeptBackups);
}

QStringList Prune(const QString& programFolder) {
    QStringList failed;
    for (const QString& name : BeyondKept(Backups(programFolder))) {
        // A folder that cannot be fully removed is reported but does not stop the removal of the
        // rest.
        if (!QDir(HistoryFolder(programFolder) + name).removeRecursively())
            failed << name;
    }
    return failed;
}

} // namespace BackupHistory
