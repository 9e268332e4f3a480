#include "app/MusicPlayer.h"

void TSystemMusicPlayer::Start(const unsigned char* module, std::size_t length, int flags) {
    (void)module;
    (void)length;
    (void)flags;
}

void TSystemMusicPlayer::Stop() {}
