// The media panel's deletions: selected local files, and selected recordings of the
// receiver's folder, which the recordings job deletes on the browsing session (a recording
// with its side files, the recording itself first).

#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

using enum TKeepAliveMode;

const QString kAreYouSure =
    QStringLiteral("Are you sure you want to delete all the selected files?");

} // namespace

// Every file gets the line of what really happened to it, and the closing box says whether
// all went.
void TMediaPanel::OnDeleteLocalClicked() {
    QStringList names;
    for (const TRecordingSet& set : m_local->SelectedSets())
        names << set.members;
    if (names.isEmpty()) {
        m_window.Dialogs().ShowInformation(QStringLiteral("Select a local file to delete"));
        return;
    }
    if (!m_window.Dialogs().AskYesNo(kAreYouSure))
        return;
    try {
        int failed = 0;
        for (const QString& name : names) {
            SetStatus(QStringLiteral("Deleting ") + name);
            if (QFile::remove(QDir(m_local->Folder()).filePath(name))) {
                m_window.Log(name + QStringLiteral(" deleted"));
            } else {
                m_window.Log(name + QStringLiteral(" could not be deleted"));
                ++failed;
            }
            SetStatus(QString());
        }
        m_local->RereadFiles();
        m_window.Dialogs().ShowInformation(
            failed == 0 ? QStringLiteral("All selected files have been deleted")
                        : QStringLiteral("Not all selected files have been deleted: %1 could "
                                         "not be removed")
                              .arg(failed));
    } catch (...) {
        m_window.Dialogs().ShowInformation(QStringLiteral("Select a local file to delete"));
    }
}

void TMediaPanel::OnDeleteRemoteClicked() {
    const std::optional<TMediaDevice> device = Device();
    if (!device) {
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    if (SelectedRemoteSets().isEmpty()) {
        // The same words as for the local list.
        m_window.Dialogs().ShowInformation(QStringLiteral("Select a local file to delete"));
        return;
    }
    if (!m_window.Dialogs().AskYesNo(kAreYouSure))
        return;
    DeleteRemote(*device);
}

// Disables nothing; an error still gives the session back to the keep-alive.
void TMediaPanel::DeleteRemote(const TMediaDevice& device) {
    const TFeatureRun run(m_window, {{}, m_status});
    run.Run([&] {
        m_window.SetKeepAliveMode(kamBrowsingBusy);
        m_jobView->BeginRun();
        m_job->Delete(SelectedRemoteSets(), device.folder);
        RefreshRemoteList(device.folder);
        SetStatus(QString());
        m_window.SetKeepAliveMode(kamAllIdle);
    });
}
