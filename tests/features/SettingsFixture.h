#pragma once

// The main window connected to a real FTP server on 127.0.0.1 serving a fake receiver tree,
// with the Settings Backup panel shown: what the backup and restore tests start from.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "support/PeerServer.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class QListWidget;

class TSettingsFixture {
public:
    // Starts the server (on the tree at options.Root, else a fresh one) and opens the window.
    TSettingsFixture(TPeerKind kind, const TPeerOptions& options = {});

    bool Ready() const { return m_peer->IsRunning(); }
    QString Error() const { return m_peer->ErrorString(); }

    // Connect, then "Settings Backup": the panel is shown.
    void ConnectAndShowPanel();
    // Clicks the backup or restore button, answering the question.
    void Backup(bool yes = true);
    void Restore(bool yes = true);

    TPeerServer& Peer() const { return *m_peer; }
    TAppFixture& App() const { return *m_app; }
    TMainWindow& Form() const { return m_app->Form(); }

    // A receiver file ("/etc/enigma2/lamedb") and a local backup file ("enigma2/lamedb").
    QString RemotePath(const QString& receiverPath) const;
    QString LocalPath(const QString& relative) const;

    // The Information list, without the login line Connect left.
    QStringList LogAfterConnect() const;

private:
    std::unique_ptr<TPeerServer> m_peer;
    std::unique_ptr<TAppFixture> m_app;
};

// The nine Control Panel buttons a feature run locks.
const QStringList& ControlPanelButtons();
