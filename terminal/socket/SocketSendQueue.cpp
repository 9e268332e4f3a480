/*
 * Keeps outgoing bytes in order across fixed buffers. Append fills the tail buffer, Peek exposes
 * the unsent ranges of the leading buffers without copying, and Consume moves the head forward by
 * what the network accepted. m_size always equals the sum of end - start over all buffers.
 */
#include "terminal/socket/SocketSendQueue.h"

#include <algorithm>
#include <cstring>

void TSocketSendQueue::Append(const char* data, qint64 len) {
    while (len > 0) {
        // A new buffer is opened only when the tail is full; 3000 bytes into an empty queue fill
        // 1460, 1460 and 80.
        if (m_buffers.empty() || m_buffers.back().end == BufferSize)
            m_buffers.emplace_back();
        Buffer& tail = m_buffers.back();
        const int room = BufferSize - tail.end;
        const int chunk = static_cast<int>(std::min<qint64>(room, len));
        std::memcpy(tail.bytes.data() + tail.end, data, static_cast<size_t>(chunk));
        tail.end += chunk;
        m_size += chunk;
        data += chunk;
        len -= chunk;
    }
}

void TSocketSendQueue::Clear() {
    m_buffers.clear();
    m_size = 0;
}

int TSocketSendQueue::Peek(std::span<std::span<const char>> parts) const {
    int filled = 0;
    for (const Buffer& buffer : m_buffers) {
        if (filled == static_cast<int>(parts.size()))
            break;
        // A partly sent buffer contributes only its range from start to end. The spans stay valid
        // until Consume or Clear removes their buffer.
        parts[static_cast<size_t>(filled++)] = std::span<const char>(
            buffer.bytes.data() + buffer.start, static_cast<size_t>(buffer.end - buffer.start));
    }
    return filled;
}

void TSocketSendQueue::Consume(qint64 count) {
    while (count > 0 && !m_buffers.empty()) {
        Buffer& head = m_buffers.front();
        // Sending 2000 bytes with a full head takes its 1460 bytes and drops it, then takes 540
        // from the next buffer.
        const int taken = static_cast<int>(std::min<qint64>(head.end - head.start, count));
        head.start += taken;
        m_size -= taken;
        count -= taken;
        if (head.start == head.end)
            m_buffers.pop_front();
    }
}
