// The Media Files Management panel end to end against pyftpdlib and vsftpd (the latter as
// receivers run it, announcing no UTF8) serving a fake receiver tree: the device choice and
// remote list, downloads and uploads of several files in list order, the deletions, the
// missing-choice messages, and what a failed download leaves behind. (What the recordings job
// decides on its own, such as the names it refuses to write, is tested without a window in
// tests/receiver/tst_RecordingsJob.cpp.)

#include "FeatureRig.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/common/RecordingRows.h"
#include "features/media/MediaPanel.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

const QString kMovie = QStringLiteral("/media/hdd/movie");
const QString kBoerse = QString::fromUtf8("Börse vor acht.ts");
const QString kTagesschau = QStringLiteral("20231213 2015 - Das Erste HD - Tagesschau.ts");
// The rows of the receiver tree's recording folder, sorted: four recordings with their side
// files, an empty one and a link.
const QStringList kRows{kTagesschau, kBoerse,   "empty.ts",
                        "latest.ts", "news.ts", QString::fromUtf8("Ö3 Märchen.ts")};

// A recording's files as the test tree makes them, the recording last as they are written.
QStringList SetMembers(const QString& recording) {
    const QString base = recording.chopped(3);
    return {base + ".eit", recording + ".ap", recording + ".meta", recording};
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

} // namespace

