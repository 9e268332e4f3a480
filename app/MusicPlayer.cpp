#include "app/MusicPlayer.h"

#include "music/Music.h"

void TSystemMusicPlayer::Start(const unsigned char* module, std::size_t length, int flags) {
    // A module that does not play, or no sound device, means silence, never an error box.
    StartMusic(module, length, flags);
}

void TSystemMusicPlayer::Stop() {
    StopMusic();
}
