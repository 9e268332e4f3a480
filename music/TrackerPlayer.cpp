#include "music/TrackerPlayer.h"

#include <libopenmpt/libopenmpt.h>

namespace {

constexpr std::size_t kChunkFrames = 1024; // about 21 ms: how soon Stop is noticed

void IgnoreLog(const char*, void*) {}

} // namespace

// The player's memory while a tune plays: the copied bytes and libopenmpt's module.
struct TTrackerPlayer::Module {
    std::vector<char> bytes;
    openmpt_module* handle = nullptr;
    ~Module() {
        if (handle)
            openmpt_module_destroy(handle);
    }
};

TTrackerPlayer::TTrackerPlayer(TAudioOutputFactory output)
    : m_output(std::move(output)) {}

TTrackerPlayer::~TTrackerPlayer() {
    Stop();
}

void TTrackerPlayer::SetOutput(TAudioOutputFactory output) {
    Stop();
    m_output = std::move(output);
}

bool TTrackerPlayer::Start(const void* bytes, std::size_t length, int flags) {
    Stop();
    if (!(flags & mfMemory) || !bytes || length == 0)
        return false;
    auto module = std::make_unique<Module>();
    const auto* first = static_cast<const char*>(bytes);
    module->bytes.assign(first, first + length);
    int error = 0;
    module->handle =
        openmpt_module_create_from_memory2(module->bytes.data(), module->bytes.size(), IgnoreLog,
                                           nullptr, nullptr, nullptr, &error, nullptr, nullptr);
    if (!module->handle)
        return false;
    openmpt_module_set_repeat_count(module->handle, (flags & mfNoLoop) ? 0 : -1);

    m_module = std::move(module);
    m_stop = false;
    m_playing = true;
    m_thread = std::thread(&TTrackerPlayer::Run, this, m_module.get());
    return true;
}

void TTrackerPlayer::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_module.reset();
    m_playing = false;
}

void TTrackerPlayer::Run(Module* module) {
    std::unique_ptr<TAudioOutput> output = m_output ? m_output() : nullptr;
    // Opening is always tried, even when Stop came at once, so the device is closed again
    // by the same thread that opened it.
    if (output && output->Open(kSampleRate, kChannels)) {
        std::vector<std::int16_t> samples(kChunkFrames * kChannels);
        while (!m_stop) {
            const std::size_t frames = openmpt_module_read_interleaved_stereo(
                module->handle, kSampleRate, kChunkFrames, samples.data());
            if (frames == 0 || !output->Write(samples.data(), frames))
                break;
        }
        output->Close();
    }
    m_playing = false;
}
