/*
 * Drives a settings backup and restore against a fake receiver peer. The constructor starts the
 * peer, writes the window's settings file for it and opens the window. ConnectAndShowPanel has to
 * run before Backup or Restore, because those two only queue scripted dialog answers and then
 * click a button on the open panel. The path helpers map receiver paths onto the peer's root and
 * backup names onto the local receiver folder.
 */
#include "SettingsFixture.h"

#include "receiver/jobs/BackupHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

TSettingsFixture::TSettingsFixture(TPeerKind kind, const TPeerOptions& options)
    : m_peer(std::make_unique<TPeerServer>(kind, options))
    , m_app(std::make_unique<TAppFixture>()) {
    // The settings lines are host, user, password, FTP port, telnet port 23 and web port 80; the
    // two-string arg fills %1 and %2, and the second arg fills %3 with the port.
    m_app->WriteSettings(QStringLiteral("127.0.0.1\r\n%1\r\n%2\r\n%3\r\n23\r\n80\r\n")
                             .arg(m_peer->User(), m_peer->Password())
                             .arg(m_peer->Port())
                             .toUtf8());
    m_app->Open();
}

void TSettingsFixture::ConnectAndShowPanel() {
    m_app->Control<QPushButton>(QStringLiteral("Button12"))->click();
    m_app->Control<QPushButton>(QStringLiteral("Button3"))->click();
}

void TSettingsFixture::Backup(bool yes) {
    m_app->dialogs.QueueAnswer(yes);
    m_app->Control<QPushButton>(QStringLiteral("Button8"))->click();
}

void TSettingsFixture::Restore(bool yes, int choice, bool write) {
    m_app->dialogs.QueueAnswer(yes);
    // The backup choice is queued only when dated backups already exist; with none, only the two
    // yes/no answers are queued.
    if (!DatedBackups().isEmpty())
        m_app->dialogs.QueueChoice(choice);
    m_app->dialogs.QueueAnswer(write);
    m_app->Control<QPushButton>(QStringLiteral("Button9"))->click();
}

QString TSettingsFixture::HistoryFolder() const {
    return BackupHistory::HistoryFolder(m_app->ReceiverFolder());
}

QStringList TSettingsFixture::DatedBackups() const {
    return BackupHistory::Backups(m_app->ReceiverFolder());
}

QString TSettingsFixture::RemotePath(const QString& receiverPath) const {
    return m_peer->Root() + receiverPath;
}

QString TSettingsFixture::LocalPath(const QString& relative) const {
    return m_app->ReceiverFolder() + QDir::toNativeSeparators(relative);
}

QStringList TSettingsFixture::LogAfterConnect() const {
    QStringList lines = Lines(m_app->Control<QListWidget>(QStringLiteral("ListBox1")));
    // Only a leading FTP 230 login reply is dropped, so callers see just the lines their own
    // actions produced.
    if (!lines.isEmpty() && lines.front().startsWith(QLatin1String("230")))
        lines.removeFirst();
    return lines;
}

// The list is built once, on the first call, and returned by reference on every later call.
const QStringList& ControlPanelButtons() {
    static const QStringList kButtons{"Button1", "Button2",  "Button3",  "Button4", "Button5",
                                      "Button7", "Button15", "Button17", "Button19"};
    return kButtons;
}
