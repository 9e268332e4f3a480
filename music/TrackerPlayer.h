#pragma once

// TTrackerPlayer: plays a tracker module (XM and the other formats libopenmpt reads) on a
// thread of its own, rendered as 48000 Hz stereo 16-bit PCM into a TAudioOutput.
// Start and Stop are called from one thread (the user-interface thread).

#include "music/AudioOutput.h"

#include <atomic>
#include <thread>
#include <vector>

// Mode flags of Start.
enum TMusicFlag {
    mfMemory = 0x1, // the module lies in memory (the only source the player takes)
    mfNoLoop = 0x8, // stop at the end of the tune instead of starting it again
};

class TTrackerPlayer {
public:
    explicit TTrackerPlayer(TAudioOutputFactory output);
    ~TTrackerPlayer();
    TTrackerPlayer(const TTrackerPlayer&) = delete;
    TTrackerPlayer& operator=(const TTrackerPlayer&) = delete;

    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Stops whatever plays, then plays the module (copied; the caller's bytes may go away).
    // False, with nothing playing, when the flags lack mfMemory or the bytes are no module.
    // With no audio device it returns true and stays silent.
    bool Start(const void* bytes, std::size_t length, int flags);
    // Ends the playback thread, closes the device and frees the module; a no-op when idle.
    void Stop();
    // True from Start until Stop, or until a tune without repeat has ended.
    bool IsPlaying() const { return m_playing.load(); }

    void SetOutput(TAudioOutputFactory output);

private:
    struct Module;
    void Run(Module* module);

    TAudioOutputFactory m_output;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_playing{false};
    std::unique_ptr<Module> m_module;
};
