#pragma once

// The main window as the tests run it: in a program folder of the test's own, with scripted
// dialogs, a recording shell and a recording music player, all feature panels installed.
// The same folder stands in for the user's data folder unless the test names another, so
// the settings and backups stay in it whether or not it holds a settings file.

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/ScriptedDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "receiver/passwords/PasswordStore.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Records the player's calls: "start <length> <flags>" and "stop".
class TRecordingMusicPlayer : public TMusicPlayer {
public:
    void Start(const unsigned char* module, std::size_t length, int flags) override;
    void Stop() override;

    const QStringList& Calls() const { return m_calls; }
    bool Playing() const { return m_playing; }

private:
    QStringList m_calls;
    bool m_playing = false;
};

class TAppFixture {
public:
    TAppFixture();
    ~TAppFixture();

    QString Folder() const; // the program folder, with a trailing separator
    // The open window's current receiver's backup folder, with a trailing separator.
    QString ReceiverFolder() const;
    QString SettingsPath() const;
    void WriteSettings(const QByteArray& bytes) const;
    QByteArray ReadSettings() const;
    // The file's bytes up to the list of receivers the window writes after the other lines.
    QByteArray ReadSettingsAboveReceivers() const;

    // Creates the window; its creation steps run.
    TMainWindow& Open();
    // Destroys the window; its destruction steps run.
    void Close();
    TMainWindow& Form() const { return *m_window; }

    template <class T> T* Control(const QString& name) const { return m_window->Control<T>(name); }

    TScriptedDialogs dialogs;
    TDialogs* dialogsUsed = &dialogs; // the boxes the window gets
    TRecordingShellLauncher shell;
    TRecordingMusicPlayer music;
    TMusicPlayer* musicPlayer = &music; // the player the window gets
    QString userDataFolder;             // empty: the program folder
    // Where the window keeps passwords: no keyring at all unless a test gives one, so that no
    // test reaches the system's store (on Windows the Credential Manager, which no switched-off
    // session bus keeps away).
    std::function<std::unique_ptr<TPasswordStore>()> passwordStore = NoKeyring;
    static std::unique_ptr<TPasswordStore> NoKeyring();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TMainWindow> m_window;
};
