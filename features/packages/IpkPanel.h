#pragma once

// The IPK Installer panel: a package file uploaded to the receiver's /tmp and installed there
// by the package manager, typed into the panel's terminal. The Information list says whether
// the package manager succeeded: its exit status comes back in a marker the terminal's data
// is scanned for.

#include "app/FeatureRun.h"
#include "app/platform/Dialogs.h"
#include "features/common/CommandOutcome.h"

#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TMainWindow;
class TTelnetTerminal;

class TIpkPanel : public QObject {
public:
    explicit TIpkPanel(TMainWindow& form);

    void ResetPanel();          // after the IPK Installer button has shown the panel
    void OnChooseFileClicked(); // "...": choose the package file
    void OnInstallClicked();    // upload and install
    void OnTerminalConnected();

    // How long the package manager may take before the install counts as unanswered.
    static constexpr int kInstallLimitMs = 10 * 60 * 1000;

private:
    void BuildControls();
    void Upload();
    void Install();

    TMainWindow& m_window;
    QLineEdit* m_fileField = nullptr;
    QPushButton* m_installButton = nullptr;
    QLabel* m_status = nullptr;
    TTelnetTerminal* m_terminal = nullptr;
    std::unique_ptr<TFeatureRun> m_run;
    std::unique_ptr<TCommandOutcome> m_outcome;
    TFileDialogOptions m_dialog;
    QString m_chosenName;
    QString m_chosenPath;
    bool m_installPending = false; // an upload finished and its terminal is connecting
};
