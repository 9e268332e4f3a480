#pragma once

// TFtpDataChannel: the second connection that carries one transfer. Passive: a client socket
// that connects to the server's data port. Active: a one-shot listener the server connects to.

#include "ftp/client/OneShotListener.h"
#include "ftp/client/SocketIO.h"

#include <QString>
#include <memory>
#include <mutex>

struct TDataChannelSettings {
    int connectTimeout = 0;
    int readTimeout = 0; // the session's TransferTimeout, for sends as well as reads
    int listenTimeout = -1;
    TWorkTarget* workTarget = nullptr;
    const std::atomic<bool>* abortFlag = nullptr;
};

class TFtpDataChannel {
public:
    // A passive channel to host:port, not yet connected.
    TFtpDataChannel(const QString& host, quint16 port, const TDataChannelSettings& settings);
    // An active channel around a listener that is already listening.
    TFtpDataChannel(std::unique_ptr<TOneShotListener> listener,
                    const TDataChannelSettings& settings);

    // Passive: connects. Active: waits for the server's connection.
    void Open();
    TSocketIO& IO() { return *m_io; }
    // Wakes a transfer blocked on this channel; callable from any thread.
    void Shutdown();

private:
    void Adopt(TSocketHandle handle);

    TDataChannelSettings m_settings;
    QString m_host;
    quint16 m_port = 0;
    std::unique_ptr<TOneShotListener> m_listener;
    std::mutex m_mutex;
    std::unique_ptr<TSocketIO> m_io;
};
