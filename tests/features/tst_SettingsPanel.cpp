// The Settings Backup panel without a receiver: showing it, the questions declined, the
// restore's empty-folder checks (they end before any traffic) and how it shows the progress
// its jobs report.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "features/common/RedrawPacer.h"
#include "features/settings/SettingsPanel.h"
#include "ftp/client/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

Q_DECLARE_METATYPE(TKeepAliveMode)

namespace {

const QStringList kControlPanel{"Button1", "Button2",  "Button3",  "Button4", "Button5",
                                "Button7", "Button15", "Button17", "Button19"};

// Notes which objects received a paint event.
class TPaintCounter : public QObject {
public:
    QSet<QObject*> objects;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            objects.insert(watched);
        return false;
    }
};

} // namespace

class TestSettingsPanel : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_app = std::make_unique<TAppFixture>();
        m_app->WriteSettings("192.168.178.20\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        m_app->Open();
        // Two backed-up folders and a cfg folder with a file and a subfolder.
        Touch("enigma2/lamedb");
        Touch("enigma2/bouquets.tv");
        Touch("enigma2/.lamedb.0badf00d.part"); // left by a crash: hidden, not shown
        Touch("tuxbox/satellites.xml");
        Touch("cfg/SoftCam.Key");
        QVERIFY(QDir().mkpath(Local("cfg/sub")));
        QVERIFY(QDir().mkpath(Local("enigma2/picon")));
    }
    void cleanup() { m_app.reset(); }

    // "Settings Backup" fills the lists with the local folders' plain files before the check,
    // so they are filled even when the check keeps the panel hidden.
    void showingRefreshesTheLists_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("check passes") << "192.168.178.20" << true;
        QTest::newRow("check fails") << "" << false;
    }
    void showingRefreshesTheLists() {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        m_app->Control<QLineEdit>("Edit1")->setText(address);
        m_app->Form().SetControlPanelEnabled(true);
        m_app->Control<QPushButton>("Button3")->click();

        QCOMPARE(Lines(List("ListBox2")), (QStringList{"bouquets.tv", "lamedb"}));
        QCOMPARE(Lines(List("ListBox3")), QStringList{"satellites.xml"});
        QCOMPARE(Lines(List("FileListBox3")), QStringList{"SoftCam.Key"});
        QCOMPARE(m_app->Form().VisiblePanel() == m_app->Control<QWidget>("SettingsPanel"), shown);
        QCOMPARE(m_app->Form().KeepAliveMode(),
                 shown ? TKeepAliveMode::kamAllIdle : TKeepAliveMode::kamOff);
    }

    // Any answer but Yes: the bar at 0, both lists empty, nothing else happens.
    void declinedQuestion_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::newRow("backup") << "Button8"
                                << "This will Backup your Settings from Receiver to your local HDD "
                                   "Do you want to continue?";
        QTest::newRow("restore") << "Button9"
                                 << "This will Restore your Settings from your local HDD to "
                                    "Receiver Do you want to continue?";
    }
    void declinedQuestion() {
        QFETCH(QString, button);
        QFETCH(QString, question);
        ShowPanel();
        m_app->Control<QProgressBar>("ProgressBar1")->setValue(40);
        m_app->dialogs.QueueAnswer(false);
        m_app->Control<QPushButton>(button)->click();

        QCOMPARE(m_app->dialogs.Records(),
                 (QList<TScriptedDialogs::TRecord>{{TKind::YesNo, question}}));
        QCOMPARE(List("ListBox2")->count(), 0);
        QCOMPARE(List("ListBox3")->count(), 0);
        QCOMPARE(m_app->Control<QProgressBar>("ProgressBar1")->value(), 0);
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        QVERIFY(!m_app->Form().SettingsSession().Connected());
    }

    // An empty local folder ends the restore before any traffic (the session is not even
    // open here): enigma2 is checked first. The panel is usable, the keep-alive unchanged.
    void restoreNeedsBothFolders_data() {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << QStringList{"enigma2", "tuxbox"} << "enigma2";
        QTest::newRow("enigma2 empty") << QStringList{"enigma2"} << "enigma2";
        QTest::newRow("tuxbox empty") << QStringList{"tuxbox"} << "tuxbox";
    }
    void restoreNeedsBothFolders() {
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        for (const QString& folder : emptied)
            QVERIFY(QDir(Local(folder)).removeRecursively() && QDir().mkpath(Local(folder)));
        ShowPanel();
        m_app->Form().SetKeepAliveMode(TKeepAliveMode::kamBrowsingBusy);
        m_app->dialogs.QueueAnswer(true);
        m_app->Control<QPushButton>("Button9")->click();

        QCOMPARE(m_app->dialogs.Texts(TKind::Information),
                 QStringList{message + " folder empty in " + m_app->ReceiverFolder() + message +
                             QDir::separator()});
        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{});
        for (const QString& name : kControlPanel + QStringList{"Button8", "Button9"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(m_app->Control<QLabel>("Label7")->text(), QString());
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamBrowsingBusy);
    }

    // The bar takes the byte count itself, clamped to 0..100 from its low 32 bits; the end of
    // a file's transfer (done reaching its total) fills it. Every progress report locks the
    // two buttons again.
    void progressHandlers_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("position");
        QTest::newRow("nothing yet") << qint64(0) << 0;
        QTest::newRow("42 bytes") << qint64(42) << 42;
        QTest::newRow("100 bytes: full") << qint64(100) << 100;
        QTest::newRow("20 KB: full") << qint64(20000) << 100;
        QTest::newRow("4 GiB + 7: low bits 7") << (qint64(1) << 32) + 7 << 7;
        QTest::newRow("low bits negative: 0") << qint64(0xFFFFFFF0) << 0;
    }
    void progressHandlers() {
        QFETCH(qint64, count);
        QFETCH(int, position);
        ShowPanel();
        TJobHost& host = Panel().JobHost();
        auto* bar = m_app->Control<QProgressBar>("ProgressBar1");
        const QString file = "/etc/enigma2/lamedb";
        host.Progress({file, 0, -1, 0});
        QVERIFY(!m_app->Control<QPushButton>("Button8")->isEnabled());
        QVERIFY(!m_app->Control<QPushButton>("Button9")->isEnabled());
        ShowPanel();
        host.Progress({file, count, -1, 0});
        QCOMPARE(bar->value(), position);
        QVERIFY(!m_app->Control<QPushButton>("Button8")->isEnabled());
        QVERIFY(!m_app->Control<QPushButton>("Button9")->isEnabled());
        host.Progress({file, count, count, 0});
        QCOMPARE(bar->value(), 100);
    }

    // A progress report paints the bar, the lists and the buttons while the job still runs:
    // no event loop is needed for the user to see the transfer move.
    void progressEventPaints() {
        ShowPanel();
        m_app->Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->Form()));
        QCoreApplication::processEvents(); // nothing left to paint
        TPaintCounter painted;
        auto* list = m_app->Control<QListWidget>("ListBox2");
        for (QObject* watched :
             {static_cast<QObject*>(list), static_cast<QObject*>(list->viewport()),
              static_cast<QObject*>(m_app->Control<QWidget>("Button9"))})
            watched->installEventFilter(&painted);
        Panel().JobHost().Progress({"/etc/enigma2/lamedb", 60, -1, 0});
        QVERIFY(painted.objects.contains(list) || painted.objects.contains(list->viewport()));
        QVERIFY(painted.objects.contains(m_app->Control<QWidget>("Button9")));
    }

    // The first redraw is always due; within the interval the next is not; without an
    // interval every one is.
    void redrawPacer() {
        TRedrawPacer slow(60000);
        QVERIFY(slow.Due());
        QVERIFY(!slow.Due());
        TRedrawPacer every(0);
        QVERIFY(every.Due());
        QVERIFY(every.Due());
    }

private:
    void ShowPanel() {
        TMainWindow& form = m_app->Form();
        form.SetControlPanelEnabled(true);
        form.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
        for (const char* name : {"Button8", "Button9"})
            m_app->Control<QPushButton>(name)->setEnabled(true);
        form.ShowPanel(m_app->Control<QWidget>("SettingsPanel"));
    }
    QString Local(const QString& relative) const { return m_app->ReceiverFolder() + relative; }
    void Touch(const QString& relative) const {
        QDir().mkpath(QFileInfo(Local(relative)).path());
        QFile file(Local(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QListWidget* List(const QString& name) const { return m_app->Control<QListWidget>(name); }
    TSettingsPanel& Panel() const { return *m_app->Form().findChild<TSettingsPanel*>(); }

    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestSettingsPanel)
#include "tst_SettingsPanel.moc"
