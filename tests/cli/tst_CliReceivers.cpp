// "vexo-cli receivers" and --receiver: the list in the settings file shown and changed
// (list, add, remove, use, and their refusals), every other line of the file and its
// encoding kept; and through real FTP servers, each receiver's backups in a folder of its
// own, listed for it alone, with the backups of the data folder itself listed for the
// receiver the settings described before there were several.

#include "CliRig.h"
#include "receiver/jobs/BackupHistory.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Two receivers: "Living room" the current one (its connection in the six lines), and
// "Bedroom" with a password of its own; a line that is not ours between them.
const QStringList kTwoReceivers = {"192.168.1.10",
                                   "root",
                                   "living-secret",
                                   "21",
                                   "23",
                                   "80",
                                   "kept line",
                                   "[receiver]",
                                   "name=Living room",
                                   "address=192.168.1.10",
                                   "user=root",
                                   "ftp port=21",
                                   "telnet port=23",
                                   "web port=80",
                                   "way in=ftp and telnet",
                                   "backups=receivers/Living room",
                                   "current=yes",
                                   "[receiver]",
                                   "name=Bedroom",
                                   "address=10.0.0.2",
                                   "user=admin",
                                   "password=bed-secret",
                                   "ftp port=2121",
                                   "telnet port=23",
                                   "web port=80",
                                   "way in=ftp and telnet",
                                   "backups=receivers/Bedroom"};

// The row "receivers list" prints for Living room after its marker. Each column is padded to the
// widest value of the list: "ftp 21" takes four more spaces to line up with Bedroom's "ftp 2121",
// and "user root" one more for "user admin". The rows in AddListAndAddRows and AddRemoveAndUseRows
// show the widths growing with a third receiver and shrinking once one is left.
const QString kLivingRoom =
    "Living room  192.168.1.10  ftp 21    telnet 23  web 80  user root   ftp and telnet";
// Bedroom's row in the same columns; its "ftp 2121" and "user admin" are the widest values, so
// they get no padding of their own.
const QString kBedroom =
    "Bedroom      10.0.0.2      ftp 2121  telnet 23  web 80  user admin  ftp and telnet";

// Drops empty pieces, so output ending in '\n' gives no empty last line to compare.
QStringList Lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// The settings file is read back with CRLF line ends; index 0 to 5 are the current receiver's six
// connection lines (address first), and index 6 is the first line after them.
QStringList SettingsLines(const TCliRig& rig) {
    return QString::fromUtf8(ReadBytes(rig.Folder() + "VEXO.ini")).split("\r\n");
}

} // namespace

// Runs vexo-cli as a program through TCliRig. Each slot builds its own rig and writes its own
// settings, so no state passes from one slot to the next.
class TestCliReceivers : public QObject {
    Q_OBJECT
private slots:
    // Each row is a receivers command run on kTwoReceivers: its expected exit status, its message,
    // and the list a later "receivers list" must print.
    void commands_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Standard output on success, else a part of the error.
        QTest::addColumn<QString>("message");
        // The rows "receivers list" prints after the run; the one starting with "*" is the current
        // receiver.
        QTest::addColumn<QStringList>("listAfter");

