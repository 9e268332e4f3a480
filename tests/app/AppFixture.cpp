/*
 * Provides a main window for tests to drive, plus a music player that only records the calls it
 * gets. TAppFixture owns a temporary folder that serves as the program folder, and as the user
 * data folder too unless userDataFolder is set. Tests fill in the public members that the window
 * receives, such as dialogs, player and password store, before calling Open. Open must come before
 * Form, Control or ReceiverFolder, since these dereference the window that Open creates. The
 * settings helpers read and write the INI file in that folder directly, so they work whether or
 * not a window is open.
 */
#include "AppFixture.h"

#include "features/InstallFeatures.h"
#include "receiver/passwords/MemoryPasswordStore.h"

#include <QDir>
#include <QFile>

void TRecordingMusicPlayer::Start(const unsigned char* module, std::size_t length, int flags) {
    Q_UNUSED(module);
    // Only the length and flags are logged, so a test can check which module played by its size
    // but not by its bytes.
    m_calls << QStringLiteral("start %1 %2").arg(length).arg(flags);
    m_playing = true;
}

void TRecordingMusicPlayer::Stop() {
    m_calls << QStringLiteral("stop");
    m_playing = false;
}

TAppFixture::TAppFixture() = default;

std::unique_ptr<TPasswordStore> TAppFixture::NoKeyring() {
    auto store = std::make_unique<TMemoryPasswordStore>();
    store->SetAvailable(false);
    return store;
}

TAppFixture::~TAppFixture() {
    Close();
}

QString TAppFixture::Folder() const {
    // For example, a temporary path "/tmp/x" gives "/tmp/x/" on Unix, which lets callers append
    // file names directly.
    return QDir::toNativeSeparators(m_folder.path()) + QDir::separator();
}

QString TAppFixture::SettingsPath() const {
    return m_folder.filePath(QStringLiteral("VEXO.ini"));
}

void TAppFixture::WriteSettings(const QByteArray& bytes) const {
    QFile file(SettingsPath());
    // A failed open or a short write aborts the whole test run, because a test whose settings file
    // is wrong would check nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test's settings file");
}

QByteArray TAppFixture::ReadSettings() const {
    QFile file(SettingsPath());
    // A missing file reads as empty bytes rather than as an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString TAppFixture::ReceiverFolder() const {
    // This needs an open window, because Form dereferences it.
    return Folder() + QDir::toNativeSeparators(Form().CurrentReceiver().backupFolder) +
           QDir::separator();
}

QByteArray TAppFixture::ReadSettingsAboveReceivers() const {
    const QByteArray bytes = ReadSettings();
    const qsizetype list = bytes.indexOf("\r\n[receiver]\r\n");
    // Cutting at list + 2 keeps the CRLF that ends the last line above the list; for example,
    // "x\r\n[receiver]\r\n…" gives "x\r\n". A file with no such section comes back whole.
    return list < 0 ? bytes : bytes.left(list + 2);
}

TMainWindow& TAppFixture::Open() {
    // dialogsUsed and musicPlayer are dereferenced here, so they must not be null. Calling Open
    // again builds the new window before the old one is destroyed.
    m_window = std::make_unique<TMainWindow>(
        TMainWindowEnvironment{*dialogsUsed, shell, *musicPlayer, m_folder.path(),
                               userDataFolder.isEmpty() ? m_folder.path() : userDataFolder,
                               passwordStore},
        InstallFeatures);
    return *m_window;
}

void TAppFixture::Close() {
    // Resetting an empty pointer does nothing, so Close may be called more than once, and the
    // destructor can call it after a test already has.
    m_window.reset();
}
