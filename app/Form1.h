#pragma once

// The main window. This class is the shell: banner, Control Panel, Network panel, settings
// file, panel switcher, connection-field check, Connect and the keep-alive. The six feature
// panels are built by the feature units (features/), which get this window to work with; the
// window's creation steps run once they are all in place.

#include "app/KeepAlive.h"
#include "app/platform/Guarded.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMusicPlayer;
class TPeriodicTimer;
class TShellLauncher;
class TFtpClient;

// What the window works with besides Qt: the boxes, the shell, the music player, and the
// program folder (normally the executable's; tests give a folder of their own).
struct TFormEnvironment {
    TDialogs& dialogs;
    TShellLauncher& shell;
    TMusicPlayer& music;
    QString programFolder; // empty: the folder of the running program
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the feature panels into the window before its creation steps run.
    using TFeatureInstaller = std::function<void(TForm1&)>;

    explicit TForm1(const TFormEnvironment& environment,
                    const TFeatureInstaller& installFeatures = {});
    ~TForm1() override;

    // --- services for the feature units ---

    TDialogs& Dialogs() const { return m_dialogs; }
    TShellLauncher& Shell() const { return m_shell; }
    TMusicPlayer& Music() const { return m_music; }

    // The program folder, ending in the platform's separator.
    const QString& ProgramFolder() const { return m_programFolder; }
    QString SettingsFilePath() const;

    TKeepAliveMode KeepAliveMode() const { return m_keepAliveMode; }
    void SetKeepAliveMode(TKeepAliveMode mode) { m_keepAliveMode = mode; }

    // Port texts copied from the fields at the last press of Connect.
    const QString& SavedFtpPort() const { return m_savedFtpPort; }
    const QString& SavedTelnetPort() const { return m_savedTelnetPort; }
    const QString& SavedWebControlPort() const { return m_savedWebControlPort; }

    // The four FTP sessions: settings (FTP), listings and channel lists (FTP2), media
    // transfers (FTP3), packages (FTP4). Open from a successful Connect until shutdown.
    TFtpClient& FTP() const { return *m_ftp[0]; }
    TFtpClient& FTP2() const { return *m_ftp[1]; }
    TFtpClient& FTP3() const { return *m_ftp[2]; }
    TFtpClient& FTP4() const { return *m_ftp[3]; }

    // Appends a line to the Information list.
    void Log(const QString& line);
    // The connection-field check; on failure its message is in the Information list.
    bool CheckConnectionFields();

    // Shows one feature panel, enabled and visible; the others disabled and hidden.
    void ShowPanel(QWidget* panel);
    QWidget* VisiblePanel() const;

    // Enables or disables the nine Control Panel buttons a long operation locks
    // (all but "ABOUT" and the web-site button).
    void SetControlPanelEnabled(bool enabled);

    // A new feature panel at the shared place, hidden and disabled, holding a group box with
    // the caption; the group box is returned for the panel's controls.
    QGroupBox* AddFeaturePanel(const QString& panelName, const QString& caption);

    // What a show-button does beyond switching: before the check, and after the panel shows.
    void SetPanelHooks(const QString& panelName, std::function<void()> beforeShow,
                       std::function<void()> afterShow);

    // Runs the handler through the guarded wrapper whenever the button is clicked.
    void OnClick(QAbstractButton* button, std::function<void()> handler);

    // A control of the window by its form name; throws when there is none.
    template <class T> T* Control(const QString& name) const {
        T* control = findChild<T*>(name);
        if (!control)
            ThrowMissingControl(name);
        return control;
    }

    // Lets pending events run (repaints, timers) in the middle of a long handler.
    static void ProcessMessages();

    // --- the window's own handlers (public so tests can drive them like the event loop) ---

    void Button12Click(); // Connect
    void TimerTimer();    // keep-alive tick

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TShowButton;

    void BuildShell();
    void BuildBanner();
    void BuildControlPanel();
    void BuildNetworkPanel();
    void ConnectShellHandlers();
    void FormCreate();
    void CreateLocalFolders() const;
    void ShowTitleTexts();
    void LimitFields();
    void LockUntilConnected();
    void FormDestroy();
    bool ReportMissingSettingsFile() const;
    void LoadSettings();
    void WriteBackSettings();
    void CreateFtpSessions();
    void OpenFtpSession(TFtpClient& ftp);
    void CloseFtpSessions();
    void ConnectShowButtons();
    void ShowButtonClick(const TShowButton& row);
    [[noreturn]] static void ThrowMissingControl(const QString& name);

    TDialogs& m_dialogs;
    TShellLauncher& m_shell;
    TMusicPlayer& m_music;
    QString m_programFolderOverride;

    QString m_programFolder;
    std::optional<QStringList> m_settingsLines;
    // How the file was read, so the lines go back in the same form.
    QStringConverter::Encoding m_settingsEncoding = QStringConverter::System;
    QString m_productTitle;
    QString m_versionText;
    TKeepAliveMode m_keepAliveMode = TKeepAliveMode::kamOff;
    QString m_savedFtpPort;
    QString m_savedTelnetPort;
    QString m_savedWebControlPort;
    bool m_destroyed = false;

    std::array<std::unique_ptr<TFtpClient>, 4> m_ftp;
    QList<QWidget*> m_featurePanels;
    QHash<QString, std::pair<std::function<void()>, std::function<void()>>> m_panelHooks;

    TPeriodicTimer* Timer = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button15 = nullptr;
    QPushButton* Button17 = nullptr;
    QPushButton* Button19 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button28 = nullptr;
    QWidget* NetworkPanel = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button12 = nullptr;
    QListWidget* ListBox1 = nullptr;
};
