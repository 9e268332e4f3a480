// The media panel's look at the receiver's disk before it lists or writes: is a disk mounted
// at the device's folder, and does an upload fit into its free space. The disk probe runs in
// the receiver's shell over a telnet session of its own, without a terminal.

#include "app/MainWindow.h"
#include "features/common/PanelShell.h"
#include "features/media/MediaPanel.h"
#include "net/NetExceptions.h"
#include "receiver/DiskProbe.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/DiskProbeJob.h"

#include <QLabel>

TTelnetShellAccess& TMediaPanel::Shell() {
    const TReceiver receiver = ShellReceiver(m_window);
    if (!m_shell || !(m_shell->Receiver() == receiver))
        m_shell = std::make_unique<TTelnetShellAccess>(receiver);
    return *m_shell;
}

// A receiver that cannot be reached or refuses the login counts as one that gave no answer:
// the free space is unknown, and the server's own refusal will tell if a write fails.
std::optional<TDiskState> TMediaPanel::AskDisk(const QString& mountPoint) {
    try {
        return TDiskProbeJob(Shell()).Probe(mountPoint);
    } catch (const ENetException&) {
        return std::nullopt;
    }
}

std::optional<TDiskState> TMediaPanel::ProbeDisk(const TMediaDevice& device) {
    const std::optional<TDiskState> disk = AskDisk(device.mountPoint);
    if (!disk) {
        m_freeText->setText(QStringLiteral("Free space unknown: no answer from the receiver"));
    } else if (!disk->mounted) {
        m_freeText->setText(QStringLiteral("No disk mounted at ") + device.mountPoint);
        m_window.Dialogs().ShowInformation(
            QStringLiteral("No disk is mounted at %1. Nothing is written to the receiver's "
                           "internal memory: mount the disk and choose the device again.")
                .arg(device.mountPoint));
    } else if (disk->freeBytes >= 0) {
        m_freeText->setText(
            QStringLiteral("%1 free on %2").arg(DiskSizeText(disk->freeBytes), device.mountPoint));
    }
    return disk;
}

bool TMediaPanel::DiskTakes(const TMediaDevice& device, qint64 bytes) {
    const std::optional<TDiskState> disk = ProbeDisk(device);
    if (!disk)
        return true; // nothing known: the server's own refusal will tell
    if (!disk->mounted)
        return false;
    if (disk->freeBytes < 0 || bytes <= disk->freeBytes)
        return true;
    return m_window.Dialogs().AskYesNo(
        QStringLiteral("The upload needs %1, but the receiver has only %2 free on %3. Upload "
                       "anyway?")
            .arg(DiskSizeText(bytes), DiskSizeText(disk->freeBytes), device.mountPoint));
}
