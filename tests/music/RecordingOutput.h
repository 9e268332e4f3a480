#pragma once

// An audio output for tests: records what the player did with it, without a sound device.

#include "music/AudioOutput.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What every output made by one factory saw; shared with the test.
struct TRecording {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events; // "open", "close", "refused", "write after close"
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;
    long long loudSamples = 0; // samples with |value| > 64
    bool refuseOpen = false;

    // Waits until done() holds (checked under the lock); false after a generous cap.
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), done);
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    long long Frames() {
        std::lock_guard lock(mutex);
        return frames;
    }
};

class TRecordingOutput : public TAudioOutput {
public:
    explicit TRecordingOutput(std::shared_ptr<TRecording> recording)
        : m_recording(std::move(recording)) {}

    bool Open(int sampleRate, int channels) override {
        std::lock_guard lock(m_recording->mutex);
        if (m_recording->refuseOpen) {
            Note("refused");
            return false;
        }
        m_recording->sampleRate = sampleRate;
        m_recording->channels = channels;
        m_open = true;
        Note("open");
        return true;
    }
    bool Write(const std::int16_t* samples, std::size_t frames) override {
        std::lock_guard lock(m_recording->mutex);
        if (!m_open) {
            Note("write after close");
            return false;
        }
        m_recording->frames += static_cast<long long>(frames);
        for (std::size_t i = 0; i < frames * 2; ++i) {
            if (samples[i] > 64 || samples[i] < -64)
                ++m_recording->loudSamples;
        }
        m_recording->changed.notify_all();
        return true;
    }
    void Close() override {
        std::lock_guard lock(m_recording->mutex);
        m_open = false;
        Note("close");
    }

private:
    void Note(const char* event) {
        m_recording->events.push_back(event);
        m_recording->changed.notify_all();
    }

    std::shared_ptr<TRecording> m_recording;
    bool m_open = false;
};

inline TAudioOutputFactory RecordingFactory(const std::shared_ptr<TRecording>& recording) {
    return [recording] { return std::make_unique<TRecordingOutput>(recording); };
}
