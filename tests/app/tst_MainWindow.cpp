// The main window without a receiver: creation steps, settings file read at start and written
// back at shutdown (bytes that are not UTF-8, a named pipe in its place), key filters, the
// connection-field check's messages, the panel switcher.

#include "AppFixture.h"
#include "WidgetProbes.h"
#include "app/platform/PeriodicTimer.h"
#include "ftp/client/FtpClient.h"
#include "resources/Texts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <condition_variable>
#include <mutex>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

using TKind = TScriptedDialogs::TKind;

namespace {

const QByteArray kEightLines = "192.168.1.20\r\nroot\r\nsecret\r\n2121\r\n2323\r\n8080\r\n"
                               "line seven\r\nline 8 = kept\r\n";

const QStringList kControlPanelLocked{"Button1",  "Button2",  "Button3",  "Button4",
                                      "Button5",  "Button7",  "Button15", "Button17",
                                      "Button19", "Button18", "Button16"};

QColor TextColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// Boxes that let the keep-alive timer tick while they are open, as a real modal box does.
class TTickingDialogs : public TScriptedDialogs {
public:
    TPeriodicTimer* timer = nullptr;
    void ShowInformation(const QString& text) override {
        TScriptedDialogs::ShowInformation(text);
        if (timer)
            timer->Fire();
    }
};

#ifdef Q_OS_UNIX
// Should the window wait on a named pipe after all, a writer that opens and closes it after a
// few seconds ends the wait, so the test fails instead of hanging.
class TPipeUnblocker {
public:
    explicit TPipeUnblocker(const QByteArray& path)
        : m_thread([this, path] { Run(path); }) {}
    ~TPipeUnblocker() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Run(const QByteArray& path) {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_stop; }))
            return;
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
#endif

} // namespace

