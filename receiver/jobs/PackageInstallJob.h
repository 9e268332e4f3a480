#pragma once

// The package install: an .ipk sent to the receiver's /tmp folder over its files, then
// "opkg install NAME" run in its shell (the name quoted for the shell where it needs to be),
// with the outcome the exit status tells.

#include <QString>
#include <optional>

class TFileAccess;
class TJobHost;
class TShellAccess;

struct TInstallOutcome {
    std::optional<int> exitStatus; // nothing: the receiver gave no answer in time
    QString output;                // what opkg printed
    bool Installed() const { return exitStatus == 0; }
};

class TPackageInstallJob {
public:
    TPackageInstallJob(TFileAccess& files, TShellAccess& shell, TJobHost& host);

    // Raises what the upload or the shell's connection raise.
    TInstallOutcome Run(const QString& packagePath);

private:
    TFileAccess& m_files;
    TShellAccess& m_shell;
    TJobHost& m_host;
};
