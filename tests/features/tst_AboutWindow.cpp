// The About window: one at a time, its texts, and the tune playing through the real player
// into a recording output while it is open.

#include "../app/AppFixture.h"
#include "music/Music.h"
#include "resources/Texts.h"
#include "resources/Tune.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Stands in for the sound device: counts what the player renders.
struct TRecording {
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<long long> frames{0};
};

class TRecordingOutput : public TAudioOutput {
public:
    explicit TRecordingOutput(TRecording& recording)
        : m_recording(recording) {}
    bool Open(int, int) override {
        ++m_recording.opens;
        return true;
    }
    bool Write(const std::int16_t*, std::size_t frames) override {
        m_recording.frames += static_cast<long long>(frames);
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a device takes its time
        return true;
    }
    void Close() override { ++m_recording.closes; }

private:
    TRecording& m_recording;
};

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_recording = std::make_unique<TRecording>();
        SetMusicOutput([recording = m_recording.get()] {
            return std::make_unique<TRecordingOutput>(*recording);
        });
        m_app = std::make_unique<TAppFixture>();
        m_app->musicPlayer = &m_systemMusic;
        m_app->WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        m_app->Open().show();
    }
    void cleanup() {
        m_app.reset();
        SetMusicOutput({});
    }

    void opensOnceAndPlaysUntilClosed() {
        auto* about = m_app->Control<QPushButton>("Button6");
        about->click();
        QWidget* window = m_app->Form().findChild<QWidget*>("Form2");
        QVERIFY(window && window->isVisible());
        QVERIFY(!about->isEnabled());
        QVERIFY(MusicPlaying());
        QTRY_VERIFY(m_recording->frames > 0);

        about->click(); // disabled: no second window
        QCOMPARE(m_app->Form().findChildren<QWidget*>("Form2").size(), 1);

        window->close();
        QVERIFY(!MusicPlaying());
        QCOMPARE(m_recording->closes.load(), m_recording->opens.load());
        QVERIFY(about->isEnabled());
        QTRY_VERIFY(!m_app->Form().findChild<QWidget*>("Form2")); // freed
    }

    // ABOUT asks the player for the whole module from memory, repeating (flags 1), once per
    // opening; the close asks it to stop.
    void playerCalls() {
        TAppFixture app; // with the recording player
        app.WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        app.Open();
        auto* about = app.Control<QPushButton>("Button6");
        const QString start = QString("start %1 1").arg(ThemeModule().size());
        for (int opening = 1; opening <= 2; ++opening) {
            about->click();
            QCOMPARE(app.music.Calls().size(), 2 * opening - 1);
            QCOMPARE(app.music.Calls().last(), start);
            QPointer<QWidget> window = app.Form().findChild<QWidget*>("Form2");
            window->close();
            QCOMPARE(app.music.Calls().last(), QString("stop"));
            QVERIFY(about->isEnabled());
            QTRY_VERIFY(!window);
        }
    }

    void mainWindowStaysUsable() {
        m_app->Control<QPushButton>("Button6")->click();
        m_app->Form().SetControlPanelEnabled(true);
        m_app->Control<QPushButton>("Button17")->click();
        QCOMPARE(m_app->Form().VisiblePanel(), m_app->Control<QWidget>("ChannelPanel"));
        QVERIFY(MusicPlaying());
    }

    // Closing the main window closes the About window with it, so no window is left to keep
    // the program running.
    void closingTheMainWindowClosesAbout() {
        m_app->Control<QPushButton>("Button6")->click();
        QPointer<QWidget> about = m_app->Form().findChild<QWidget*>("Form2");
        m_app->Form().close();
        QVERIFY(!MusicPlaying());
        QTRY_VERIFY(!about);
    }

    void closingTheMainWindowStopsTheTune() {
        m_app->Control<QPushButton>("Button6")->click();
        QVERIFY(MusicPlaying());
        m_app->Close();
        QVERIFY(!MusicPlaying());
    }

    void texts() {
        m_app->Control<QPushButton>("Button6")->click();
        auto* window = m_app->Form().findChild<QWidget*>("Form2");
        QCOMPARE(window->windowTitle(), ReadableText(stAboutCaption));
        QCOMPARE(window->findChild<QLabel*>("Label1")->text(),
                 ReadableText(stAboutProductName) + ReadableText(stAboutVersionText));
        const TScrambledText lines[] = {stAboutCredit, stAboutDownloadHint, stAboutWebSites,
                                        stAboutFtpClientCredit};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(window->findChild<QLabel*>(QString("Label%1").arg(i + 2))->text(),
                     ReadableText(lines[i]));
        auto* picture = window->findChild<QLabel*>("Image1");
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(picture->geometry(), QRect(65, 11, 215, 206));
        // The lines keep their rows; the first two are bold. (Across, each line is centred
        // under the picture, since its text is ours.)
        const int tops[] = {223, 242, 261, 280, 299};
        for (int i = 0; i < 5; ++i) {
            auto* label = window->findChild<QLabel*>(QString("Label%1").arg(i + 1));
            QCOMPARE(label->y(), tops[i]);
            QCOMPARE(label->font().bold(), i < 2);
        }
    }

private:
    std::unique_ptr<TRecording> m_recording;
    TSystemMusicPlayer m_systemMusic;
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestAboutWindow)
#include "tst_AboutWindow.moc"
