#pragma once

// TByteQueue: the first-in first-out input buffer of a socket. Socket reads append at the
// back (straight into reserved space, no copy); consumers take bytes from the front.

#include <QByteArray>
#include <memory>

class TByteQueue {
public:
    qsizetype size() const { return m_tail - m_head; }
    bool isEmpty() const { return m_tail == m_head; }
    const char* data() const { return m_buffer.get() + m_head; }

    // Reserves room for `count` more bytes and returns where they go; commit() then says
    // how many were actually written there.
    char* reserve(qsizetype count);
    void commit(qsizetype count) { m_tail += count; }

    void append(const char* bytes, qsizetype count);
    // Index of `byte` counted from the front, searching from `from`; -1 when absent.
    qsizetype indexOf(char byte, qsizetype from = 0) const;
    QByteArray take(qsizetype count);
    void discard(qsizetype count);

private:
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
    qsizetype m_head = 0;
    qsizetype m_tail = 0;
};
