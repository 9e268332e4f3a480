#pragma once

// The asynchronous socket's outgoing bytes: a list of fixed 1460-byte buffers (one TCP segment
// each), filled at the tail and drained from the head as the network accepts them. Not
// synchronised itself; the socket guards it with its lock.

#include <QtGlobal>
#include <array>
#include <deque>
#include <span>

class TSocketSendQueue {
public:
    static constexpr int BufferSize = 1460;

    // Appends `len` bytes; nothing for len <= 0.
    void Append(const char* data, qint64 len);
    void Clear();
    bool IsEmpty() const { return m_size == 0; }
    qint64 Size() const { return m_size; }
    int BufferCount() const { return static_cast<int>(m_buffers.size()); }

    // The pending bytes of the first buffers, at most parts.size() of them, in order.
    // Returns how many entries were filled.
    int Peek(std::span<std::span<const char>> parts) const;
    // Removes `count` bytes from the head (at most Size()).
    void Consume(qint64 count);

private:
    struct Buffer {
        std::array<char, BufferSize> bytes;
        int start = 0;
        int end = 0;
    };
    std::deque<Buffer> m_buffers;
    qint64 m_size = 0;
};
