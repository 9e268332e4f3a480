// The pieces of the dated backups without a window: whether a copy fetched in ASCII type
// holds the whole remote file, and which dated folders count as backups, in which order,
// and which of them go when more than ten are kept.

#include "receiver/jobs/BackupHistory.h"
#include "receiver/jobs/CopyCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBackupPieces : public QObject {
    Q_OBJECT
private slots:
    // Each row's copy is measured with every CR LF pair counted as one byte and must match the
    // remote size exactly. For example, "a\r\nb\r\n" is 6 bytes with two pairs, giving 4, so it is
    // whole; "a\rb\n" has no pair, stays 4 against 3, so it is not.
    void copyHoldsRemoteSize_data() {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<qint64>("remoteSize");
        QTest::addColumn<bool>("whole");
        QTest::newRow("bytes as they are") << QByteArray("a\nb\n") << qint64(4) << true;
        QTest::newRow("line ends widened") << QByteArray("a\r\nb\r\n") << qint64(4) << true;
        QTest::newRow("no line ends") << QByteArray("abc") << qint64(3) << true;
        QTest::newRow("empty") << QByteArray() << qint64(0) << true;
        QTest::newRow("short") << QByteArray("a\nb") << qint64(4) << false;
        QTest::newRow("widened and short") << QByteArray("a\r\nb") << qint64(5) << false;
        QTest::newRow("longer, not by line ends") << QByteArray("a\nbb\n") << qint64(4) << false;
        QTest::newRow("a lone CR is a byte") << QByteArray("a\rb\n") << qint64(3) << false;
        // 256 KiB chunks: the CR ends the first chunk and its LF starts the second.
        QByteArray straddling(256 * 1024 - 1, 'x');
        // The 262143 'x' bytes put the CR at the last place of the first 262144-byte chunk. The
        // 262150 bytes in all, minus two pairs, give the 262148 expected here.
        straddling += "\r\nend\r\n";
        QTest::newRow("CR LF across a chunk boundary")
            << straddling << qint64(straddling.size() - 2) << true;
    }
    void copyHoldsRemoteSize() {
        QFETCH(QByteArray, copy);
        QFETCH(qint64, remoteSize);
        QFETCH(bool, whole);
        // Every row writes the same file in the one folder that all slots share, so Truncate keeps
        // a longer earlier row from leaving bytes behind.
        const QString path = m_dir.filePath("copy");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A short write would test a different copy than the row names, so the full size is
        // checked first.
        QCOMPARE(file.write(copy), copy.size());
        file.close();
        QCOMPARE(CopyHoldsRemoteSize(path, remoteSize), whole);
    }

    void missingCopyIsNotWhole() {
        // A missing path and a folder both fail even against a remote size of 0, and the size of a
        // missing file comes back as -1.
        QVERIFY(!CopyHoldsRemoteSize(m_dir.filePath("nothing here"), 0));
        QVERIFY(!CopyHoldsRemoteSize(m_dir.path(), 0)); // a folder is no copy
        QCOMPARE(SizeWithBareLineEnds(m_dir.filePath("nothing here")), qint64(-1));
    }

    void backupNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isBackup");
        // Accepted names are the stamp alone or with " (n)" after it. Dots stand between hours,
        // minutes and seconds because Windows refuses colons in folder names.
        QTest::newRow("stamp") << "2026-12-13 08.15.02" << true;
        QTest::newRow("second within a second") << "2026-12-13 08.15.02 (2)" << true;
        QTest::newRow("pending") << "2026-12-13 08.15.02.partial" << false;
        QTest::newRow("the user's") << "my notes" << false;
        QTest::newRow("stamp with more behind") << "2026-12-13 08.15.02 old" << false;
        QTest::newRow("colons") << "2026-12-13 08:15:02" << false;
    }
    void backupNames() {
        QFETCH(QString, name);
        QFETCH(bool, isBackup);
        QCOMPARE(BackupHistory::IsBackupName(name), isBackup);
    }

    void stampName() {
        // Each field is padded to two digits: 3 December at 8:05:02 gives "03" and "08.05.02".
        const QDateTime moment(QDate(2026, 12, 3), QTime(8, 5, 2));
        QCOMPARE(BackupHistory::StampName(moment), QString("2026-12-03 08.05.02"));
    }

    // Newest first, " (10)" after " (9)"; folders of other names are not listed.
    void backupsNewestFirst() {
        const QString program = m_dir.path() + QDir::separator();
        const QStringList names{"2026-12-13 08.15.02",        "2026-12-13 08.15.02 (2)",
                                "2026-12-13 08.15.02 (10)",   "2026-12-13 08.15.03",
                                "2025-01-01 00.00.00",        "my notes",
                                "2026-12-13 09.00.00.partial"};
        for (const QString& name : names)
            QVERIFY(QDir().mkpath(BackupHistory::HistoryFolder(program) + name));
        // The order goes by the number in " (n)", not by plain text, which would put " (10)"
        // before " (2)". The ".partial" folder and "my notes" are absent.
        QCOMPARE(
            BackupHistory::Backups(program),
            (QStringList{"2026-12-13 08.15.03", "2026-12-13 08.15.02 (10)",
                         "2026-12-13 08.15.02 (2)", "2026-12-13 08.15.02", "2025-01-01 00.00.00"}));
    }

    void beyondKept_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("beyond");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("ten") << 10 << 0;
        QTest::newRow("eleven") << 11 << 1;
        // Ten are kept, so 25 backups leave 15 to go.
        QTest::newRow("twenty-five") << 25 << 15;
    }
    void beyondKept() {
        QFETCH(int, count);
        QFETCH(int, beyond);
        QStringList newestFirst;
        // The names run "25" down to "1", newest first, so mid(10) is the oldest fifteen, "15" to
        // "1".
        for (int i = count; i > 0; --i)
            newestFirst << QString::number(i);
        const QStringList gone = BackupHistory::BeyondKept(newestFirst);
        QCOMPARE(gone.size(), beyond);
        // What goes must be exactly the tail after the ten newest, in the same order.
        QCOMPARE(gone, newestFirst.mid(10));
    }

private:
    // One temporary folder serves every slot and every row, and it is removed with the test
    // object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestBackupPieces)
#include "tst_BackupPieces.moc"
