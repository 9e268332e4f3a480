#pragma once

// The program's music: one process-wide tracker player, started by the About window and
// stopped when it or the main window closes. Call from the user-interface thread.

#include "music/AudioOutput.h"
#include "music/TrackerPlayer.h"

#include <cstddef>

// Stops anything playing, then plays the module (flags: TMusicFlag; mfMemory required).
bool StartMusic(const void* bytes, std::size_t length, int flags);
// Stops the music; nothing playing is a no-op.
void StopMusic();
// True while music plays.
bool MusicPlaying();
// Sends the music to another output from now on (tests pass a recorder); stops what plays.
// An empty factory restores the default sound device.
void SetMusicOutput(TAudioOutputFactory output);