        // The rows are split over two helpers: the first for list and add, the second for remove,
        // use and general usage.
        AddListAndAddRows();
        AddRemoveAndUseRows();
    }
    // The run's status and words, then the list as it stands; a refused change writes
    // nothing, and the six lines always hold the current receiver and the line not ours stays.
    void commands() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, listAfter);
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(kTwoReceivers);
        // The bytes before the run, so that a refused command can be shown to have left the file
        // untouched.
        const QByteArray original = ReadBytes(rig.Folder() + "VEXO.ini");
        // Rows hold only what follows "receivers"; the "--user admin" row puts its option before
        // the verb.
        const TCliResult result = rig.Run(QStringList{"receivers"} + arguments);
        QCOMPARE(result.exitCode, status);
        if (status == 0) {
            QCOMPARE(result.err, QString());
            // An empty message skips comparing standard output. Otherwise %1 is filled with the
            // data folder in native form, so "%1receivers/Kitchen/" becomes that folder followed
            // by receivers/Kitchen/.
            if (!message.isEmpty())
                QCOMPARE(result.out, message.arg(QDir::toNativeSeparators(rig.Folder())));
        } else {
            // A refusal is one line on standard error, nothing on standard output, and a settings
            // file equal byte for byte to the one before.
            QVERIFY2(result.err.contains(message), qPrintable(result.err));
            QCOMPARE(result.err.count('\n'), 1);
            QCOMPARE(result.out, QString());
            QCOMPARE(ReadBytes(rig.Folder() + "VEXO.ini"), original);
        }
        // The list is checked after every row, refusals included, so a refused change that still
        // wrote something shows up here.
        const TCliResult list = rig.Run({"receivers", "list"});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(Lines(list.out), listAfter);
        const QStringList lines = SettingsLines(rig);
        // value() gives an empty string when the file has fewer than seven lines, so a short file
        // fails the comparison instead of reading past the end.
        QCOMPARE(lines.value(6), QString("kept line"));
        const QString current = listAfter.filter(QRegularExpression("^\\*")).value(0);
        QVERIFY2(current.contains("  " + lines.value(0) + "  "), qPrintable(current));
    }

    // A fresh settings file describes a receiver without an address: the first one added is
    // made current on the hint the add gives, and the empty one can go.
    void firstReceiverOfAFreshFile() {
        // No WriteSettings: the run starts from the settings the rig has of its own, whose
        // receiver is named "Receiver" and has no address.
        TCliRig rig;
        QVERIFY(rig.Ready());
        TCliResult result = rig.Run({"receivers", "add", "Box", "--host", "box.local"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // The second line of the add's output is the hint. The first receiver added is not made
        // current by itself.
        QCOMPARE(Lines(result.out).value(1),
                 QString("The current receiver, \"Receiver\", has no address: \"vexo-cli receivers "
                         "use Box\" makes the new one current."));
        QCOMPARE(rig.Run({"receivers", "use", "Box"}).exitCode, 0);
        QCOMPARE(rig.Run({"receivers", "remove", "Receiver"}).exitCode, 0);
        result = rig.Run({"receivers", "list"});
        // With one receiver left, each column is only as wide as its own value.
        QCOMPARE(
            result.out,
            QString("*  Box  box.local  ftp 21  telnet 23  web 80  user root  ftp and telnet\n"));
        // The six lines take the new current receiver's connection: its host, the user root, an
        // empty password and ports 21, 23 and 80.
        QCOMPARE(SettingsLines(rig).mid(0, 6),
                 QStringList({"box.local", "root", "", "21", "23", "80"}));
    }

    // The last receiver stays: the window always has one to show.
    void lastOneStays() {
        // Six lines and no receiver blocks make a single receiver, named after its address.
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings({"10.0.0.5", "root", "", "21", "23", "80"});
        const QByteArray original = ReadBytes(rig.Folder() + "VEXO.ini");
        const TCliResult result = rig.Run({"receivers", "remove", "10.0.0.5"});
        // Status 1, not the usage status 2. The name is valid; the removal itself is what is
        // refused.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, QString("vexo-cli: \"10.0.0.5\" is the only receiver: the last one "
                                     "cannot be removed\n"));
        QCOMPARE(ReadBytes(rig.Folder() + "VEXO.ini"), original);
    }

    void removedBackupsStay_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("its own folder") << "Bedroom"
                                        << "%1receivers/Bedroom/.";
        QTest::newRow("with the old ones of the data folder")
            << "10.0.0.5"
            << "%1receivers/10.0.0.5/ and %1 (the older ones).";
    }
    // Removing a receiver deletes none of its backups, and says where they stay.
    void removedBackupsStay() {
        QFETCH(QString, name);
        QFETCH(QString, said);
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings({"10.0.0.5", "root", "", "21", "23", "80"});
        // A second receiver is needed, since the last one cannot be removed.
        QCOMPARE(rig.Run({"receivers", "add", "Bedroom", "--host", "10.0.0.6"}).exitCode, 0);
        const QString lamedb = rig.Folder() + "receivers/" + name + "/enigma2/lamedb";
        WriteBytes(lamedb, "kept");
        // The data folder's own enigma2 backup, which must survive whichever receiver is removed.
        WriteBytes(rig.Folder() + "enigma2/lamedb", "old and kept");
        const TCliResult result = rig.Run({"receivers", "remove", name});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // Used only to make a failure message readable; the check builds its path from said.
        const QString folder = QDir::toNativeSeparators(rig.Folder());
        QVERIFY2(result.out.startsWith("Removed \"" + name + "\"; its backups stay in " +
                                       QDir::toNativeSeparators(said.arg(rig.Folder())) + "\n"),
                 qPrintable(result.out + " / " + folder));
        QCOMPARE(ReadBytes(lamedb), QByteArray("kept"));
        QCOMPARE(ReadBytes(rig.Folder() + "enigma2/lamedb"), QByteArray("old and kept"));
    }

    // A file that is not UTF-8 is written back in ISO 8859-1: its other lines, and the
    // password of the receiver that stops being the current one, survive byte for byte.
    void encodingAndOtherLinesKept() {
        // The bytes \xe4 and \xe9 on their own are not valid UTF-8, so the file cannot be read as
        // UTF-8.
        TCliRig rig;
        QVERIFY(rig.Ready());
        const QByteArray original = "10.0.0.5\r\nroot\r\np\xe4ss\r\n21\r\n23\r\n80\r\n"
                                    "not ours: \xe9t\xe9\r\n";
        WriteBytes(rig.Folder() + "VEXO.ini", original);
        for (const QStringList& arguments :
             {QStringList{"add", "D\xc3\xa9n", "--host", "10.0.0.6"}, QStringList{"use", "Dén"},
              QStringList{"use", "10.0.0.5"}}) {
            const TCliResult result = rig.Run(QStringList{"receivers"} + arguments);
            QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        }
        const QByteArray written = ReadBytes(rig.Folder() + "VEXO.ini");
        QVERIFY2(written.startsWith(original + "[receiver]\r\nname=10.0.0.5\r\n"),
                 written.constData());
        // The name is stored as the single ISO 8859-1 byte \xe9, not the two UTF-8 bytes it was
        // given in.
        QVERIFY(written.contains("\r\nname=D\xe9n\r\naddress=10.0.0.6\r\n"));
        // Switching the current receiver away and back copied no password line into any receiver
        // block.
        QVERIFY(!written.contains("password="));
    }

    // A settings file that is there but cannot be read as one is never replaced.
    void unreadableFileStays() {
#ifdef Q_OS_WIN
        QSKIP("no named pipes in the file system here");
#else
        TCliRig rig;
        QVERIFY(rig.Ready());
        // Removing the settings leaves the path free for the named pipe made below.
        rig.RemoveSettings();
        // On this platform the CLI looks for its settings under XDG_DATA_HOME/VEXO, as the rig's
        // environment gives it.
        const QString folder = rig.Environment().value("XDG_DATA_HOME") + "/VEXO";
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/VEXO.ini").constData(), 0600), 0);
        const TCliResult result = rig.Run({"receivers", "add", "B", "--host", "10.0.0.6"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("vexo-cli: cannot read ") &&
                     result.err.endsWith("VEXO.ini: nothing changed\n"),
                 qPrintable(result.err));
        // The path still exists and is still not a regular file, so the CLI wrote no new settings
        // file in its place.
        QVERIFY(QFileInfo(folder + "/VEXO.ini").isFile() == false);
        QVERIFY(QFileInfo(folder + "/VEXO.ini").exists());
#endif
    }

    // --ask-password asks on the terminal and keeps the password; without a terminal it is bad
    // usage. A later run of that receiver logs in with it.
    void askedPasswordKept() {
        if (!TCliRig::CanRunOnTerminal())
            QSKIP("no script(1) to make a terminal with");
        TPeerServer ftp(pkPyftpdlib);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings({"10.0.0.5", "root", "", "21", "23", "80"});
        // Used twice below: once without a terminal, once on one.
        const QStringList add = {"receivers",
                                 "add",
                                 "Peer",
                                 "--host",
                                 "127.0.0.1",
                                 "--ftp-port",
                                 QString::number(ftp.Port()),
                                 "--ask-password"};
        // Without a terminal, --ask-password is refused as bad usage (status 2) before any
        // password is taken.
        const TCliResult unasked = rig.Run(add);
        QCOMPARE(unasked.exitCode, 2);
        QVERIFY2(unasked.err.contains("--ask-password needs a terminal"), qPrintable(unasked.err));
        // Runs the add on a terminal and answers the prompt with the FTP server's password and a
        // newline.
        const TCliResult asked = rig.RunOnTerminalAnswering(
            add, "Password for root on 127.0.0.1: ", ftp.Password().toUtf8() + "\n");
        QVERIFY2(asked.exitCode == 0,
                 qPrintable(QString::number(asked.exitCode) + asked.out + asked.err));
        QVERIFY(asked.out.contains("Password for root on 127.0.0.1: "));
        // The prompt appears on the terminal but the typed password does not.
        QVERIFY(!asked.out.contains(ftp.Password()));
        // "peer" in lower case still finds "Peer", because names are matched without regard to
        // case.
        const TCliResult info = rig.Run({"info", "--receiver", "peer"});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY(info.out.startsWith("Name:          Peer\n"));
        QVERIFY(info.out.contains("Password:      given (from the settings file)"));
        QVERIFY(info.out.contains(
            "\nBackups:       " + QDir::toNativeSeparators(rig.Folder() + "receivers/Peer/") +
            "\n"));
        // 230 is the FTP reply for a successful login, made with the password kept by the add.
        QVERIFY(info.out.contains("\nLogin:         230"));
    }

    // Each receiver's backup lands in its own folder and restore lists only its backups;
    // --host and the port options change where the run goes, not whose backup it is.
    void backupsPerReceiver() {
        // Two FTP servers, each with a marker file of its own, so each backup shows which server
        // it came from.
        TPeerServer a(pkVsftpd);
        TPeerServer b(pkPyftpdlib);
        QVERIFY2(a.IsRunning() && b.IsRunning(), qPrintable(a.ErrorString() + b.ErrorString()));
        WriteBytes(a.Root() + "/etc/enigma2/marker-a", "A");
        WriteBytes(b.Root() + "/etc/enigma2/marker-b", "B");
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(a.Port(), 23, 80);
        QCOMPARE(rig.Run({"receivers", "add", "B", "--host", "127.0.0.1", "--ftp-port",
                          QString::number(b.Port())})
                     .exitCode,
                 0);
        // The environment is changed after the add, so only the backup runs see VEXO_PASSWORD.
        rig.Environment().insert("VEXO_PASSWORD", b.Password());
        const QString folderA = rig.Folder() + "receivers/127.0.0.1/";
        const QString folderB = rig.Folder() + "receivers/B/";
        // The first backup uses the current receiver. The second uses B, whose name is given in
        // lower case.
        for (const QStringList& arguments :
             {QStringList{"backup"}, {"backup", "--receiver", "b"}}) {
            const TCliResult result = rig.Run(arguments);
            QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        }
        QCOMPARE(ReadBytes(folderA + "enigma2/marker-a"), QByteArray("A"));
        QVERIFY(!QFile::exists(folderA + "enigma2/marker-b"));
        QCOMPARE(ReadBytes(folderB + "enigma2/marker-b"), QByteArray("B"));
        QVERIFY(!QFile::exists(folderB + "enigma2/marker-a"));
        // New backups go only into receiver folders, never into the data folder's own backups or
        // enigma2.
        QVERIFY(!QFileInfo::exists(rig.Folder() + "backups"));
        QVERIFY(!QFileInfo::exists(rig.Folder() + "enigma2"));

        // Each receiver's list has exactly two lines, its latest backup and its newest dated one,
        // so neither sees the other's.
        for (const auto& [name, folder] :
             {std::pair{QString("B"), folderB}, {"127.0.0.1", folderA}}) {
            const TCliResult list = rig.Run({"restore", "--list", "--receiver", name});
            QVERIFY2(list.exitCode == 0, qPrintable(list.err));
            QCOMPARE(Lines(list.out),
                     QStringList({"Latest backup (" + QDir::toNativeSeparators(folder) + ")",
                                  BackupHistory::Backups(folder).value(0)}));
        }

        // B's profile, A's server: the backup is B's, the saved list unchanged.
        const QByteArray settings = ReadBytes(rig.Folder() + "VEXO.ini");
        // B's receiver with a's port: the files come from a's server but land in B's folder.
        const TCliResult other = rig.Run(
            {"backup", "--receiver", "B", "--quiet", "--ftp-port", QString::number(a.Port())});
        QVERIFY2(other.exitCode == 0, qPrintable(other.err));
        QCOMPARE(ReadBytes(folderB + "enigma2/marker-a"), QByteArray("A"));
        // A port given on the command line is used for this run only and is not saved.
        QCOMPARE(ReadBytes(rig.Folder() + "VEXO.ini"), settings);
    }

    // A settings file from before there were several receivers, with its backups in the data
    // folder itself: they are its receiver's, listed with the backups made since, and no
    // other receiver's.
    void oldBackupsListedForTheirOwner() {
        TPeerServer ftp(pkVsftpd);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 23, 80);
        // The name of a dated backup folder under backups/.
        const QString old = "2020-01-02 03.04.05";
        // Fills both the data folder itself (the latest backup of the old layout) and one dated
        // backup in it.
        for (const QString& folder : {rig.Folder(), rig.Folder() + "backups/" + old + "/"}) {
            WriteBytes(folder + "enigma2/lamedb", "old lamedb");
            WriteBytes(folder + "tuxbox/satellites.xml", "old satellites");
        }
        const QString data = QDir::toNativeSeparators(rig.Folder());
        const QString own = QDir::toNativeSeparators(rig.Folder() + "receivers/127.0.0.1/");
        TCliResult list = rig.Run({"restore", "--list"});
        // Before any receiver is added, the current receiver lists the data folder's backups as
        // its own.
        QCOMPARE(Lines(list.out), QStringList({"Latest backup (" + data + ")", old}));

        QCOMPARE(rig.Run({"receivers", "add", "B", "--host", "10.0.0.6"}).exitCode, 0);
        list = rig.Run({"restore", "--list", "--receiver", "B"});
        // A receiver added later sees only its own folder, none of the old backups.
        QCOMPARE(Lines(list.out),
                 QStringList({"Latest backup (" +
                              QDir::toNativeSeparators(rig.Folder() + "receivers/B/") + ")"}));

        rig.Environment().insert("VEXO_PASSWORD", ftp.Password());
        QCOMPARE(rig.Run({"backup", "--quiet"}).exitCode, 0);
        const QString dated =
            BackupHistory::Backups(rig.Folder() + "receivers/127.0.0.1/").value(0);
        list = rig.Run({"restore", "--list", "--receiver", "127.0.0.1"});
        // The receiver's own latest backup comes first, then the data folder's, then the dated
        // backups newest first, so the new one precedes the old.
        QCOMPARE(Lines(list.out), QStringList({"Latest backup (" + own + ")",
                                               "Latest backup (" + data + ")", dated, old}));
        // The old dated backup goes back to the receiver it came from.
        const TCliResult restored = rig.Run({"restore", "--yes", "--backup", old});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        QCOMPARE(ReadBytes(ftp.Root() + "/etc/enigma2/lamedb"), QByteArray("old lamedb"));
    }

