#pragma once

// Where the tracker player's rendered sound goes: the sound device, or a recorder in tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class TAudioOutput {
public:
    virtual ~TAudioOutput() = default;
    // Opens the output for interleaved 16-bit PCM. False when there is no device; the player
    // then stays silent and reports nothing.
    virtual bool Open(int sampleRate, int channels) = 0;
    // Plays `frames` frames; blocks while the device's buffer is full. False when the device
    // failed, which ends the playback quietly.
    virtual bool Write(const std::int16_t* samples, std::size_t frames) = 0;
    // Stops at once (what is still buffered is dropped) and closes the device.
    virtual void Close() = 0;
};

using TAudioOutputFactory = std::function<std::unique_ptr<TAudioOutput>()>;
