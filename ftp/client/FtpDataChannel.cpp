#include "ftp/client/FtpDataChannel.h"

#include "ftp/client/TcpConnection.h"

namespace {

constexpr qsizetype kSocketReadSize = 256 * 1024;

} // namespace

TFtpDataChannel::TFtpDataChannel(const QString& host, quint16 port,
                                 const TDataChannelSettings& settings)
    : m_settings(settings)
    , m_host(host)
    , m_port(port) {}

TFtpDataChannel::TFtpDataChannel(std::unique_ptr<TOneShotListener> listener,
                                 const TDataChannelSettings& settings)
    : m_settings(settings)
    , m_listener(std::move(listener)) {}

void TFtpDataChannel::Open() {
    if (m_listener) {
        Adopt(m_listener->Accept(m_settings.listenTimeout, m_settings.abortFlag));
        m_listener.reset(); // the listening socket closes once the server is in
    } else {
        Adopt(ConnectTcp(m_host, m_port, m_settings.connectTimeout));
    }
}

void TFtpDataChannel::Adopt(TSocketHandle handle) {
    auto io = std::make_unique<TSocketIO>(handle);
    io->ReadTimeout = m_settings.readTimeout;
    io->SendTimeout = m_settings.readTimeout;
    io->WorkTarget = m_settings.workTarget;
    io->AbortFlag = m_settings.abortFlag;
    // Larger socket reads than the 32 KiB pieces a download hands on: fewer system calls per
    // byte, and still a small fixed amount of memory. Uploads keep 32 KiB sends, each one a
    // progress step.
    io->SocketReadSize = kSocketReadSize;
    std::lock_guard lock(m_mutex);
    m_io = std::move(io);
}

void TFtpDataChannel::Shutdown() {
    std::lock_guard lock(m_mutex);
    if (m_io)
        m_io->Shutdown();
}
