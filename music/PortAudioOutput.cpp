/*
 * Plays the tracker player's PCM through PortAudio's default output as a stream with blocking
 * writes. Open initialises the library, then opens and starts the stream; Write pushes frames into
 * it; Close aborts and closes the stream, then terminates the library. Open and the destructor
 * both begin with Close, so each Open starts from nothing and nothing stays open after the object
 * goes.
 */
#include "music/PortAudioOutput.h"

#include "music/QuietAudio.h"

#include <portaudio.h>

namespace {

// The device plays from a buffer of 65536 bytes: 16384 stereo 16-bit frames.
constexpr unsigned long kBufferFrames = 16384;
constexpr unsigned long kChunkFrames = 1024;

} // namespace

TPortAudioOutput::~TPortAudioOutput() {
    Close();
}

bool TPortAudioOutput::Open(int sampleRate, int channels) {
    Close();
    QuietAudioBackends();
    if (Pa_Initialize() != paNoError)
        return false;
    m_initialised = true;

    PaStreamParameters output{};
    output.device = Pa_GetDefaultOutputDevice();
    if (output.device == paNoDevice) {
        Close();
        return false;
    }
    output.channelCount = channels;
    output.sampleFormat = paInt16;
    // The latency asked for is the buffer in seconds: 16384 frames at 48000 Hz is about 0.34 s.
    output.suggestedLatency = double(kBufferFrames) / sampleRate;
    if (Pa_OpenStream(&m_stream, nullptr, &output, sampleRate, kChunkFrames, paNoFlag, nullptr,
                      nullptr) != paNoError) {
        // Cleared before Close, so Close does not abort or close a stream that was never opened.
        m_stream = nullptr;
        Close();
        return false;
    }
    if (Pa_StartStream(m_stream) != paNoError) {
        Close();
        return false;
    }
    return true;
}

bool TPortAudioOutput::Write(const std::int16_t* samples, std::size_t frames) {
    if (!m_stream)
        return false;
    const PaError result = Pa_WriteStream(m_stream, samples, static_cast<unsigned long>(frames));
    // An underflow only means the device ran dry for a moment; carry on.
    return result == paNoError || result == paOutputUnderflowed;
}

void TPortAudioOutput::Close() {
    if (m_stream) {
        // Abort rather than stop drops what is still buffered, as the interface's Close promises.
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
        m_stream = nullptr;
    }
    if (m_initialised) {
        Pa_Terminate();
        m_initialised = false;
    }
}

TAudioOutputFactory DefaultAudioOutput() {
    return [] { return std::make_unique<TPortAudioOutput>(); };
}
