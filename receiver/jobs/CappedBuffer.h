#pragma once

// A memory buffer for a small file read from the receiver.

#include <QBuffer>

// Holds at most a limit of bytes; what comes beyond is counted as an overflow and dropped,
// so a receiver sending more than it announced cannot fill the memory.
class TCappedBuffer : public QBuffer {
public:
    explicit TCappedBuffer(qint64 limit)
        : m_limit(limit) {}
    bool Overflowed() const { return m_overflowed; }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (size() + length > m_limit) {
            m_overflowed = true;
            return length;
        }
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_limit;
    bool m_overflowed = false;
};