class TestMediaPanel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    void deviceChoiceListsTheRecordings_data() { AddFtpServerRows(); }
    void deviceChoiceListsTheRecordings() {
        Start();
        m_rig->ChooseDevice(1);
        QCOMPARE(Lines(Box("ListBox4")), QStringList{kMovie});
        const QStringList listed = Lines(Rows("ListBox5"));
        QCOMPARE(Sorted(listed), kRows); // each recording one row; no "archive"
        QVERIFY(listed.contains(kBoerse) && listed.contains(kTagesschau));
        // Each recording under the title of its .meta file; a file without one by its name.
        const QStringList shown = ColumnTexts(Rows("ListBox5"), FileColumns::kName);
        QCOMPARE(shown.at(listed.indexOf(kTagesschau)), QStringLiteral("Tagesschau"));
        QCOMPARE(shown.at(listed.indexOf(kBoerse)), QString::fromUtf8("Börse vor acht"));
        QCOMPARE(shown.at(listed.indexOf("empty.ts")), QStringLiteral("empty.ts"));
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        SaveScreenshot(QStringLiteral("media-panel-%1").arg(QTest::currentDataTag()));

        // Typed text is no device: both boxes empty.
        QTest::keyClicks(m_rig->Control<QComboBox>("ComboBox1")->lineEdit(), "x");
        QVERIFY(Lines(Rows("ListBox5")).isEmpty());
        m_rig->ChooseDevice(1);
        QCOMPARE(Sorted(Lines(Rows("ListBox5"))), kRows);

        // Back to the prompt: both boxes empty, and the transfers ask for a device.
        m_rig->ChooseDevice(0);
        QVERIFY(Lines(Box("ListBox4")).isEmpty());
        QVERIFY(Lines(Rows("ListBox5")).isEmpty());
        Panel().OnUploadClicked();
        Panel().OnDownloadClicked();
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information),
                 QStringList(2, "Select PVR Device from the drop down box"));
    }

    // A device whose folder is missing gets it made; the device is entered at the next
    // choice. The USB stick is the third item.
    void deviceChoiceMakesAMissingFolder_data() { AddFtpServerRows(); }
    void deviceChoiceMakesAMissingFolder() {
        Start();
        QCOMPARE(m_rig->Control<QComboBox>("ComboBox1")->itemText(2), QString("USB Stick"));
        const QString usb = m_rig->RemoteFile("/media/usb/movie");
        QVERIFY(QDir(usb).removeRecursively()); // a stick never recorded to
        QVERIFY(!QFileInfo(usb).exists());
        m_rig->ChooseDevice(2);
        QVERIFY(QFileInfo(usb).isDir());
        QVERIFY(Lines(Box("ListBox4")).isEmpty()); // not entered yet
        WriteBytes(usb + "/stick.ts", "on the stick");
        m_rig->ChooseDevice(2);
        QCOMPARE(Lines(Box("ListBox4")), QStringList{"/media/usb/movie"});
        QCOMPARE(Lines(Rows("ListBox5")), QStringList{"stick.ts"});
        QVERIFY(m_rig->app.dialogs.Records().isEmpty());
    }

    // A folder that can be neither entered nor made (a file holds the device's place): the
    // error is shown, and the browsing session is back with the keep-alive.
    void deviceFolderThatCannotBeMade() {
        Start(pkPyftpdlib);
        QVERIFY(QDir(m_rig->RemoteFile("/media/usb")).removeRecursively());
        WriteBytes(m_rig->RemoteFile("/media/usb"), "not a folder");
        m_rig->ChooseDevice(2);
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error).size(), 1);
        QVERIFY(Lines(Box("ListBox4")).isEmpty());
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // Two selected files come down byte-exact in the list's order; an existing local copy is
    // replaced; the bar is back at 0 and the text keeps 100 %.
    void downloadTwoFilesInListOrder_data() { AddFtpServerRows(); }
    void downloadTwoFilesInListOrder() {
        Start();
        m_rig->ChooseDevice(1);
        WriteBytes(m_rig->LocalFile(kBoerse), "an old copy");
        m_rig->app.dialogs.QueueEachAnswer(TEachAnswer::Yes);
        SelectLines(Rows("ListBox5"), {kTagesschau, kBoerse});
        const QStringList order = SelectedInOrder(Rows("ListBox5"));
        // While the data move (the bar moves): the media transfer session is left alone by the
        // keep-alive, the panel is locked.
        QList<TKeepAliveMode> modes;
        QList<bool> locked;
        const QMetaObject::Connection watch = connect(
            m_rig->Control<QProgressBar>("ProgressBar2"), &QProgressBar::valueChanged, this, [&] {
                modes << m_rig->Form().KeepAliveMode();
                locked << !(Rows("ListBox5")->isEnabled() || Rows("FileListBox1")->isEnabled() ||
                            m_rig->Control<QWidget>("Button4")->isEnabled());
            });
        m_rig->Control<QPushButton>("Button11")->click();
        disconnect(watch);
        QVERIFY(!modes.isEmpty());
        QCOMPARE(modes, QList<TKeepAliveMode>(modes.size(), TKeepAliveMode::kamMediaTransferBusy));
        QCOMPARE(locked, QList<bool>(locked.size(), true));

        const QString prefix = Panel().LocalFiles().FolderPrefix();
        QStringList expected;
        for (const QString& recording : order) {
            for (const QString& name : SetMembers(recording)) {
                expected << prefix + name + " download complete";
                QCOMPARE(ReadBytes(m_rig->LocalFile(name)),
                         ReadBytes(m_rig->RemoteFile(kMovie + "/" + name)));
            }
        }
        QCOMPARE(m_rig->Log().mid(1), expected);
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Each),
                 QStringList{kBoerse + " already exists. Do you want to replace it?"});
        QCOMPARE(Sorted(Lines(Rows("FileListBox1"))), Sorted(order));
        QCOMPARE(m_rig->Control<QProgressBar>("ProgressBar2")->value(), 0);
        QCOMPARE(m_rig->Control<QLabel>("Label16")->text(), QString("100%"));
        ExpectIdleAndUnlocked();
    }

    // Two selected local files go up byte-exact in list order, each followed by a fresh
    // remote list that shows it.
    void uploadTwoFilesInListOrder_data() { AddFtpServerRows(); }
    void uploadTwoFilesInListOrder() {
        Start();
        const QString maerchen = QString::fromUtf8("Ö3 Märchen.ts");
        const QByteArray first(300000, '\x47');
        const QByteArray second("\r\n\x1a\0\xff binary", 12);
        WriteBytes(m_rig->LocalFile(maerchen), first);
        WriteBytes(m_rig->LocalFile("a b.ts"), second);
        WriteBytes(m_rig->LocalFile("not chosen.ts"), "x");
        Panel().LocalFiles().RereadFiles();
        m_rig->ChooseDevice(1);
        SelectLines(Rows("FileListBox1"), {maerchen, "a b.ts"});
        const QStringList order = SelectedInOrder(Rows("FileListBox1"));
        // The receiver has a shorter file of that name: not to be continued, but replaced.
        m_rig->app.dialogs.QueueAnswer(false);
        m_rig->app.dialogs.QueueEachAnswer(TEachAnswer::Yes);
        m_rig->Control<QPushButton>("Button10")->click();
        QCOMPARE(
            m_rig->app.dialogs.Texts(TKind::YesNo),
            QStringList{maerchen + " is incomplete on the receiver. Continue where it stopped?"});
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Each),
                 QStringList{maerchen + " already exists. Do you want to replace it?"});

        QStringList expected;
        for (const QString& name : order)
            expected << kMovie + "/" + name + " upload complete";
        QCOMPARE(m_rig->Log().mid(1), expected);
        QCOMPARE(ReadBytes(m_rig->RemoteFile(kMovie + "/" + maerchen)), first);
        QCOMPARE(ReadBytes(m_rig->RemoteFile(kMovie + "/a b.ts")), second);
        QVERIFY(!QFile::exists(m_rig->RemoteFile(kMovie + "/not chosen.ts")));
        const QStringList listed = Lines(Rows("ListBox5"));
        QVERIFY(listed.contains(maerchen) && listed.contains("a b.ts"));
        QCOMPARE(m_rig->Control<QLabel>("Label16")->text(), QString("100%"));
        ExpectIdleAndUnlocked();
    }

    void deleteRemoteFiles_data() { AddFtpServerRows(); }
    void deleteRemoteFiles() {
        Start();
        m_rig->ChooseDevice(1);
        SelectLines(Rows("ListBox5"), {kBoerse, "news.ts"});
        const QStringList order = SelectedInOrder(Rows("ListBox5"));
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button14")->click();

        QStringList expected;
        for (const QString& recording : order) {
            QStringList members = SetMembers(recording);
            members.move(members.size() - 1, 0); // the recording goes first
            for (const QString& name : members) {
                expected << kMovie + "/" + name + " deleted";
                QVERIFY(!QFile::exists(m_rig->RemoteFile(kMovie + "/" + name)));
            }
        }
        QCOMPARE(m_rig->Log().mid(1), expected);
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::YesNo),
                 QStringList{"Are you sure you want to delete all the selected files?"});
        const QStringList listed = Lines(Rows("ListBox5"));
        QVERIFY(!listed.contains(kBoerse) && listed.contains(kTagesschau));
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // Each file gets the line of what happened to it: one that could not be removed (a
    // folder took its name meanwhile) is said so, and so is the closing box.
    void deleteLocalFilesReportsWhatHappened() {
        Start(pkPyftpdlib);
        for (const char* name : {"one.ts", "two.ts", "three.ts"})
            WriteBytes(m_rig->LocalFile(name), name);
        Panel().LocalFiles().RereadFiles();
        SelectLines(Rows("FileListBox1"), {"one.ts", "two.ts", "three.ts"});
        QVERIFY(QFile::remove(m_rig->LocalFile("two.ts")));
        QVERIFY(QDir().mkpath(m_rig->LocalFile("two.ts") + "/inside"));
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button13")->click();

        QCOMPARE(m_rig->Log().mid(1), (QStringList{"one.ts deleted", "three.ts deleted",
                                                   "two.ts could not be deleted"}));
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information),
                 QStringList{"Not all selected files have been deleted: 1 could not be removed"});
        QVERIFY(Lines(Rows("FileListBox1")).isEmpty());

        // All removed: the box says so. Declined: nothing goes.
        WriteBytes(m_rig->LocalFile("four.ts"), "4");
        Panel().LocalFiles().RereadFiles();
        SelectLines(Rows("FileListBox1"), {"four.ts"});
        m_rig->app.dialogs.QueueAnswer(false);
        m_rig->Control<QPushButton>("Button13")->click();
        QVERIFY(QFile::exists(m_rig->LocalFile("four.ts")));
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button13")->click();
        QVERIFY(!QFile::exists(m_rig->LocalFile("four.ts")));
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information).last(),
                 QString("All selected files have been deleted"));
    }

    // The drive chooser shows its places in the system's form (C:\ on Windows) and the
    // local folder's prefix uses the system's separator; choosing a place goes there.
    void localPlacesInTheSystemsForm() {
        Start(pkPyftpdlib);
        auto* drives = m_rig->Control<QComboBox>("DriveComboBox1");
        QVERIFY(drives->count() >= 2);
        QCOMPARE(drives->itemData(0).toString(), QDir::homePath());
        for (int i = 0; i < drives->count(); ++i)
            QCOMPARE(drives->itemText(i), QDir::toNativeSeparators(drives->itemData(i).toString()));
        QCOMPARE(Panel().LocalFiles().FolderPrefix(),
                 QDir::toNativeSeparators(m_rig->local.path()) + QDir::separator());

        drives->setCurrentIndex(0);
        emit drives->activated(0);
        QCOMPARE(Panel().LocalFiles().Folder(), QDir::homePath());
    }

    // With a device but nothing chosen, each action says what is missing and sends nothing.
    void missingChoices_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("upload") << "Button10"
                                << "Select a media file to upload";
        QTest::newRow("download") << "Button11"
                                  << "Select a remote file to download";
        QTest::newRow("delete local") << "Button13"
                                      << "Select a local file to delete";
        QTest::newRow("delete remote") << "Button14"
                                       << "Select a local file to delete";
    }
    void missingChoices() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        Start(pkPyftpdlib);
        WriteBytes(m_rig->LocalFile("unchosen.ts"), "x");
        Panel().LocalFiles().RereadFiles();
        m_rig->ChooseDevice(1);
        const int commands = m_rig->peer.FtpCommands().size();
        m_rig->Control<QPushButton>(button)->click();
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information), QStringList{message});
        QCOMPARE(m_rig->peer.FtpCommands().size(), commands);
    }

    // A download that fails keeps the local copy it would have replaced and leaves no
    // temporary file; the error is shown and the panel is usable again.
    void failedDownloadKeepsTheLocalCopy_data() { AddFtpServerRows(); }
    void failedDownloadKeepsTheLocalCopy() {
        Start();
        m_rig->ChooseDevice(1);
        WriteBytes(m_rig->LocalFile("news.ts"), "the local copy");
        SelectLines(Rows("ListBox5"), {"news.ts"});
        QVERIFY(QFile::remove(m_rig->RemoteFile(kMovie + "/news.ts"))); // gone meanwhile
        m_rig->app.dialogs.QueueEachAnswer(TEachAnswer::Yes);
        m_rig->Control<QPushButton>("Button11")->click();

        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error).size(), 1);
        QCOMPARE(ReadBytes(m_rig->LocalFile("news.ts")), QByteArray("the local copy"));
        // The side files came first; the line says the recording is not whole.
        QCOMPARE(Sorted(QDir(m_rig->local.path()).entryList(QDir::Files | QDir::Hidden)),
                 Sorted(SetMembers("news.ts")));
        QVERIFY(m_rig->Log().contains(
            "news.ts incomplete: done news.eit, news.ts.ap, news.ts.meta; not done news.ts"));
        ExpectIdleAndUnlocked();
    }

