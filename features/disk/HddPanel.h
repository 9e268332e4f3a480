#pragma once

// The Hard Disk Drive Manager panel: the receiver's disk unmounted, formatted with ext4,
// mounted on the recording folder and given its movie folder, by shell commands typed into
// the panel's terminal. The user has confirmed that the disk's data will be erased, so the
// format is forced (a disk that holds a file system is formatted too), and the Information
// list says whether the format and the mount succeeded.

#include "features/common/CommandOutcome.h"

#include <QObject>
#include <QString>
#include <memory>

class QComboBox;
class QPushButton;
class TMainWindow;
class TTelnetTerminal;

// The commands for one drive entry, and how the Information list names its two outcomes.
struct THddCommandSet {
    QString unmount;
    QString format;
    QString mount;
    QString makeFolder;
    QString formatted;  // on success of the format
    QString formatting; // "<formatting> failed ..."
    QString mounted;
    QString mounting;
};

class THddPanel : public QObject {
public:
    explicit THddPanel(TMainWindow& form);

    void OnDriveChanged();
    void OnFormatClicked(); // FORMAT
    void OnTerminalConnected();

    // How long a format and a mount may take before they count as unanswered.
    static constexpr int kFormatLimitMs = 30 * 60 * 1000;
    static constexpr int kMountLimitMs = 2 * 60 * 1000;
    // The pause before each of the format, mount and make-folder commands.
    static constexpr int kCommandPauseMs = 5000;

private:
    void BuildControls();
    void RunCommands();

    TMainWindow& m_window;
    QComboBox* m_drive = nullptr;
    QPushButton* m_format = nullptr;
    TTelnetTerminal* m_terminal = nullptr;
    std::unique_ptr<TCommandOutcome> m_outcome;
    THddCommandSet m_commands;    // of the last drive entry chosen; empty until then
    bool m_formatPending = false; // FORMAT was confirmed and its terminal is connecting
};
