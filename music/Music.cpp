/*
 * Forwards the free music functions to one tracker player made on first use, which plays through
 * the default sound device until SetMusicOutput swaps its factory.
 */
#include "music/Music.h"

#include "music/PortAudioOutput.h"

namespace {

TTrackerPlayer& Player() {
    static TTrackerPlayer player(DefaultAudioOutput());
    return player;
}

} // namespace

bool StartMusic(const void* bytes, std::size_t length, int flags) {
    return Player().Start(bytes, length, flags);
}

void StopMusic() {
    Player().Stop();
}

bool MusicPlaying() {
    return Player().IsPlaying();
}

void SetMusicOutput(TAudioOutputFactory output) {
    Player().SetOutput(output ? std::move(output) : DefaultAudioOutput());
}
