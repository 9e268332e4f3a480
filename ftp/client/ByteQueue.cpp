/*
 * Keeps the queued bytes in one heap buffer between m_head and m_tail. reserve() makes room at the
 * back by sliding the live bytes to the front, or else by growing the buffer. discard() moves the
 * head forward and resets both ends to zero once the queue is empty.
 */
#include "ftp/client/ByteQueue.h"

#include <algorithm>
#include <cstring>

char* TByteQueue::reserve(qsizetype count) {
    if (m_capacity - m_tail >= count)
        return m_buffer.get() + m_tail;
    const qsizetype used = size();
    // Sliding is used only when the live bytes fill at most half the buffer, which keeps the copy
    // small. For example, capacity 64 with 20 bytes live and 30 wanted slides them to the front,
    // leaving tail 20 and 44 free.
    if (m_capacity - used >= count && used <= m_capacity / 2) {
        // Enough room once the consumed front is dropped.
        std::memmove(m_buffer.get(), m_buffer.get() + m_head, static_cast<size_t>(used));
    } else {
        // The buffer at least doubles. For example, capacity 64 with 40 live and 30 wanted grows
        // to max(128, 70) = 128.
        const qsizetype capacity = std::max<qsizetype>(m_capacity * 2, used + count);
        auto grown = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
        if (used > 0)
            std::memcpy(grown.get(), m_buffer.get() + m_head, static_cast<size_t>(used));
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    m_head = 0;
    m_tail = used;
    return m_buffer.get() + m_tail;
}

void TByteQueue::append(const char* bytes, qsizetype count) {
    if (count <= 0)
        return;
    std::memcpy(reserve(count), bytes, static_cast<size_t>(count));
    commit(count);
}

qsizetype TByteQueue::indexOf(char byte, qsizetype from) const {
    if (from >= size())
        return -1;
    const void* found = std::memchr(data() + from, byte, static_cast<size_t>(size() - from));
    return found ? static_cast<const char*>(found) - data() : -1;
}

QByteArray TByteQueue::take(qsizetype count) {
    count = std::min(count, size());
    QByteArray bytes(data(), count);
    discard(count);
    return bytes;
}

void TByteQueue::discard(qsizetype count) {
    m_head += std::min(count, size());
    // Resetting on empty lets the next reserve() use the whole buffer without a move.
    if (m_head == m_tail)
        m_head = m_tail = 0;
}
