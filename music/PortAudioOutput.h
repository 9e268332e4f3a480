#pragma once

// The system's default sound device through PortAudio.

#include "music/AudioOutput.h"

using PaStream = void;

class TPortAudioOutput : public TAudioOutput {
public:
    TPortAudioOutput() = default;
    ~TPortAudioOutput() override;
    TPortAudioOutput(const TPortAudioOutput&) = delete;
    TPortAudioOutput& operator=(const TPortAudioOutput&) = delete;

    bool Open(int sampleRate, int channels) override;
    bool Write(const std::int16_t* samples, std::size_t frames) override;
    void Close() override;

private:
    bool m_initialised = false;
    PaStream* m_stream = nullptr;
};

// A factory for the default device, the player's default.
TAudioOutputFactory DefaultAudioOutput();
