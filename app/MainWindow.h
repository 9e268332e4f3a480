#pragma once

// The main window. This class is the shell: banner, Control Panel, Network panel, settings
// file, panel switcher, connection-field check, Connect and the keep-alive. The six feature
// panels are built by the feature units (features/), which get this window to work with; the
// window's creation steps run once they are all in place.

#include "app/KeepAlive.h"
#include "app/platform/Guarded.h"
#include "receiver/ReceiverList.h"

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
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMusicPlayer;
class TPeriodicTimer;
class TShellLauncher;
class TFtpClient;
class TPasswordStore;
class TReceiverPasswords;

// What the window works with besides Qt: the boxes, the shell, the music player, and the two
// folders the settings may live in (normally the executable's and the user's data folder;
// tests give folders of their own).
struct TMainWindowEnvironment {
    TDialogs& dialogs;
    TShellLauncher& shell;
    TMusicPlayer& music;
    QString programFolder;       // empty: the folder of the running program
    QString userDataFolder = {}; // empty: the platform's data folder of this user
    // Where passwords are kept; empty: the system's keyring.
    std::function<std::unique_ptr<TPasswordStore>()> passwordStore = {};
};

class TMainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the feature panels into the window before its creation steps run.
    using TFeatureInstaller = std::function<void(TMainWindow&)>;

    explicit TMainWindow(const TMainWindowEnvironment& environment,
                         const TFeatureInstaller& installFeatures = {});
    ~TMainWindow() override;

    // --- services for the feature units ---

    TDialogs& Dialogs() const { return m_dialogs; }
    TShellLauncher& Shell() const { return m_shell; }
    TMusicPlayer& Music() const { return m_music; }

    // The folder where the settings file and the backup folders live, ending in the
    // platform's separator: beside the program in portable use, else the user's data folder
    // (DataFolder.h).
    const QString& ProgramFolder() const { return m_programFolder; }
    QString SettingsFilePath() const;

    // The receiver the Network panel's fields show and Connect reaches (its name and backup
    // folder; the fields hold its connection as typed).
    const TReceiverProfile& CurrentReceiver() const { return m_receivers.Current(); }
    // What "Find receivers" does: a search the user picks a receiver from, which then joins
    // the list as the current one; nothing when the user picked none. Set by the features.
    using TReceiverSearch = std::function<std::optional<TReceiverProfile>()>;
    void SetReceiverSearch(TReceiverSearch search) { m_receiverSearch = std::move(search); }

    TKeepAliveMode KeepAliveMode() const { return m_keepAliveMode; }
    void SetKeepAliveMode(TKeepAliveMode mode) { m_keepAliveMode = mode; }

    // Port texts copied from the fields at the last press of Connect.
    const QString& SavedFtpPort() const { return m_savedFtpPort; }
    const QString& SavedTelnetPort() const { return m_savedTelnetPort; }
    const QString& SavedWebControlPort() const { return m_savedWebControlPort; }

    // The four FTP sessions, each serving its own features so that a long transfer on one
    // never holds up another: the settings backup and restore; browsing (the media panel's
    // listings and deletes, the channel list upload); the media panel's file transfers; the
    // package installer's uploads. Open from a successful Connect until shutdown.
    TFtpClient& SettingsSession() const { return *m_ftp[0]; }
    TFtpClient& BrowsingSession() const { return *m_ftp[1]; }
    TFtpClient& MediaTransferSession() const { return *m_ftp[2]; }
    TFtpClient& PackageSession() const { return *m_ftp[3]; }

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

    void OnConnectClicked(); // Connect
    void OnKeepAliveTick();  // keep-alive tick
    void OnReceiverChosen(int index);
    void OnAddReceiver();
    void OnRenameReceiver();
    void OnDuplicateReceiver();
    void OnRemoveReceiver();
    void OnFindReceivers();

signals:
    // Another receiver became the current one: what was connected to the old one is closed.
    void currentReceiverChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TShowButton;

    void BuildShell();
    void BuildBanner();
    void BuildControlPanel();
    void BuildNetworkPanel();
    void BuildReceiverControls(QGroupBox* network, int top);
    void ShowReceivers();
    void ShowReceiverInFields(const TReceiver& receiver);
    TReceiver ReceiverFromFields() const;
    void SwitchToReceiver(int index);
    void LeaveReceiver();
    void MoveBackupsToName();
    std::optional<QString> AskReceiverName(const QString& question, const QString& initial);
    void ConnectShellHandlers();
    void RunCreationSteps();
    void ChooseProgramFolder();
    void CreateLocalFolders() const;
    void ShowTitleTexts();
    void LimitFields();
    void LockUntilConnected();
    void RunDestructionSteps();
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
    QString m_userDataFolderOverride;

    QString m_programFolder;
    std::optional<QStringList> m_settingsLines;
    // How the file was read, so the lines go back in the same form.
    QStringConverter::Encoding m_settingsEncoding = QStringConverter::System;
    TReceiverList m_receivers;
    std::unique_ptr<TReceiverPasswords> m_passwords;
    TReceiverSearch m_receiverSearch;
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

    TPeriodicTimer* m_keepAliveTimer = nullptr;
    QLabel* m_banner = nullptr;
    QWidget* m_bannerStrip = nullptr;
    QLabel* m_bannerTitle = nullptr;
    QGroupBox* m_controlPanel = nullptr;
    QPushButton* m_telnetButton = nullptr;
    QPushButton* m_ftpClientButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_mediaButton = nullptr;
    QPushButton* m_hddButton = nullptr;
    QPushButton* m_webControlButton = nullptr;
    QPushButton* m_channelButton = nullptr;
    QPushButton* m_ipkButton = nullptr;
    QPushButton* m_networkButton = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QPushButton* m_webSiteButton = nullptr;
    QWidget* m_networkPanel = nullptr;
    QLineEdit* m_ipAddressEdit = nullptr;
    QLineEdit* m_userNameEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_webControlPortEdit = nullptr;
    QLineEdit* m_ftpPortEdit = nullptr;
    QLineEdit* m_telnetPortEdit = nullptr;
    QPushButton* m_connectButton = nullptr;
    QComboBox* m_receiverChooser = nullptr;
    QComboBox* m_wayInChooser = nullptr;
    QListWidget* m_informationList = nullptr;
};
