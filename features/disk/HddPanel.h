#pragma once

// The Hard Disk Drive Manager panel: the receiver's disk unmounted, formatted with ext4,
// mounted on the recording folder and given its movie folder by the disk format job, run in
// the receiver's shell over a telnet session of its own. The panel's terminal shows each
// command and what it prints; the Information list says whether the format and the mount
// succeeded. The user has confirmed that the disk's data will be erased, so the format is
// forced.

#include "receiver/jobs/DiskFormatJob.h"

#include <QObject>
#include <QString>

class QComboBox;
class QPushButton;
class TMainWindow;
class TTelnetTerminal;

class THddPanel : public QObject {
public:
    explicit THddPanel(TMainWindow& form);

    void OnDriveChanged();
    void OnFormatClicked(); // FORMAT

private:
    void BuildControls();
    void Format(const TDiskDrive& drive);

    TMainWindow& m_window;
    QComboBox* m_drive = nullptr;
    QPushButton* m_format = nullptr;
    TTelnetTerminal* m_terminal = nullptr;
    TDiskDrive m_chosen; // the last drive entry chosen; empty until then
};