private:
    void Start(TPeerKind kind) {
        TPeerOptions options;
        options.AnnounceUtf8 = kind != pkVsftpd; // vsftpd as on a receiver
        m_rig = std::make_unique<TFeatureRig>(kind, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button4")->click();
        QCOMPARE(m_rig->Form().VisiblePanel(), m_rig->Control<QWidget>("MediaPanel"));
        Panel().LocalFiles().SetFolder(m_rig->local.path());
    }
    void Start() {
        QFETCH(TPeerKind, kind);
        Start(kind);
    }

    // The panel, for a look by eye (build folder, screenshots/).
    void SaveScreenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("VEXO_BINARY_DIR", QDir::currentPath()) +
                               QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        TMainWindow& form = m_rig->Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(folder + "/" + name + ".png"));
    }

    TMediaPanel& Panel() const { return *m_rig->Form().findChild<TMediaPanel*>(); }
    QListWidget* Box(const QString& name) const { return m_rig->Control<QListWidget>(name); }
    QTreeWidget* Rows(const QString& name) const { return m_rig->Control<QTreeWidget>(name); }

    static QStringList SelectedInOrder(const QTreeWidget* list) {
        QStringList names;
        for (const TRecordingSet& set : SelectedSetRows(list))
            names << set.name;
        return names;
    }

    void ExpectIdleAndUnlocked() const {
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        QVERIFY(m_rig->Control<QLabel>("Label8")->text().isEmpty());
        for (const char* name :
             {"Button10", "Button11", "Button13", "Button14", "ComboBox1", "DriveComboBox1",
              "DirectoryListBox1", "FileListBox1", "ListBox5", "Button3", "Button7"})
            QVERIFY2(m_rig->Control<QWidget>(name)->isEnabled(), name);
    }

    std::unique_ptr<TFeatureRig> m_rig;
};

QTEST_MAIN(TestMediaPanel)
#include "tst_MediaPanel.moc"
