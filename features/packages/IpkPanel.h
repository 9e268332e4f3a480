#pragma once

// The IPK Installer panel: a package file uploaded to the receiver's /tmp and installed there
// by the package manager, through the package install job: the upload on the window's package
// session, the install in the receiver's shell over a telnet session of its own. The panel's
// terminal shows the shell's commands and what they print; the Information list says whether
// the package manager succeeded.

#include "app/FeatureRun.h"
#include "app/platform/Dialogs.h"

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

private:
    void BuildControls();
    void Install();

    TMainWindow& m_window;
    QLineEdit* m_fileField = nullptr;
    QPushButton* m_installButton = nullptr;
    QLabel* m_status = nullptr;
    TTelnetTerminal* m_terminal = nullptr;
    std::unique_ptr<TFeatureRun> m_run;
    TFileDialogOptions m_dialog;
    QString m_chosenName;
    QString m_chosenPath;
};
