#pragma once

// TSocketIO: one connected blocking socket with its input buffer. Reads lines for the control
// connection and moves streams for the data channel, reporting the bytes to a work target.

#include "ftp/client/ByteQueue.h"
#include "ftp/client/FtpProgress.h"
#include "ftp/client/SocketApi.h"
#include "ftp/client/StallWatch.h"
#include "ftp/client/TextEncoding.h"

#include <QString>
#include <atomic>
#include <mutex>

class QIODevice;
class TSocketSplice;

class TSocketIO {
public:
    explicit TSocketIO(TSocketHandle handle);
    ~TSocketIO();
    TSocketIO(const TSocketIO&) = delete;
    TSocketIO& operator=(const TSocketIO&) = delete;

    // Milliseconds a read may wait; 0 or below waits without limit. A stream being received
    // also fails ("Read timed out.") once it moved too little within that time (TStallWatch).
    int ReadTimeout = 0;
    // Milliseconds a send may go on moving too little (a peer that stops reading, or takes a
    // few bytes now and then; TStallWatch); 0 or below waits without limit. Past it the send
    // fails with socket error 10060.
    int SendTimeout = 0;
    qsizetype RecvBufferSize = 32768;
    qsizetype SendBufferSize = 32768;
    // Bytes asked of the socket at one read; the stream loop still hands the data on in
    // RecvBufferSize pieces.
    qsizetype SocketReadSize = 32768;
    // Lets a download into a local file move its bytes inside the kernel where the platform
    // can (TSocketSplice); the progress still comes in RecvBufferSize pieces.
    bool SpliceToFiles = true;
    qsizetype MaxLineLength = 16384;
    TTextEncoding Encoding = TTextEncoding::teAscii7;
    TWorkTarget* WorkTarget = nullptr;
    // When set, stream loops stop at the next piece.
    const std::atomic<bool>* AbortFlag = nullptr;

    bool IsOpen() const;
    // Open, and the peer has not closed or unread input remains.
    bool Connected();
    void Close();
    // Shuts the socket down without releasing it; safe from another thread, it wakes a
    // blocked read or send.
    void Shutdown();
    // The close resets the connection (RST) instead of ending it.
    void ResetConnectionOnClose();

    QString ReadLn();
    void WriteLn(const QString& text);
    void WriteBytes(const char* data, qsizetype size);
    // True when input is buffered or arrives within timeoutMs.
    bool WaitReadable(int timeoutMs);

    // Reads until the peer closes, writing everything to `destination`.
    void ReceiveStream(QIODevice& destination);
    // Sends `count` bytes of `source` from its current position; -1 sends to its end.
    void SendStream(QIODevice& source, qint64 count);

    TByteQueue& InputBuffer() { return m_input; }
    QString LocalAddress() const;
    QString PeerAddress() const;

private:
    void CheckOpen() const;
    // One socket read into the input buffer; returns the bytes read, 0 when the peer closed.
    qsizetype ReadFromSocket(int timeoutMs);
    // Waits for input while the watch sees the stream moving; EReadTimeout once it stalled.
    void WaitForInput(TStallWatch& watch);
    // The error of a socket read: raises it, or returns normally when the connection broke
    // after bytes that are still to be delivered (it then counts as closed).
    void ReadFailed(int error);
    [[noreturn]] void FailAndRaise(int wsaCode);
    bool Aborted() const { return AbortFlag && AbortFlag->load(); }

    // The stream loops (SocketStreams.cpp).
    class TPieces;
    void ReceiveByCopy(QIODevice& destination, TStallWatch& watch, TPieces& pieces);
    bool ReceiveBySplice(TSocketSplice& splice, TStallWatch& watch, TPieces& pieces);
    void WriteBytes(const char* data, qsizetype size, TStallWatch& watch);
    // One send of up to `size` bytes; returns the bytes sent, -1 when the wait for room ended
    // with nothing sent (the watch is asked again).
    qsizetype SendSome(const char* data, qsizetype size, const TStallWatch& watch);

    mutable std::mutex m_handleMutex; // guards m_handle against Shutdown from another thread
    TSocketHandle m_handle;
    bool m_peerClosed = false;
    int m_appliedSendTimeout = 0; // the limit the socket holds
    TByteQueue m_input;
};
