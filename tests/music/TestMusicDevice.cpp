// The real sound device path: with or without a sound card, starting and stopping the music
// neither fails nor prints anything on the console.

#include "music/Music.h"
#include "music/PortAudioOutput.h"
#include "resources/Tune.h"

#include <QTemporaryFile>
#include <QTest>
#ifdef _WIN32
#include <io.h> // dup, dup2
#else
#include <unistd.h>
#endif

namespace {

// Captures what is written to file descriptor 2 while it lives.
class StderrCapture {
public:
    StderrCapture() {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(2);
        dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { Restore(); }
    QByteArray Text() {
        Restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void Restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestMusicDevice : public QObject {
    Q_OBJECT

private slots:
    void defaultOutputIsQuiet();
    void startAndStopAreQuiet();
};

void TestMusicDevice::defaultOutputIsQuiet() {
    StderrCapture capture;
    {
        TPortAudioOutput output;
        if (output.Open(48000, 2)) {
            const std::int16_t silence[2 * 256] = {};
            QVERIFY(output.Write(silence, 256));
        }
        output.Close();
        output.Close();
    }
    QCOMPARE(capture.Text(), QByteArray());
}

void TestMusicDevice::startAndStopAreQuiet() {
    StderrCapture capture;
    const QByteArrayView tune = ThemeModule();
    QVERIFY(StartMusic(tune.data(), size_t(tune.size()), mfMemory));
    StopMusic();
    QVERIFY(!MusicPlaying());
    StopMusic();
    QCOMPARE(capture.Text(), QByteArray());
}

QTEST_GUILESS_MAIN(TestMusicDevice)
#include "TestMusicDevice.moc"
