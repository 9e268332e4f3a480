// The tracker player against a recording output: start, stop, restart, repeat and refusal.

#include "music/Music.h"
#include "music/TrackerPlayer.h"
#include "resources/Tune.h"
#include "tests/music/RecordingOutput.h"

#include <QTest>
#include <libopenmpt/libopenmpt.h>

using Events = std::vector<std::string>;
// Registers the event list type with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Events)

namespace {

// Loads the theme module with libopenmpt directly to learn its length in seconds without the
// player. It returns 0 when loading fails, which then fails the length check in
// repeatUntilStopped.
double ThemeSeconds() {
    const QByteArrayView tune = ThemeModule();
    openmpt_module* module =
        openmpt_module_create_from_memory2(tune.data(), size_t(tune.size()), nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    const double seconds = module ? openmpt_module_get_duration_seconds(module) : 0;
    openmpt_module_destroy(module);
    return seconds;
}

} // namespace

class TestTrackerPlayer : public QObject {
    Q_OBJECT

private slots:
    void rendersUntilStopped();
    void startStopsWhatPlays();
    void stopWhenIdleDoesNothing();
    void refusesBadInput_data();
    void refusesBadInput();
    void repeatUntilStopped_data();
    void repeatUntilStopped();
    void noDeviceIsSilent();
    void callerBytesMayGoAway();
    void processWidePlayer();
};

// Waits for two seconds of sound at 48000 frames per second, 96000 frames, then stops. The output
// must have been opened once at 48000 Hz stereo and closed once by Stop.
void TestTrackerPlayer::rendersUntilStopped() {
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    const QByteArrayView tune = ThemeModule();
    QVERIFY(player.Start(tune.data(), size_t(tune.size()), mfMemory));
    QVERIFY(player.IsPlaying());
    QVERIFY(recording->WaitFor([&] { return recording->frames >= 2 * 48000; }));
    player.Stop();
    QVERIFY(!player.IsPlaying());

    QCOMPARE(recording->Events(), (Events{"open", "close"}));
    QCOMPARE(recording->sampleRate, 48000);
    QCOMPARE(recording->channels, 2);
    QVERIFY(recording->loudSamples > 48000); // real sound, not silence
    // The frame count is read after Stop so the second Stop can be shown to write nothing more.
    const long long frames = recording->Frames();
    player.Stop(); // a second stop changes nothing
    QCOMPARE(recording->Frames(), frames);
    QCOMPARE(recording->Events(), (Events{"open", "close"}));
}

// Starting again while playing must close the first output before opening a second. Waiting for
// three events makes sure the second open has happened before Stop.
void TestTrackerPlayer::startStopsWhatPlays() {
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    const QByteArrayView tune = ThemeModule();
    QVERIFY(player.Start(tune.data(), size_t(tune.size()), mfMemory));
    QVERIFY(recording->WaitFor([&] { return recording->frames > 0; }));
    QVERIFY(player.Start(tune.data(), size_t(tune.size()), mfMemory));
    QVERIFY(recording->WaitFor([&] { return recording->events.size() >= 3; }));
    player.Stop();
    // The first output was closed before the second was opened: one tune at a time.
    QCOMPARE(recording->Events(), (Events{"open", "close", "open", "close"}));
}

// Stop with nothing started opens and closes no output, and repeating it changes nothing.
void TestTrackerPlayer::stopWhenIdleDoesNothing() {
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    player.Stop();
    player.Stop();
    QVERIFY(!player.IsPlaying());
    QVERIFY(recording->Events().empty());
}

// Rows the player must refuse without opening an output: a valid tune without the memory flag, no
// bytes, a short line of text, and 4096 zero bytes.
void TestTrackerPlayer::refusesBadInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("flags");
    const QByteArray tune = ThemeModule().toByteArray();

    QTest::newRow("not in memory") << tune << 0;
    QTest::newRow("empty") << QByteArray() << int(mfMemory);
    QTest::newRow("text") << QByteArray("Extended Module: but nothing else") << int(mfMemory);
    QTest::newRow("zeros") << QByteArray(4096, '\0') << int(mfMemory);
}

