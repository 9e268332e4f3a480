// The package install: the upload to /tmp, then the package manager run in that folder, each
// step in the log as the IPK Installer panel has always written it.

#include "receiver/jobs/PackageInstallJob.h"

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/ShellAccess.h"
#include "receiver/ShellCommand.h"

#include <QFileInfo>

namespace {

// How long the package manager may take before the install counts as unanswered.
constexpr int kInstallLimitMs = 10 * 60 * 1000;
// How long a change of folder may take.
constexpr int kFolderLimitMs = 15000;

const QString kFolder = QStringLiteral("/tmp");

} // namespace

TPackageInstallJob::TPackageInstallJob(TFileAccess& files, TShellAccess& shell, TJobHost& host)
    : m_files(files)
    , m_shell(shell)
    , m_host(host) {}

// "Uploaded" is logged once the file is there: an upload that fails ends the job without it.
TInstallOutcome TPackageInstallJob::Run(const QString& packagePath) {
    const QString name = QFileInfo(packagePath).fileName();
    const qint64 total = QFileInfo(packagePath).size();
    const QString remotePath = kFolder + u'/' + name;
    m_host.Status(QStringLiteral("Please wait uploading ") + name +
                  QStringLiteral(" to /tmp folder"));
    m_files.SetProgress([&](qint64 moved) { m_host.Progress({name, moved, total, 0}); });
    try {
        m_files.Put(packagePath, remotePath);
    } catch (...) {
        m_files.SetProgress({});
        m_host.Status({});
        throw;
    }
    m_files.SetProgress({});
    m_host.Log(QStringLiteral("Uploaded ") + name + QStringLiteral(" to /tmp folder"));

    m_host.Status(QStringLiteral("Please wait installing ") + name);
    m_host.Log(QStringLiteral("Installing ") + name);
    const QString command = QStringLiteral("opkg install ") + ShellCommand::QuoteWord(name);
    // The name is relative: the package manager runs in the folder the file went to.
    m_shell.Run(QStringLiteral("cd ") + kFolder, kFolderLimitMs);
    const TShellResult result = m_shell.Run(command, kInstallLimitMs);
    m_host.Status({});
    m_host.Log(command);
    m_host.Log(OutcomeLine(result.exitStatus, QStringLiteral("Installed ") + name,
                           QStringLiteral("Installing ") + name));
    return TInstallOutcome{result.exitStatus, result.output};
}