Q_DECLARE_METATYPE(TKeepAliveMode)
Q_DECLARE_METATYPE(TFtpTransferType)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TAppFixture>(); }
    void cleanup() { m_app.reset(); }

    void creationSteps() {
        QDir(m_app->Folder()).mkdir("tuxbox");
        QFile kept(m_app->Folder() + "tuxbox/kept.xml");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        m_app->WriteSettings(kEightLines);
        TMainWindow& form = m_app->Open();

        QCOMPARE(form.windowTitle(),
                 ReadableText(stProductTitle) + " - " + ReadableText(stVersionText));
        QCOMPARE(m_app->Control<QLabel>("Label4")->text(), ReadableText(stProductTitle));
        QCOMPARE(form.ProgramFolder(), m_app->Folder());
        for (const char* folder : {"enigma2", "tuxbox", "cfg"})
            QVERIFY(QFileInfo(m_app->Folder() + folder).isDir());
        QVERIFY(QFile::exists(m_app->Folder() + "tuxbox/kept.xml"));

        for (const QString& name : kControlPanelLocked)
            QVERIFY2(!m_app->Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        for (const char* name : {"Button6", "Button28", "Button12"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), name);

        const QStringList expected{"192.168.1.20", "root", "secret", "8080", "2121", "2323"};
        for (int i = 0; i < 6; ++i) {
            auto* edit = m_app->Control<QLineEdit>(QString("Edit%1").arg(i + 1));
            QCOMPARE(edit->text(), expected[i]);
            QVERIFY(edit->isEnabled());
            QCOMPARE(edit->property("MaxLength").toInt(), i == 0 ? 15 : i == 2 ? 0 : 4);
        }
        for (const char* name : {"Label7", "Label8", "Label12", "Label14"})
            QVERIFY(m_app->Control<QLabel>(name)->text().isEmpty());
        for (const char* name : {"Label7", "Label8", "Label12", "Label14", "Label16"})
            QCOMPARE(TextColor(m_app->Control<QLabel>(name)), QColor(0, 0, 128));
        auto* banner = m_app->Control<QLabel>("Label4");
        QCOMPARE(TextColor(banner), QColor(Qt::white));
        QCOMPARE(banner->font().pointSize(), 12);
        QCOMPARE(m_app->Control<QLineEdit>("Edit3")->echoMode(), QLineEdit::Normal);
        QCOMPARE(form.VisiblePanel(), m_app->Control<QWidget>("NetworkPanel"));
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamOff);
        auto* timer = form.findChild<TPeriodicTimer*>("Timer");
        QVERIFY(timer && timer->IsActive());
        QCOMPARE(timer->Interval(), 180000);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // A local folder that cannot be made is passed over without a word; the rest of the
    // creation steps still run.
    void localFolderBlockedByAFile() {
        QFile blocker(m_app->Folder() + "cfg");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_app->WriteSettings(kEightLines);
        m_app->Open();
        QVERIFY(QFileInfo(m_app->Folder() + "cfg").isFile());
        QVERIFY(QFileInfo(m_app->Folder() + "enigma2").isDir());
        QVERIFY(QFileInfo(m_app->Folder() + "tuxbox").isDir());
        QCOMPARE(m_app->Control<QLineEdit>("Edit1")->text(), QString("192.168.1.20"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // What the window stores in its four sessions: the transfer type of each, no time limit
    // on reads, transfers and the listening data port, a plain blocking connect, automatic
    // login.
    void sessionSettings_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<TFtpTransferType>("type");
        QTest::newRow("settings: ASCII") << 0 << ftASCII;
        QTest::newRow("browsing: ASCII") << 1 << ftASCII;
        QTest::newRow("media transfers: image") << 2 << ftBinary;
        QTest::newRow("packages: image") << 3 << ftBinary;
    }
    void sessionSettings() {
        QFETCH(int, session);
        QFETCH(TFtpTransferType, type);
        TMainWindow& form = m_app->Open();
        const TFtpClient* sessions[] = {&form.SettingsSession(), &form.BrowsingSession(),
                                        &form.MediaTransferSession(), &form.PackageSession()};
        const TFtpClient& ftp = *sessions[session];
        QCOMPARE(ftp.TransferType(), type);
        // Nothing waits on the receiver without limit: 10 s for a connect, 60 s without a
        // byte on the control or data connection.
        QCOMPARE(ftp.ReadTimeout, 60000);
        QCOMPARE(ftp.TransferTimeout, 60000);
        QCOMPARE(ftp.ListenTimeout, 60000);
        QCOMPARE(ftp.ConnectTimeout, 10000);
        QVERIFY(ftp.AutoLogin);
    }

    // The maximum length limits typing only: a five-digit port from the file stays whole.
    void longTextsFromTheFileStayWhole() {
        m_app->WriteSettings("192.168.100.200\r\nadministrator\r\n\r\n40021\r\n40023\r\n8080\r\n");
        m_app->Open();
        QCOMPARE(m_app->Control<QLineEdit>("Edit2")->text(), QString("administrator"));
        QCOMPARE(m_app->Control<QLineEdit>("Edit5")->text(), QString("40021"));
        QCOMPARE(m_app->Control<QLineEdit>("Edit6")->text(), QString("40023"));
    }

    // No field cuts what it was given: a line longer than a line edit's default limit
    // (32767 characters) goes back whole at close, whichever field holds it.
    void longLinesSurviveTheRun_data() {
        QTest::addColumn<int>("line");
        QTest::newRow("IP address") << 0;
        QTest::newRow("user name") << 1;
        QTest::newRow("password") << 2;
        QTest::newRow("FTP port") << 3;
        QTest::newRow("Telnet port") << 4;
        QTest::newRow("WebControl port") << 5;
    }
    void longLinesSurviveTheRun() {
        QFETCH(int, line);
        QByteArrayList lines{"192.168.1.20", "root", "pw", "21", "23", "80", "line seven"};
        lines[line] = QByteArray("0123456789").repeated(4000) + "end";
        const QByteArray bytes = lines.join("\r\n") + "\r\n";
        m_app->WriteSettings(bytes);
        m_app->Open();
        m_app->Close();
        // The list of receivers follows the lines as they were.
        QCOMPARE(m_app->ReadSettingsAboveReceivers(), bytes);
        QVERIFY(m_app->ReadSettings().mid(bytes.size()).startsWith("[receiver]\r\n"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    void writeBackAtClose() {
        m_app->WriteSettings(kEightLines);
        m_app->Open();
        m_app->Control<QLineEdit>("Edit1")->setText("10.0.0.7"); // typed, never connected
        m_app->Control<QLineEdit>("Edit3")->setText("pass word");
        m_app->Control<QLineEdit>("Edit4")->setText("81");
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(),
                 QByteArray("10.0.0.7\r\nroot\r\npass word\r\n2121\r\n"
                            "2323\r\n81\r\nline seven\r\nline 8 = kept\r\n"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // Whatever mark and line ends the file came with, it goes back as the 8-bit text with
    // CR LF and no mark.
    void writeBackNormalisesTheText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8 mark, LF") << QByteArray("\xEF\xBB\xBF"
                                                      "1.2.3.4\nroot\n\n21\n23\n80");
        QStringEncoder utf16(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 LE mark, CR")
            << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(u"1.2.3.4\rroot\r\r21\r23\r80"));
    }
    void writeBackNormalisesTheText() {
        QFETCH(QByteArray, bytes);
        m_app->WriteSettings(bytes);
        m_app->Open();
        QCOMPARE(m_app->Control<QLineEdit>("Edit1")->text(), QString("1.2.3.4"));
        QCOMPARE(m_app->Control<QLineEdit>("Edit4")->text(), QString("80"));
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(),
                 QByteArray("1.2.3.4\r\nroot\r\n\r\n21\r\n23\r\n80\r\n"));
    }

    void shortFileIsCompleted_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("three lines") << QByteArray("10.1.1.1\r\nadmn\r\npw\r\n")
                                     << QByteArray("10.1.1.1\r\nadmn\r\npw\r\n21\r\n23\r\n80\r\n");
        QTest::newRow("five lines, no last break")
            << QByteArray("10.1.1.1\r\nadmn\r\npw\r\n2100\r\n2300")
            << QByteArray("10.1.1.1\r\nadmn\r\npw\r\n2100\r\n2300\r\n80\r\n");
        QTest::newRow("empty file")
            << QByteArray() << QByteArray("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
    }
    void shortFileIsCompleted() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        m_app->WriteSettings(bytes);
        m_app->Open();
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(), written);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // A file from an 8-bit editor is not UTF-8: the password reads as ISO 8859-1, and at close
    // every byte comes back, a binary line after the sixth included.
    void bytesThatAreNotUtf8SurviveTheRun_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray six = "192.168.1.20\r\nroot\r\npassw\xF6rt\r\n2121\r\n2323\r\n8080\r\n";
        QTest::newRow("8-bit password") << six;
        QByteArray binary;
        for (int i = 0; binary.size() < 4096; ++i) {
            if (char(i) != '\r' && char(i) != '\n')
                binary += char(i);
        }
        QTest::newRow("binary line after the sixth") << six + binary + "\r\nline 8\r\n";
    }
    void bytesThatAreNotUtf8SurviveTheRun() {
        QFETCH(QByteArray, bytes);
        m_app->WriteSettings(bytes);
        m_app->Open();
        QCOMPARE(m_app->Control<QLineEdit>("Edit3")->text(), QString("passw\u00F6rt"));
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(), bytes);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

#ifdef Q_OS_UNIX
    // A named pipe where the settings file belongs is no settings file: the start takes the
    // missing-file path instead of waiting in open() for a writer, and the close leaves the
    // pipe as it is.
    void settingsFileIsANamedPipe() {
        const QByteArray pipe = QFile::encodeName(m_app->SettingsPath());
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        const TPipeUnblocker unblocker(pipe);
        const QString message = "Error VEXO.ini file missing in " + m_app->Folder();
        m_app->Open();
        QCOMPARE(m_app->dialogs.Texts(TKind::Information), QStringList{message});
        QCOMPARE(m_app->Control<QLineEdit>("Edit2")->text(), QString("root"));
        m_app->Close();
        QCOMPARE(m_app->dialogs.Texts(TKind::Information), QStringList({message, message}));
        struct stat status {};
        QCOMPARE(::lstat(pipe.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
#endif

    // The settings file the build puts beside the program opens on the form's own defaults.
    void defaultSettingsFile() {
        QFile defaults(qEnvironmentVariable("VEXO_SOURCE_DIR") + "/program/VEXO.ini.default");
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        m_app->WriteSettings(defaults.readAll());
        m_app->Open();
        const QStringList expected{"", "root", "", "80", "21", "23"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_app->Control<QLineEdit>(QString("Edit%1").arg(i + 1))->text(), expected[i]);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // The first start (no settings file yet) writes the form's defaults, the same bytes as
    // the file the build puts beside the program, and opens on them without a box.
    void firstStartWritesTheDefaults() {
        QFile defaults(qEnvironmentVariable("VEXO_SOURCE_DIR") + "/program/VEXO.ini.default");
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        const QByteArray bytes = defaults.readAll();
        m_app->Open();
        QCOMPARE(m_app->ReadSettings(), bytes);
        const QStringList formTexts{"", "root", "", "80", "21", "23"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_app->Control<QLineEdit>(QString("Edit%1").arg(i + 1))->text(), formTexts[i]);
        m_app->Control<QLineEdit>("Edit1")->setText("10.0.0.7");
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(), "10.0.0.7" + bytes);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // Where no settings file can be written (a file stands where the data folder belongs),
    // the user is told where it belongs, at start and at close, and nothing is written.
    void missingFileWhereNoneCanBeWritten() {
        QFile blocker(m_app->Folder() + "blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_app->userDataFolder = m_app->Folder() + "blocker/VEXO";
        const QString message = "Error VEXO.ini file missing in " +
                                QDir::toNativeSeparators(m_app->userDataFolder) + QDir::separator();
        m_app->Open();
        QCOMPARE(m_app->dialogs.Texts(TKind::Information), QStringList{message});
        const QStringList formTexts{"", "root", "", "80", "21", "23"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_app->Control<QLineEdit>(QString("Edit%1").arg(i + 1))->text(), formTexts[i]);
        m_app->Close();
        QCOMPARE(m_app->dialogs.Texts(TKind::Information), QStringList({message, message}));
        QVERIFY(!QFile::exists(m_app->SettingsPath()));
    }

    // Settings and backups stay beside the program when a settings file is there already;
    // otherwise they go to the user's data folder, made with its parents on the first start.
    void settingsFolderChoice_data() {
        QTest::addColumn<QString>("besideProgram"); // what is at VEXO.ini beside the program
        QTest::addColumn<bool>("portable");
        QTest::newRow("settings file") << "file" << true;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void settingsFolderChoice() {
        QFETCH(QString, besideProgram);
        QFETCH(bool, portable);
        if (besideProgram == "file")
            m_app->WriteSettings(kEightLines);
        if (besideProgram == "folder")
            QVERIFY(QDir().mkdir(m_app->SettingsPath()));
        const QTemporaryDir home;
        const QString userData = home.filePath("share/VEXO");
        m_app->userDataFolder = userData;
        const QString chosen =
            portable ? m_app->Folder() : QDir::toNativeSeparators(userData) + QDir::separator();
        TMainWindow& form = m_app->Open();
        QCOMPARE(form.ProgramFolder(), chosen);
        QCOMPARE(form.SettingsFilePath(), chosen + "VEXO.ini");
        for (const char* name : {"enigma2", "tuxbox", "cfg"}) {
            QVERIFY(QFileInfo(chosen + name).isDir());
            QCOMPARE(QFileInfo::exists(userData + '/' + name), !portable);
        }
        QCOMPARE(QFileInfo(userData + "/VEXO.ini").isFile(), !portable);
        QCOMPARE(m_app->Control<QLineEdit>("Edit1")->text(),
                 QString(portable ? "192.168.1.20" : ""));
        m_app->Close();
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // The missing-file box at shutdown comes after the sessions were released; a tick while
    // it is open sends nothing instead of reaching for a session that is gone.
    void keepAliveTickDuringTheClosingBox() {
        TTickingDialogs dialogs;
        m_app->dialogsUsed = &dialogs;
        m_app->WriteSettings(kEightLines);
        TMainWindow& form = m_app->Open();
        form.SetKeepAliveMode(TKeepAliveMode::kamAllIdle); // as after Connect
        dialogs.timer = form.findChild<TPeriodicTimer*>("Timer");
        QVERIFY(QFile::remove(m_app->SettingsPath()));
        m_app->Close();
        QCOMPARE(dialogs.Texts(TKind::Information),
                 QStringList{"Error VEXO.ini file missing in " + m_app->Folder()});
        QVERIFY(dialogs.Texts(TKind::Error).isEmpty());
    }

    void keyFilters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys"); // "\b" is backspace
        QTest::addColumn<QString>("after");
        QTest::newRow("ip: digits and dots") << "Edit1"
                                             << ""
                                             << "192.168.1.2"
                                             << "192.168.1.2";
        QTest::newRow("ip: letters, comma, space swallowed") << "Edit1"
                                                             << ""
                                                             << "10a,0 .x0.0-.1"
                                                             << "100.0.0.1";
        QTest::newRow("ip: backspace") << "Edit1"
                                       << "1.2.3"
                                       << "\b\b4"
                                       << "1.24";
        QTest::newRow("ip: at most 15") << "Edit1"
                                        << ""
                                        << "1234567890123456"
                                        << "123456789012345";
        QTest::newRow("port: dot swallowed") << "Edit5"
                                             << ""
                                             << "2.1"
                                             << "21";
        QTest::newRow("port: letters swallowed") << "Edit6"
                                                 << ""
                                                 << "x2y3"
                                                 << "23";
        QTest::newRow("port: backspace") << "Edit4"
                                         << "80"
                                         << "\b1"
                                         << "81";
        QTest::newRow("port: at most 4") << "Edit4"
                                         << ""
                                         << "80808"
                                         << "8080";
        QTest::newRow("user: anything, 4 at most") << "Edit2"
                                                   << ""
                                                   << "a.b,c"
                                                   << "a.b,";
        QTest::newRow("password: anything") << "Edit3"
                                            << ""
                                            << "p@ss w.rd!"
                                            << "p@ss w.rd!";
        QTest::newRow("ipk name: nothing") << "Edit7"
                                           << "/tmp/a.ipk"
                                           << "b.\b"
                                           << "/tmp/a.ipk";
    }
    void keyFilters() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        m_app->WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.ShowPanel(m_app->Control<QWidget>(field == "Edit7" ? "IPK_Panel" : "NetworkPanel"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* edit = m_app->Control<QLineEdit>(field);
        edit->setText(before);
        edit->setFocus();
        for (const QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(c));
        }
        QCOMPARE(edit->text(), after);
    }

    // Delete and Tab type nothing, even where the platform gives them a control character
    // (X11 sends DEL with Delete): Delete removes, Tab leaves for the next control.
    void keysThatTypeNothingPass_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("panel");
        QTest::newRow("ip address") << "Edit1"
                                    << "NetworkPanel";
        QTest::newRow("port") << "Edit5"
                              << "NetworkPanel";
        QTest::newRow("ipk name") << "Edit7"
                                  << "IPK_Panel";
    }
    void keysThatTypeNothingPass() {
        QFETCH(QString, field);
        QFETCH(QString, panel);
        m_app->WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.ShowPanel(m_app->Control<QWidget>(panel));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* edit = m_app->Control<QLineEdit>(field);
        edit->setText("12.3");
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Delete, QString(QChar(0x7F)),
                            Qt::NoModifier);
        QCOMPARE(edit->text(), QString("2.3"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
    }

    // Ctrl+V types character 22: a field that refuses it is not pasted into.
    void pasteKeyFollowsTheFilter_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("after");
        QTest::newRow("ip address") << "Edit1"
                                    << "";
        QTest::newRow("port") << "Edit5"
                              << "";
        QTest::newRow("password") << "Edit3"
                                  << "a1.b2";
    }
    void pasteKeyFollowsTheFilter() {
        QFETCH(QString, field);
        QFETCH(QString, after);
        m_app->WriteSettings("\r\nroot\r\n\r\n\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QGuiApplication::clipboard()->setText("a1.b2");
        auto* edit = m_app->Control<QLineEdit>(field);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), after);
    }

    // The check as Connect runs it: one message, or (check passed, port not a number) the
    // failed connection, with no traffic at all.
    void checkMessages_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::newRow("ip empty") << ""
                                  << "root"
                                  << "IP Address field is empty";
        QTest::newRow("user empty") << "10.0.0.1"
                                    << ""
                                    << "Username field is empty";
        QTest::newRow("user short") << "10.0.0.1"
                                    << "abc"
                                    << "Username should be root";
        QTest::newRow("ip of 10, not an address") << "1234567890"
                                                  << "root"
                                                  << "IP Address is incorrect";
        QTest::newRow("ip of 11 passes") << "192.168.1.1"
                                         << "root"
                                         << "Unable to connect to IP";
        QTest::newRow("address of 10 passes") << "10.0.0.100"
                                              << "root"
                                              << "Unable to connect to IP";
        QTest::newRow("short address, any 4 characters pass") << "10.0.0.1"
                                                              << "abcd"
                                                              << "Unable to connect to IP";
        QTest::newRow("address above 255") << "10.0.0.300"
                                           << "root"
                                           << "IP Address is incorrect";
    }
    void checkMessages() {
        QFETCH(QString, ip);
        QFETCH(QString, user);
        QFETCH(QString, message);
        m_app->WriteSettings("\r\nroot\r\n\r\n\r\n23\r\n80\r\n"); // FTP port empty
        TMainWindow& form = m_app->Open();
        form.Log("earlier line");
        m_app->Control<QLineEdit>("Edit1")->setText(ip);
        m_app->Control<QLineEdit>("Edit2")->setText(user);
        m_app->Control<QPushButton>("Button12")->click();
        const bool checkFailed = message != "Unable to connect to IP";
        const QStringList expected =
            checkFailed ? QStringList{"earlier line", message} : QStringList{message};
        QCOMPARE(Lines(m_app->Control<QListWidget>("ListBox1")), expected);
        QCOMPARE(form.SavedTelnetPort().isEmpty(), checkFailed); // copied only past the check
        QVERIFY(m_app->Control<QPushButton>("Button12")->isEnabled());
        QVERIFY(!m_app->Control<QPushButton>("Button3")->isEnabled());
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamOff);
        QVERIFY(m_app->dialogs.Texts(TKind::Error).isEmpty());
    }

    void panelSwitcher_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<TKeepAliveMode>("mode");
        QTest::addColumn<bool>("modeFirst"); // the mode is set before the panel changes
        using enum TKeepAliveMode;
        QTest::newRow("Network") << "Button7"
                                 << "NetworkPanel" << false << kamAllIdle << false;
        QTest::newRow("Telnet") << "Button1"
                                << "TelnetPanel" << true << kamAllIdle << true;
        QTest::newRow("Settings Backup") << "Button3"
                                         << "SettingsPanel" << true << kamAllIdle << false;
        QTest::newRow("Media Files") << "Button4"
                                     << "MediaPanel" << true << kamAllIdle << false;
        QTest::newRow("HDD Manager") << "Button5"
                                     << "HDD_Manager_Panel" << true << kamAllIdle << true;
        QTest::newRow("Channel List") << "Button17"
                                      << "ChannelPanel" << false << kamAllIdle << false;
        QTest::newRow("IPK Installer") << "Button19"
                                       << "IPK_Panel" << true << kamPackageBusy << true;
    }
    void panelSwitcher() {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(TKeepAliveMode, mode);
        QFETCH(bool, modeFirst);
        m_app->WriteSettings("10.0.0.1\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.SetControlPanelEnabled(true); // as after Connect
        form.ShowPanel(m_app->Control<QWidget>("MediaPanel"));
        form.SetKeepAliveMode(TKeepAliveMode::kamMediaTransferBusy);
        // The panel's own step after showing sees the panel shown, and the new mode where
        // the mode is set before the panel changes.
        QWidget* visibleAfter = nullptr;
        TKeepAliveMode modeAfter = TKeepAliveMode::kamOff;
        form.SetPanelHooks(panel, {}, [&] {
            visibleAfter = form.VisiblePanel();
            modeAfter = form.KeepAliveMode();
        });
        m_app->Control<QPushButton>(button)->click();
        QWidget* shown = m_app->Control<QWidget>(panel);
        QCOMPARE(visibleAfter, shown);
        if (modeFirst)
            QCOMPARE(modeAfter, mode);
        QCOMPARE(form.VisiblePanel(), shown);
        QVERIFY(shown->isEnabled());
        for (const char* other : {"NetworkPanel", "TelnetPanel", "SettingsPanel", "MediaPanel",
                                  "HDD_Manager_Panel", "ChannelPanel", "IPK_Panel"}) {
            auto* widget = m_app->Control<QWidget>(other);
            if (widget != shown)
                QVERIFY(!widget->isEnabled() && !widget->isVisibleTo(&form));
        }
        QCOMPARE(form.KeepAliveMode(), mode);
    }

    // A failing check leaves the panel and the mode as they were; unchecked buttons switch.
    void panelSwitcherWithFailingCheck_data() {
        panelSwitcher_data();
    }
    void panelSwitcherWithFailingCheck() {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(bool, checked);
        QFETCH(TKeepAliveMode, mode);
        m_app->WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.SetControlPanelEnabled(true);
        QWidget* media = m_app->Control<QWidget>("MediaPanel");
        form.ShowPanel(media);
        form.SetKeepAliveMode(TKeepAliveMode::kamMediaTransferBusy);
        // The panel's step before the check runs even when the check fails (the settings
        // panel refreshes its lists); its step after showing does not.
        int before = 0;
        int after = 0;
        form.SetPanelHooks(
            panel, [&] { ++before; }, [&] { ++after; });
        m_app->Control<QPushButton>(button)->click();
        QCOMPARE(before, 1);
        QCOMPARE(after, checked ? 0 : 1);
        const QStringList log = Lines(m_app->Control<QListWidget>("ListBox1"));
        if (checked) {
            QCOMPARE(log, QStringList{"IP Address field is empty"});
            QCOMPARE(form.VisiblePanel(), media);
            QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamMediaTransferBusy);
        } else {
            QVERIFY(log.isEmpty());
            QCOMPARE(form.VisiblePanel(), m_app->Control<QWidget>(panel));
            QCOMPARE(form.KeepAliveMode(), mode);
        }
    }

    void keepAliveTickBeforeConnectSendsNothing() {
        m_app->WriteSettings("10.0.0.1\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        form.findChild<TPeriodicTimer*>("Timer")->Fire();
        QVERIFY(m_app->dialogs.Records().isEmpty()); // no session was asked for anything
    }

private:
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