void TestTrackerPlayer::refusesBadInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, flags);
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    // Empty input is passed as a null pointer with size 0.
    QVERIFY(
        !player.Start(bytes.isEmpty() ? nullptr : bytes.constData(), size_t(bytes.size()), flags));
    QVERIFY(!player.IsPlaying());
    player.Stop();
    QVERIFY(recording->Events().empty());
}

// The memory flag alone plays the tune in a loop; adding mfNoLoop plays it once.
void TestTrackerPlayer::repeatUntilStopped_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("repeats");
    QTest::newRow("memory: repeats") << int(mfMemory) << true;
    QTest::newRow("memory, no loop: ends") << int(mfMemory | mfNoLoop) << false;
}

void TestTrackerPlayer::repeatUntilStopped() {
    QFETCH(int, flags);
    QFETCH(bool, repeats);
    // The recorder takes sound faster than a device would, so a whole tune renders quickly.
    const long long tuneFrames = static_cast<long long>(ThemeSeconds() * 48000);
    QVERIFY(tuneFrames > 60 * 48000);
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    const QByteArrayView tune = ThemeModule();
    QVERIFY(player.Start(tune.data(), size_t(tune.size()), flags));
    if (repeats) {
        // More than a whole tune plus one second has been written while the output is still open,
        // so playback wrapped around instead of ending.
        QVERIFY(recording->WaitFor([&] { return recording->frames > tuneFrames + 48000; }));
        QVERIFY(player.IsPlaying());
        QCOMPARE(recording->Events(), (Events{"open"}));
        player.Stop();
    } else {
        // Without looping, the player closes the output by itself at the end of the tune. The
        // frames written must lie within one second, 48000 frames, of the tune's length.
        QVERIFY(recording->WaitFor([&] { return recording->events.size() == 2; }));
        QCOMPARE(recording->Events(), (Events{"open", "close"}));
        QVERIFY(qAbs(recording->Frames() - tuneFrames) <= 48000);
        player.Stop();
        QVERIFY(!player.IsPlaying());
    }
    // Either way exactly one open and one close appear, so a Stop after the tune ended adds no
    // second close.
    QCOMPARE(recording->Events(), (Events{"open", "close"}));
}

// When the output refuses to open, Start still reports success and no frame is written. Stop then
// adds no close event for the refused output.
void TestTrackerPlayer::noDeviceIsSilent() {
    auto recording = std::make_shared<TRecording>();
    recording->refuseOpen = true;
    TTrackerPlayer player(RecordingFactory(recording));
    const QByteArrayView tune = ThemeModule();
    QVERIFY(player.Start(tune.data(), size_t(tune.size()), mfMemory)); // no error
    player.Stop();
    QCOMPARE(recording->Events(), (Events{"refused"}));
    QCOMPARE(recording->Frames(), 0LL);
}

// The caller's buffer is zeroed and freed right after Start, yet loud sound keeps coming. The
// player must therefore not depend on those bytes once Start returns.
void TestTrackerPlayer::callerBytesMayGoAway() {
    auto recording = std::make_shared<TRecording>();
    TTrackerPlayer player(RecordingFactory(recording));
    {
        QByteArray copy = ThemeModule().toByteArray();
        QVERIFY(player.Start(copy.constData(), size_t(copy.size()), mfMemory));
        copy.fill('\0');
    }
    QVERIFY(recording->WaitFor([&] { return recording->loudSamples > 48000; }));
    player.Stop();
}

void TestTrackerPlayer::processWidePlayer() {
    auto recording = std::make_shared<TRecording>();
    // SetMusicOutput installs the recording factory for the process-wide player that StartMusic,
    // MusicPlaying and StopMusic use. An empty factory is passed at the end.
    SetMusicOutput(RecordingFactory(recording));
    StopMusic(); // nothing plays yet
    const QByteArrayView tune = ThemeModule();
    QVERIFY(StartMusic(tune.data(), size_t(tune.size()), mfMemory));
    QVERIFY(MusicPlaying());
    QVERIFY(recording->WaitFor([&] { return recording->frames > 0; }));
    StopMusic();
    QVERIFY(!MusicPlaying());
    QCOMPARE(recording->Events(), (Events{"open", "close"}));
    SetMusicOutput({});
}

QTEST_GUILESS_MAIN(TestTrackerPlayer)
#include "TestTrackerPlayer.moc"
