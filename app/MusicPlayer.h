#pragma once

// The tracker-module player as the windows use it: the About window starts the tune and
// stops it when it closes, the main window stops it at shutdown.

#include <cstddef>

class TMusicPlayer {
public:
    virtual ~TMusicPlayer() = default;

    // Stops anything playing, then plays the module on the player's own thread.
    // flags: 1 = module in memory; without 8 the tune repeats until stopped.
    virtual void Start(const unsigned char* module, std::size_t length, int flags) = 0;
    // Stops the tune; nothing happens when none plays.
    virtual void Stop() = 0;
};

// The system's player (the music library, sound through the default audio output).
class TSystemMusicPlayer : public TMusicPlayer {
public:
    void Start(const unsigned char* module, std::size_t length, int flags) override;
    void Stop() override;
};
