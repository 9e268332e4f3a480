// The feature-run guard: whatever ends a run, the error box shows the error first, and then the
// program is usable again (Control Panel and the run's buttons enabled, status label empty,
// keep-alive all-idle).

#include "AppFixture.h"
#include "app/FeatureRun.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <optional>
#include <stdexcept>

namespace {

// The Control Panel buttons that ExpectReleased requires to be enabled again after a release; each
// name is printed with a failed check, so the failing button is named.
const QStringList kControlPanel{"Button1", "Button2",  "Button3",  "Button4", "Button5",
                                "Button7", "Button15", "Button17", "Button19"};

// Records, at the moment the error box opens, whether the run's button was still locked.
class TSnapshotDialogs : public TScriptedDialogs {
public:
    QPushButton* watched = nullptr;
    bool lockedWhileReporting = false;
    void ReportError(const QString& text) override {
        TScriptedDialogs::ReportError(text);
        // Evaluated while the error box is being reported, so it is true only if the box opened
        // while the watched button was still disabled; with no button watched it stays false.
        lockedWhileReporting = watched && !watched->isEnabled();
    }
};

} // namespace

class TestFeatureRun : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Fresh dialogs for each test, made before the fixture that points at them; m_dialogs is
        // declared before m_app, so the fixture is destroyed first and never holds a dangling
        // pointer.
        m_dialogs.emplace();
        m_app = std::make_unique<TAppFixture>();
        m_app->dialogsUsed = &*m_dialogs;
        m_app->WriteSettings("192.168.1.20\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        // Opens on the settings panel, where Button8 and Label7 live, so the run locks a visible
        // button.
        m_app->Open().ShowPanel(m_app->Control<QWidget>("SettingsPanel"));
        m_button = m_app->Control<QPushButton>("Button8");
        m_label = m_app->Control<QLabel>("Label7");
        m_dialogs->watched = m_button;
    }
    void cleanup() { m_app.reset(); }

    void failureReportsThenReleases_data() {
        QTest::addColumn<bool>("standardException");
        QTest::addColumn<QString>("expectedText");
        QTest::newRow("standard exception") << true << "550 Failed to open file.";
        QTest::newRow("anything else") << false << "Unknown error.";
    }
    void failureReportsThenReleases() {
        QFETCH(bool, standardException);
        QFETCH(QString, expectedText);
        TFeatureRun run(m_app->Form(), {{m_button}, m_label});
        const bool completed = run.Run([&] {
            // The body locks before it fails, so the guard has something to undo and the error box
            // can be checked against a locked button.
            run.Lock(TKeepAliveMode::kamSettingsBusy);
            m_label->setText("Backing up /etc/enigma2/lamedb");
            if (standardException)
                throw std::runtime_error("550 Failed to open file.");
            // A thrown int is not a standard exception and has no message, so the box shows the
            // fixed "Unknown error." text.
            throw 42;
        });

        // Run returns false whenever the body throws, whichever kind of exception it is.
        QVERIFY(!completed);
        QCOMPARE(m_dialogs->Texts(TScriptedDialogs::TKind::Error), QStringList{expectedText});
        QVERIFY(m_dialogs->lockedWhileReporting);
        ExpectReleased();
    }

    // A completed run is left as its body made it: the body's own last steps decide.
    void completedRunIsLeftToTheBody() {
        TFeatureRun run(m_app->Form(), {{m_button}, m_label});
        QVERIFY(run.Run([&] {
            run.Lock(TKeepAliveMode::kamMediaTransferBusy);
            m_label->setText("Done");
        }));
        // Still locked after success: Run releases only on failure, so the test releases by hand
        // and then expects the same state as after a failure.
        QVERIFY(!m_button->isEnabled());
        QCOMPARE(m_label->text(), QString("Done"));
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamMediaTransferBusy);
        QVERIFY(m_dialogs->Records().isEmpty());
        run.Release();
        ExpectReleased();
    }

private:
    void ExpectReleased() const {
        QVERIFY(m_button->isEnabled());
        for (const QString& name : kControlPanel)
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QVERIFY(m_label->text().isEmpty());
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    std::optional<TSnapshotDialogs> m_dialogs;
    std::unique_ptr<TAppFixture> m_app;
    QPushButton* m_button = nullptr;
    QLabel* m_label = nullptr;
};

QTEST_MAIN(TestFeatureRun)
#include "tst_FeatureRun.moc"
