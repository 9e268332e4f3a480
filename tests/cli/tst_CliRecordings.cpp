// "vexo-cli recordings" against pyftpdlib and vsftpd serving the fake receiver tree (whose
// /media/hdd/movie holds recordings with side files and names with umlauts): ls lists the
// sets; get brings them byte-exact with their side files; a get broken off half way (the
// server stopped, or Ctrl-C) leaves the recording only as NAME.part and is continued byte-exact
// with --continue or started again without it; put and rm; the disk check of an upload over
// the telnet peer; names that are not there; and the statuses of what moved only in part.

#include "CliRig.h"
#include "support/FtpServerRows.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QtTest>

namespace {

const QString kMovie = "/media/hdd/movie/";

// The fake tree's recordings in the order ls gives them, with their titles and side files.
struct TTreeSet {
    QString name;
    QString title;
    QStringList members;
};
const QList<TTreeSet> kTreeSets = {
    {"20231213 2015 - Das Erste HD - Tagesschau.ts",
     "Tagesschau",
     {"20231213 2015 - Das Erste HD - Tagesschau.ts",
      "20231213 2015 - Das Erste HD - Tagesschau.eit",
      "20231213 2015 - Das Erste HD - Tagesschau.ts.ap",
      "20231213 2015 - Das Erste HD - Tagesschau.ts.meta"}},
    {"Börse vor acht.ts",
     "Börse vor acht",
     {"Börse vor acht.ts", "Börse vor acht.eit", "Börse vor acht.ts.ap", "Börse vor acht.ts.meta"}},
    {"empty.ts", "", {"empty.ts"}},
    {"latest.ts", "", {"latest.ts"}},
    {"news.ts", "News", {"news.ts", "news.eit", "news.ts.ap", "news.ts.meta"}},
    {"Ö3 Märchen.ts",
     "Ö3 Märchen",
     {"Ö3 Märchen.ts", "Ö3 Märchen.eit", "Ö3 Märchen.ts.ap", "Ö3 Märchen.ts.meta"}},
};

// Bytes that show where a piece came from: a shifted or repeated piece never matches.
QByteArray Pattern(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

QStringList Entries(const QString& folder) {
    // System: a link left dangling is listed too.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

quint16 RefusingPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

class TestCliRecordings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_rig = std::make_unique<TCliRig>();
        QVERIFY(m_rig->Ready());
        m_local = std::make_unique<QTemporaryDir>();
        QVERIFY(m_local->isValid());
    }
    void cleanup() {
        m_rig.reset();
        m_ftp.reset();
    }

    // One tab-separated line a set (name, title, bytes of all its members, ISO date) when
    // not on a terminal; a header and aligned columns on one.
    void ls_data() { AddFtpServerRows(); }
    void ls() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        const TCliResult result = m_rig->Run({"recordings", "ls"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kTreeSets.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split('\t');
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[0], kTreeSets[i].name);
            QCOMPARE(fields[1], kTreeSets[i].title);
            qint64 bytes = 0;
            for (const QString& member : kTreeSets[i].members)
                bytes += QFileInfo(m_ftp->Root() + kMovie + member).size();
            if (kTreeSets[i].name != "latest.ts") // a link: listed as the link itself
                QCOMPARE(fields[2].toLongLong(), bytes);
            QVERIFY2(QDateTime::fromString(fields[3], Qt::ISODate).isValid(),
                     qPrintable(fields[3]));
        }
        const TCliResult usb = m_rig->Run({"recordings", "ls", "--device", "usb"});
        QCOMPARE(usb.out.section('\t', 0, 1),
                 "20231215 2015 - ORF2 - Schöne Grüße aus Köln.ts\tSchöne Grüße aus Köln");

        if (!TCliRig::CanRunOnTerminal())
            return;
        const TCliResult shown = m_rig->RunOnTerminal({"recordings", "ls"});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.out.startsWith("DATE  " + QString(12, ' ') + "  SIZE  NAME "),
                 qPrintable(shown.out));
        QVERIFY2(
            shown.out.contains(QRegularExpression(
                R"(\n\d{4}-\d\d-\d\d \d\d:\d\d  2\.0 KB  Börse vor acht\.ts +Börse vor acht\r\n)")),
            qPrintable(shown.out));
    }

    // Whole sets, byte-exact, one line each on standard output; the names with umlauts too.
    void get_data() { AddFtpServerRows(); }
    void get() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        const QStringList names{"news.ts", "Börse vor acht.ts", "Ö3 Märchen.ts"};
        const TCliResult result =
            m_rig->Run(QStringList{"recordings", "get", "--to", m_local->path()} + names);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        QStringList expectedOut, expectedFiles;
        for (const TTreeSet& set : kTreeSets) {
            if (!names.contains(set.name))
                continue;
            expectedFiles << set.members;
            for (const QString& member : set.members)
                QCOMPARE(ReadBytes(m_local->filePath(member)),
                         ReadBytes(m_ftp->Root() + kMovie + member));
        }
        for (const QString& name : names)
            expectedOut << QDir::toNativeSeparators(m_local->filePath(name));
        QCOMPARE(result.out.split('\n', Qt::SkipEmptyParts), expectedOut);
        expectedFiles.sort();
        QCOMPARE(Entries(m_local->path()), expectedFiles);
    }

    void brokenGetContinues_data() {
        QTest::addColumn<bool>("interrupt");
        QTest::addColumn<bool>("continued");
        QTest::newRow("server stopped, --continue") << false << true;
        QTest::newRow("server stopped, started again") << false << false;
        QTest::newRow("Ctrl-C, --continue") << true << true;
        QTest::newRow("Ctrl-C, started again") << true << false;
    }
    // A download broken off while the recording comes: its bytes are only in NAME.part (the
    // side files came first, whole); the next get continues from the part (REST) with
    // --continue, or without it starts again, saying so; both end byte-exact.
    void brokenGetContinues() {
        QFETCH(bool, interrupt);
        QFETCH(bool, continued);
        if (interrupt && !TCliRig::CanInterrupt())
            QSKIP("Ctrl-C is a POSIX signal here");
        TPeerOptions slowly;
        slowly.ThrottleBytesPerSecond = 256 * 1024;
        TPeerServer slow(pkPyftpdlib, slowly);
        QVERIFY2(slow.IsRunning(), qPrintable(slow.ErrorString()));
        const QByteArray payload = Pattern(4 << 20);
        WriteBigSet(slow.Root(), payload);
        m_rig->WriteSettings(slow.Port(), RefusingPort(), 80);
        const QString part = m_local->filePath("big.ts.part");
        const TCliResult broken = m_rig->RunActing(
            {"recordings", "get", "big.ts", "--to", m_local->path()},
            [&] { return QFileInfo(part).size() > 0; },
            [&](qint64 pid) {
                if (interrupt)
                    TCliRig::Interrupt(pid);
                else
                    slow.Stop();
            });
        QCOMPARE(broken.exitCode, interrupt ? 130 : 4);
        QCOMPARE(broken.out, QString());
        QCOMPARE(Entries(m_local->path()), (QStringList{"big.eit", "big.ts.meta", "big.ts.part"}));
        const QByteArray kept = ReadBytes(part);
        QVERIFY(kept.size() > 0 && kept.size() < payload.size());
        QCOMPARE(kept, payload.left(kept.size()));
        QCOMPARE(ReadBytes(m_local->filePath("big.ts.meta")), QByteArray("1:0:19:6DCA\nBig\n"));

        TPeerOptions same;
        same.Root = slow.Root();
        TPeerServer ftp(pkPyftpdlib, same);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        m_rig->WriteSettings(ftp.Port(), RefusingPort(), 80);
        QStringList arguments{"recordings", "get", "big.ts", "--to", m_local->path()};
        if (continued)
            arguments << "--continue";
        const TCliResult again = m_rig->Run(arguments);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(ReadBytes(m_local->filePath("big.ts")), payload);
        QCOMPARE(Entries(m_local->path()), (QStringList{"big.eit", "big.ts", "big.ts.meta"}));
        // "REST 1" and "REST 0" ask whether the server can resume at all.
        const QStringList rests = ftp.FtpCommands().filter(QRegularExpression("^REST (?!0$|1$)"));
        QCOMPARE(rests,
                 continued ? QStringList{QString("REST %1").arg(kept.size())} : QStringList());
        QCOMPARE(again.err, continued ? QString()
                                      : QString("vexo-cli: big.ts was partly downloaded. Continue "
                                                "where it stopped? No: started again (no terminal "
                                                "to ask on; --continue continues it)\n"));
    }

    // A set goes up with its side files, byte-exact; one that is there is replaced only with
    // --yes (without a terminal and without it: status 1, said, nothing sent).
    void put_data() { AddFtpServerRows(); }
    void put() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        const QStringList members{"Grüße.ts", "Grüße.eit", "Grüße.ts.meta"};
        for (const QString& name : members)
            WriteBytes(m_local->filePath(name), Pattern(3000 + int(name.size())));
        WriteBytes(m_local->filePath("other.ts"), "not part of the set");
        const QString file = m_local->filePath("Grüße.ts");
        const TCliResult result = m_rig->Run({"recordings", "put", file, "--device", "usb"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.out, QString("/media/usb/movie/Grüße.ts\n"));
        for (const QString& name : members)
            QCOMPARE(ReadBytes(m_ftp->Root() + "/media/usb/movie/" + name),
                     ReadBytes(m_local->filePath(name)));
        QVERIFY(!QFile::exists(m_ftp->Root() + "/media/usb/movie/other.ts"));

        const int stores = m_ftp->FtpCommandCount("STOR");
        const TCliResult kept = m_rig->Run({"recordings", "put", file, "--device", "usb"});
        QCOMPARE(kept.exitCode, 1);
        QVERIFY2(kept.err.endsWith("vexo-cli: not uploaded, as it would replace what is there: "
                                   "Grüße.ts (no terminal to ask on; --yes replaces)\n"),
                 qPrintable(kept.err));
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), stores);
        const TCliResult replaced =
            m_rig->Run({"recordings", "put", file, "--device", "usb", "--yes"});
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), stores + 3);
    }

    // Ctrl-C in the middle of an upload leaves the receiver's part; --continue appends the
    // rest (APPE), byte-exact. The recording is larger than what the loopback's socket buffers
    // take in, so the upload is still sending when Ctrl-C comes.
    void interruptedPutContinues() {
        if (!TCliRig::CanInterrupt())
            QSKIP("Ctrl-C is a POSIX signal here");
        TPeerOptions slowly;
        slowly.ThrottleBytesPerSecond = 256 * 1024;
        TPeerServer slow(pkPyftpdlib, slowly);
        QVERIFY2(slow.IsRunning(), qPrintable(slow.ErrorString()));
        m_rig->WriteSettings(slow.Port(), RefusingPort(), 80);
        const QByteArray payload = Pattern(24 << 20);
        WriteBytes(m_local->filePath("up.ts"), payload);
        const QString remote = slow.Root() + kMovie + "up.ts";
        const TCliResult broken =
            m_rig->RunInterrupted({"recordings", "put", m_local->filePath("up.ts")},
                                  [&] { return QFileInfo(remote).size() > 0; });
        QCOMPARE(broken.exitCode, 130);
        const QByteArray part = ReadBytes(remote);
        QVERIFY(part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));

        TPeerOptions same;
        same.Root = slow.Root();
        TPeerServer ftp(pkPyftpdlib, same);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        m_rig->WriteSettings(ftp.Port(), RefusingPort(), 80);
        const TCliResult again =
            m_rig->Run({"recordings", "put", m_local->filePath("up.ts"), "--continue"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(ReadBytes(remote), payload);
        QCOMPARE(ftp.FtpCommandCount("APPE"), part.isEmpty() ? 0 : 1);
        QCOMPARE(ftp.FtpCommandCount("STOR"), part.isEmpty() ? 1 : 0);
    }

    void rm_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("typed"); // on a terminal; empty: none
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("--yes") << QStringList{"--yes"} << QByteArray() << true << 0
                               << "/media/hdd/movie/news.ts\n/media/hdd/movie/Ö3 Märchen.ts\n";
        QTest::newRow("no terminal") << QStringList{} << QByteArray() << false << 1
                                     << "vexo-cli: nothing deleted: no terminal to ask on; --yes "
                                        "deletes without asking\n";
        QTest::newRow("terminal, yes") << QStringList{} << QByteArray("y\n") << true << 0
                                       << "/media/hdd/movie/Ö3 Märchen.ts\r\n";
        QTest::newRow("terminal, no")
            << QStringList{} << QByteArray("n\n") << false << 0 << "Nothing deleted.\r\n";
    }
    // Whole sets go, the others stay; without an answer nothing goes.
    void rm() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, typed);
        QFETCH(bool, deleted);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        if (!typed.isEmpty() && !TCliRig::CanRunOnTerminal())
            QSKIP("no script(1) to make a terminal with");
        Start(pkVsftpd);
        const QStringList before = Entries(m_ftp->Root() + kMovie);
        QStringList after = before;
        for (const TTreeSet& set : kTreeSets) {
            if (set.name == "news.ts" || set.name == "Ö3 Märchen.ts")
                after.removeIf([&](const QString& name) { return set.members.contains(name); });
        }
        const QStringList arguments =
            QStringList{"recordings", "rm", "news.ts", "Ö3 Märchen.ts"} + options;
        const TCliResult result =
            typed.isEmpty() ? m_rig->Run(arguments) : m_rig->RunOnTerminal(arguments, typed);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.endsWith(said) || result.err.endsWith(said),
                 qPrintable(result.out + result.err));
        // latest.ts links to news.ts and dangles once that is gone; a test under Wine does not
        // see a dangling link, so the link is left out of the comparison.
        const auto withoutLink = [](QStringList names) {
            names.removeAll(QStringLiteral("latest.ts"));
            return names;
        };
        QCOMPARE(withoutLink(Entries(m_ftp->Root() + kMovie)),
                 withoutLink(deleted ? after : before));
    }

    void unknownName_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("get") << QStringList{"get", "news.ts", "gone.ts"}
                             << "vexo-cli: no recording \"gone.ts\" in /media/hdd/movie "
                                "(\"vexo-cli recordings ls\" lists them)\n";
        QTest::newRow("rm") << QStringList{"rm", "gone.ts", "--yes"}
                            << "vexo-cli: no recording \"gone.ts\" in /media/hdd/movie "
                               "(\"vexo-cli recordings ls\" lists them)\n";
        QTest::newRow("a side file") << QStringList{"rm", "news.ts.meta", "--yes"}
                                     << "vexo-cli: \"news.ts.meta\" is a side file of \"news.ts\": "
                                        "name the recording, its side files go with it\n";
        QTest::newRow("put") << QStringList{"put", "/nonexistent/x.ts"}
                             << "vexo-cli: " + QDir::toNativeSeparators("/nonexistent/x.ts") +
                                    " is no file\n";
    }
    // Status 2 and one line; nothing moves, not even the names that are there.
    void unknownName() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Start(pkPyftpdlib);
        const TCliResult result = m_rig->Run(QStringList{"recordings"} + arguments);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, message);
        QCOMPARE(result.out, QString());
        QCOMPARE(Entries(m_local->path()), QStringList());
        QCOMPARE(m_ftp->FtpCommandCount("RETR") + m_ftp->FtpCommandCount("DELE") +
                     m_ftp->FtpCommandCount("STOR"),
                 0);
    }

    // Some sets moved and others not: status 5, and the line says which.
    void partly_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("a set that is here already")
            << "Börse vor acht.ts"
            << "vexo-cli: not downloaded, as it would replace what is there: Börse vor acht.ts "
               "(no terminal to ask on; --yes replaces)\n";
        QTest::newRow("a set that cannot be fetched")
            << "dangling.ts"
            << "; downloaded: news.ts; not downloaded: dangling.ts, Ö3 Märchen.ts\n";
    }
    void partly() {
        QFETCH(QString, second);
        QFETCH(QString, message);
#ifdef Q_OS_WIN
        if (second == "dangling.ts")
            QSKIP("QFile::link makes a shell shortcut here, which the server sends as a file");
#endif
        Start(pkVsftpd);
        WriteBytes(m_local->filePath("Börse vor acht.ts"), "a local recording");
        QVERIFY(QFile::link("/nonexistent/target", m_ftp->Root() + kMovie + "dangling.ts"));
        const TCliResult result = m_rig->Run(
            {"recordings", "get", "news.ts", second, "Ö3 Märchen.ts", "--to", m_local->path()});
        QCOMPARE(result.exitCode, 5);
        QVERIFY2(result.err.endsWith(message), qPrintable(result.err));
        QVERIFY(
            result.out.startsWith(QDir::toNativeSeparators(m_local->filePath("news.ts")) + "\n"));
        QCOMPARE(ReadBytes(m_local->filePath("news.ts")),
                 ReadBytes(m_ftp->Root() + kMovie + "news.ts"));
        QCOMPARE(ReadBytes(m_local->filePath("Börse vor acht.ts")),
                 QByteArray("a local recording"));
    }

    void diskCheck_data() {
        QTest::addColumn<bool>("telnet");
        QTest::addColumn<QByteArray>("mounted"); // the telnet peer's mount points; empty: both
        QTest::addColumn<int>("exitCode");
        QTest::newRow("disk mounted") << true << QByteArray() << 0;
        QTest::newRow("no disk at /media/usb") << true << QByteArray("/media/hdd\n") << 1;
        QTest::newRow("no telnet: no check") << false << QByteArray("/media/hdd\n") << 0;
    }
    // As the window: no disk mounted, no upload; a receiver without telnet gets the upload
    // without the check.
    void diskCheck() {
        QFETCH(bool, telnet);
        QFETCH(QByteArray, mounted);
        QFETCH(int, exitCode);
        Start(pkPyftpdlib);
        TPeerOptions options;
        options.Root = m_ftp->Root();
        TPeerServer shell(pkTelnet, options);
        QVERIFY2(shell.IsRunning(), qPrintable(shell.ErrorString()));
        if (!mounted.isEmpty())
            WriteBytes(shell.StateDir() + "/mounted", mounted);
        m_rig->WriteSettings(m_ftp->Port(), telnet ? shell.Port() : RefusingPort(), 80);
        WriteBytes(m_local->filePath("stick.ts"), Pattern(5000));
        const TCliResult result =
            m_rig->Run({"recordings", "put", m_local->filePath("stick.ts"), "--device", "usb"});
        QCOMPARE(result.exitCode, exitCode);
        const QString remote = m_ftp->Root() + "/media/usb/movie/stick.ts";
        QCOMPARE(QFile::exists(remote), exitCode == 0);
        if (exitCode == 0) {
            QCOMPARE(ReadBytes(remote), Pattern(5000));
        } else {
            QCOMPARE(result.err, QString("vexo-cli: nothing uploaded: no disk is mounted at "
                                         "/media/usb, and nothing is written to the receiver's "
                                         "internal memory\n"));
            QCOMPARE(m_ftp->FtpCommandCount("USER"), 0);
        }
        QCOMPARE(shell.LoginLog().size(), telnet ? 1 : 0);
    }

private:
    // A recording of `payload` with two side files in the tree's /media/hdd/movie.
    static void WriteBigSet(const QString& root, const QByteArray& payload) {
        WriteBytes(root + kMovie + "big.ts", payload);
        WriteBytes(root + kMovie + "big.ts.meta", "1:0:19:6DCA\nBig\n");
        WriteBytes(root + kMovie + "big.eit", "EIT Big\n");
    }
    void Start(TPeerKind kind) {
        m_ftp = std::make_unique<TPeerServer>(kind);
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
        m_rig->WriteSettings(m_ftp->Port(), RefusingPort(), 80);
    }

    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TCliRig> m_rig;
    std::unique_ptr<QTemporaryDir> m_local; // a fresh local folder for every test
};

QTEST_GUILESS_MAIN(TestCliRecordings)
#include "tst_CliRecordings.moc"
