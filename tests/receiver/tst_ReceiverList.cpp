// The list of receivers in the settings file: an old file of six lines opens as a list of one,
// the sections come back as they were written, a file changed by hand or by an older VEXO
// loses nothing, and names and backup folders stay apart.

#include "receiver/ReceiverList.h"
#include "receiver/jobs/ReceiverBackups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kOldFile{"192.168.1.10", "root", "secret", "21", "23", "80", "seventh", ""};

QStringList TwoReceivers() {
    TReceiverList list = TReceiverList::FromLines(kOldFile);
    TReceiverProfile bedroom;
    bedroom.name = "Bedroom";
    bedroom.connection.address = "192.168.1.11";
    bedroom.connection.ftpPort = 2121;
    list.SetCurrent(list.Add(bedroom));
    return list.IntoLines(kOldFile);
}

void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestReceiverList : public QObject {
    Q_OBJECT
private slots:
    void oldFileOpensAsListOfOne() {
        const TReceiverList list = TReceiverList::FromLines(kOldFile);
        QCOMPARE(list.Profiles().size(), 1);
        const TReceiverProfile& only = list.Current();
        QCOMPARE(only.name, QString("192.168.1.10"));
        QCOMPARE(only.connection.password, QString("secret"));
        QCOMPARE(only.backupFolder, QString("receivers/192.168.1.10"));
        QVERIFY(only.holdsOldBackups);
        // Written back: the six lines and the lines after them as they were, then its section.
        const QStringList lines = list.IntoLines(kOldFile);
        QCOMPARE(lines.mid(0, kOldFile.size()), kOldFile);
        QCOMPARE(lines.value(kOldFile.size()), QString("[receiver]"));
        QVERIFY(!lines.mid(kOldFile.size()).join('\n').contains("secret"));
        QCOMPARE(TReceiverList::FromLines(lines).IntoLines(lines), lines);
    }

    void sectionsComeBackAsWritten() {
        const QStringList lines = TwoReceivers();
        // The six lines are the current receiver's.
        QCOMPARE(lines.mid(0, 6), QStringList({"192.168.1.11", "root", "", "2121", "23", "80"}));
        QCOMPARE(lines.value(6), QString("seventh"));
        const TReceiverList read = TReceiverList::FromLines(lines);
        QCOMPARE(read.Profiles().size(), 2);
        QCOMPARE(read.CurrentIndex(), 1);
        QCOMPARE(read.Current().name, QString("Bedroom"));
        QCOMPARE(read.Current().backupFolder, QString("receivers/Bedroom"));
        QVERIFY(!read.Current().holdsOldBackups);
        // The receiver that is not current keeps its password in its section (no keyring).
        QCOMPARE(read.Profiles()[0].connection.password, QString("secret"));
        QCOMPARE(read.IntoLines(lines), lines);
    }

    // An older VEXO (or a person) changed the six lines: they hold for the current receiver.
    // Lines of a section that are not understood are kept; folders outside the data folder or
    // shared with another receiver, and doubled names, are mended.
    void fileChangedByHandLosesNothing() {
        QStringList lines = TwoReceivers();
        lines[0] = "10.0.0.5";
        lines.insert(lines.indexOf("name=Bedroom") + 1, "colour=blue");
        lines.replaceInStrings("backups=receivers/Bedroom", "backups=../../etc");
        lines.replaceInStrings("name=192.168.1.10", "name=bedroom");
        const TReceiverList read = TReceiverList::FromLines(lines);
        QCOMPARE(read.Current().connection.address, QString("10.0.0.5"));
        QCOMPARE(read.Current().otherLines, QStringList{"colour=blue"});
        QCOMPARE(read.Profiles()[0].name, QString("bedroom"));
        QCOMPARE(read.Profiles()[1].name, QString("Bedroom (2)"));
        QCOMPARE(read.Profiles()[1].backupFolder, QString("receivers/Bedroom (2)"));
        QVERIFY(read.IntoLines(lines).contains("colour=blue"));
    }

    void listChanges() {
        TReceiverList list = TReceiverList::FromLines(kOldFile);
        const int copy = list.Duplicate(0);
        QCOMPARE(list.Profiles()[copy].name, QString("192.168.1.10 (2)"));
        QCOMPARE(list.Profiles()[copy].backupFolder, QString("receivers/192.168.1.10 (2)"));
        QVERIFY(!list.Profiles()[copy].holdsOldBackups);
        QCOMPARE(list.Profiles()[copy].connection, list.Profiles()[0].connection);
        QVERIFY(!list.Rename(copy, "192.168.1.10"));
        QVERIFY(!list.Rename(copy, "  "));
        QVERIFY(list.Rename(copy, "Spare box"));
        QCOMPARE(list.IndexOf("spare BOX"), copy);
        QCOMPARE(list.Profiles()[copy].backupFolder, QString("receivers/192.168.1.10 (2)"));
        list.SetCurrent(copy);
        QVERIFY(list.Remove(0));
        QCOMPARE(list.Current().name, QString("Spare box"));
        QVERIFY(!list.Remove(0)); // the last one stays
        QCOMPARE(list.Profiles().size(), 1);
    }

    void folderNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "Living room"
                               << "Living room";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        QTest::newRow("windows refuses") << "x<>:\"|?*y"
                                         << "x_______y";
        QTest::newRow("control") << QString("a\tb") << "a_b";
        QTest::newRow("trailing dots") << "box. . "
                                       << "box";
        QTest::newRow("dots only") << ".."
                                   << "receiver";
        QTest::newRow("empty") << ""
                               << "receiver";
        QTest::newRow("device") << "con"
                                << "con_";
        QTest::newRow("device with extension") << "NUL.txt"
                                               << "NUL_.txt";
        QTest::newRow("not a device") << "console"
                                      << "console";
        QTest::newRow("umlaut") << "Küche"
                                << "Küche";
    }
    void folderNames() {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(ReceiverFolders::FolderName(name), folder);
    }

    // The receiver that owned the data folder's backups lists them after its own; its own
    // latest comes first once it holds files. Another receiver sees only its own.
    void oldBackupsBelongToTheOldReceiver() {
        QTemporaryDir data;
        const QString root = data.path() + QDir::separator();
        Touch(root + "enigma2/settings");
        Touch(root + "backups/2026-01-01 10.00.00/enigma2/settings");
        const TReceiverList list = TReceiverList::FromLines(TwoReceivers());
        const TReceiverProfile& old = list.Profiles()[0];
        const TReceiverProfile& bedroom = list.Profiles()[1];
        QList<TBackupChoice> choices = ReceiverBackups::Choices(root, old);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[0].folder, root);
        QCOMPARE(choices[1].label, QString("2026-01-01 10.00.00"));
        QCOMPARE(ReceiverBackups::Choices(root, bedroom).size(), 1);
        QCOMPARE(ReceiverBackups::LatestFolder(root, bedroom),
                 ReceiverBackups::Folder(root, bedroom));

        Touch(ReceiverBackups::Folder(root, old) + "enigma2/settings");
        choices = ReceiverBackups::Choices(root, old);
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0].folder, ReceiverBackups::Folder(root, old));
        QCOMPARE(choices[1].folder, root);
    }
};

QTEST_GUILESS_MAIN(TestReceiverList)
#include "tst_ReceiverList.moc"