private:
    // The list as kTwoReceivers has it.
    static QStringList Before() {
        // "*  " marks the current receiver; three spaces keep the other rows in the same columns.
        return {"*  " + kLivingRoom, "   " + kBedroom};
    }

    static void AddListAndAddRows() {
        const QStringList before = Before();
        // The list verb prints exactly the rows the later list check expects.
        QTest::newRow("list") << QStringList{"list"} << 0 << before.join('\n') + '\n' << before;
        QTest::newRow("add an address")
            << QStringList{"add", "Kitchen", "--host", "192.168.1.12"} << 0
            << "Added \"Kitchen\" (192.168.1.12); its backups go to " +
                   QDir::toNativeSeparators("%1receivers/Kitchen/") + "\n"
            << QStringList{"*  " + kLivingRoom, "   " + kBedroom,
                           "   Kitchen      192.168.1.12  ftp 21    telnet 23  web 80  user root "
                           "  ftp and telnet"};
        // A --user before the verb becomes the new receiver's user. The wider ports of the new
        // receiver widen the telnet and web columns of every row.
        QTest::newRow("add a host name, ports and user")
            << QStringList{"--user",        "admin",        "add",        "Guest room",
                           "--host",        "vuduo2.local", "--ftp-port", "2100",
                           "--telnet-port", "2323",         "--web-port", "8080"}
            << 0 << QString()
            << QStringList{"*  Living room  192.168.1.10  ftp 21    telnet 23    web 80    user "
                           "root   ftp and telnet",
                           "   Bedroom      10.0.0.2      ftp 2121  telnet 23    web 80    user "
                           "admin  ftp and telnet",
                           "   Guest room   vuduo2.local  ftp 2100  telnet 2323  web 8080  user "
                           "admin  ftp and telnet"};
        // " bedroom" collides with "Bedroom": neither the leading space nor the case keeps the two
        // names apart.
        QTest::newRow("add, name taken in other case")
            << QStringList{"add", " bedroom", "--host", "10.0.0.3"} << 2
            << "vexo-cli: there is a receiver named \"Bedroom\" already\n"
            << before;
        QTest::newRow("add, no address")
            << QStringList{"add", "Kitchen"} << 2 << "(the receiver's address is needed)" << before;
        // Refused: a part over 255, three parts, a space, an underscore, a leading hyphen, a line
        // break and an empty address. The row name writes "\n" out so it stays on one line.
        for (const char* address :
             {"192.168.1.300", "10.0.0", "my box", "box_1.local", "-box.local", "bad\nname", ""})
            QTest::newRow(
                qPrintable(QString("add, address \"%1\"").arg(address).replace('\n', "\\n")))
                << QStringList{"add", "Kitchen", "--host", address} << 2
                << "is neither a dotted IPv4 address (four numbers 0 to 255) nor a host name"
                << before;
        // 0 is refused as a port, even though it is a number.
        QTest::newRow("add, no port")
            << QStringList{"add", "Kitchen", "--host", "10.0.0.3", "--ftp-port", "0"} << 2
            << "--ftp-port \"0\" is not a port number" << before;
        // A line break in a name or user would write lines of its own into the settings file.
        QTest::newRow("add, name with a line break")
            << QStringList{"add", "Attic\ncurrent=yes", "--host", "10.0.0.3"} << 2
            << "\"Attic\\ncurrent=yes\" cannot be a receiver's name" << before;
        QTest::newRow("add, user with a line break")
            << QStringList{"add", "Attic", "--host", "10.0.0.3", "--user", "root\n[receiver]"} << 2
            << "--user \"root\\n[receiver]\" cannot be a user name" << before;
        // Only one name may follow add; a second one is a usage error.
        QTest::newRow("add, two names") << QStringList{"add", "Attic", "Loft", "--host", "10.0.0.3"}
                                        << 2 << "usage: vexo-cli receivers add NAME" << before;
    }

    static void AddRemoveAndUseRows() {
        const QStringList before = Before();
        // With Living room alone, the columns shrink to its own widths.
        QTest::newRow("remove") << QStringList{"remove", "Bedroom"} << 0
                                << "Removed \"Bedroom\"; it had no backups.\n"
                                << QStringList{"*  Living room  192.168.1.10  ftp 21  telnet 23  "
                                               "web 80  user root  ftp and telnet"};
        // The current receiver can be removed; the one left becomes current, and the output says
        // so on a second line.
        QTest::newRow("remove the current one")
            << QStringList{"remove", "living room"} << 0
            << "Removed \"Living room\"; it had no backups.\n\"Bedroom\" is the current "
               "receiver now.\n"
            << QStringList{
                   "*  Bedroom  10.0.0.2  ftp 2121  telnet 23  web 80  user admin  ftp and telnet"};
        // The refusal names every receiver there is, in file order.
        QTest::newRow("remove, unknown")
            << QStringList{"remove", "Attic"} << 2
            << "vexo-cli: no receiver named \"Attic\"; the receivers: \"Living room\", "
               "\"Bedroom\"\n"
            << before;
        QTest::newRow("use") << QStringList{"use", "BEDROOM"} << 0
                             << "\"Bedroom\" (10.0.0.2) is the current receiver now.\n"
                             << QStringList{"   " + kLivingRoom, "*  " + kBedroom};
        // An unknown name for use is a usage error (2), like one for remove.
        QTest::newRow("use, unknown")
            << QStringList{"use", "Attic"} << 2 << "no receiver named \"Attic\"" << before;
        QTest::newRow("no verb") << QStringList{} << 2
                                 << "usage: vexo-cli receivers list | add NAME --host ADDRESS | "
                                    "remove NAME | use NAME"
                                 << before;
        QTest::newRow("unknown verb") << QStringList{"rename"} << 2 << "usage:" << before;
        QTest::newRow("list, more words")
            << QStringList{"list", "all"} << 2 << "usage: vexo-cli receivers list" << before;
        // A --receiver naming no receiver is refused even for list, which never uses it, so the
        // name is checked before the verb runs.
        QTest::newRow("--receiver, unknown")
            << QStringList{"list", "--receiver", "Attic"} << 2
            << "no receiver named \"Attic\"; the receivers: \"Living room\", \"Bedroom\"" << before;
    }
};

// Runs the slots with a QCoreApplication and no GUI; every row of a _data slot runs its test slot
// once.
QTEST_GUILESS_MAIN(TestCliReceivers)
#include "tst_CliReceivers.moc"
