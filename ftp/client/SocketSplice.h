#pragma once

// TSocketSplice: the download fast path. On Linux the bytes go from the socket into the local
// file inside the kernel (splice through a pipe), so they are copied once, into the page cache,
// instead of into this process and out again. Where the platform or the destination does not
// allow it, Open() gives nothing and the caller copies through a buffer.

#include "ftp/client/SocketApi.h"

#include <QtGlobal>
#include <memory>

class QIODevice;
class QFileDevice;

class TSocketSplice {
public:
    // A splice into `destination` when it is a local file this can write behind the device's
    // back; nullptr otherwise.
    static std::unique_ptr<TSocketSplice> Open(QIODevice& destination);
    // Puts the device's position after the bytes written behind its back.
    ~TSocketSplice();
    TSocketSplice(const TSocketSplice&) = delete;
    TSocketSplice& operator=(const TSocketSplice&) = delete;

    // Moves what the socket holds, up to the pipe's capacity, into the file. Returns the bytes
    // moved, 0 when the peer closed the connection, and below 0 for a socket error (the
    // system's error number left as it was: a would-block or an interrupt means try again).
    // A file that cannot be written raises EFileStreamError.
    qint64 Move(TSocketHandle socket);
    // False once the file turned out not to take spliced bytes (a file system without the
    // support): the bytes of that Move went in through the device, the rest must follow so.
    bool Usable() const { return m_usable; }

private:
    TSocketSplice(QFileDevice& file, int pipeRead, int pipeWrite, qint64 capacity);
    void Drain(qint64 count);
    void DrainThroughDevice(qint64 count);

    QFileDevice& m_file;
    int m_pipeRead;
    int m_pipeWrite;
    qint64 m_capacity;
    qint64 m_startPos;
    qint64 m_moved = 0;
    bool m_usable = true;
};
