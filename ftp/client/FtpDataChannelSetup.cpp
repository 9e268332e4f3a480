// Setting up the data channel of a transfer: PASV or EPSV for passive mode, a listener with
// PORT or EPRT for active mode.

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpDataAddress.h"
#include "ftp/client/FtpDataChannel.h"
#include "ftp/client/FtpExceptions.h"
#include "ftp/client/FtpFeatures.h"
#include "ftp/client/FtpReplyCodes.h"
#include "ftp/client/SocketIO.h"

using namespace FtpReply;

// Builds a passive channel without connecting it; the caller opens it. When FEAT announced PRET,
// the transfer command is sent ahead so the server learns which transfer the data port is for.
std::unique_ptr<TFtpDataChannel> TFtpClient::SetUpPassive(const QString& transferCommand) {
    if (IsFeatureAnnounced(m_featureLines, QStringLiteral("PRET")))
        SendCommand(QStringLiteral("PRET ") + transferCommand);
    const TDataChannelSettings settings{ConnectTimeout, TransferTimeout, ListenTimeout, &m_progress,
                                        &m_abort};
    if (m_usingExtendedPorts) {
        // EPSV is tried only while extended ports are on; any reply other than 229 turns them off
        // for the rest of the session and falls through to PASV. For example, a 500 to EPSV sends
        // this and every later transfer straight to PASV.
        if (SendCommand(QStringLiteral("EPSV")) == kExtendedPassiveMode) {
            TFtpDataAddress address;
            try {
                address = ParseEpsvReply(m_lastReply.Text().value(0));
            } catch (const EFtpInvalidPort&) {
                SendCommand(QStringLiteral("ABOR"));
                throw;
            }
            // An EPSV reply normally carries only a port, as in "(|||6446|)", so an empty host
            // falls back to the Host setting of the control connection.
            const QString host = address.host.isEmpty() ? Host : address.host;
            return std::make_unique<TFtpDataChannel>(host, address.port, settings);
        }
        m_usingExtendedPorts = false;
    }
    SendCommand(QStringLiteral("PASV"), {kPassiveMode});
    TFtpDataAddress address = ParsePasvReply(m_lastReply.Text().value(0));
    // The address from the 227 reply is replaced by the control socket's peer address, while its
    // port is kept.
    if (PassiveUseControlHost)
        address.host = IO().PeerAddress();
    return std::make_unique<TFtpDataChannel>(address.host, address.port, settings);
}

std::unique_ptr<TFtpDataChannel> TFtpClient::SetUpActive() {
    // The listener is bound before PORT or EPRT goes out, so the announced port is the one
    // actually bound. ExternalIP changes only the announced address, not where the listener binds.
    auto listener = std::make_unique<TOneShotListener>();
    listener->Listen(IO().LocalAddress(), DataPort, DataPortMin, DataPortMax);
    const QString address = ExternalIP.isEmpty() ? listener->BoundAddress() : ExternalIP;
    const quint16 port = listener->BoundPort();
    bool sent = false;
    if (m_usingExtendedPorts) {
        // In EPRT, "|1|" is address family 1, IPv4. A refused EPRT falls back to PORT for this
        // transfer only: unlike a refused EPSV, it leaves m_usingExtendedPorts on.
        sent = SendCommand(QStringLiteral("EPRT |1|%1|%2|").arg(address).arg(port)) == kCommandOk;
    }
    if (!sent)
        SendCommand(QStringLiteral("PORT ") + PortArgument(address, port), {kCommandOk});
    const TDataChannelSettings settings{ConnectTimeout, TransferTimeout, ListenTimeout, &m_progress,
                                        &m_abort};
    return std::make_unique<TFtpDataChannel>(std::move(listener), settings);
}

// The channel is swapped under m_channelMutex, the same lock AbortTransfer holds while it reads
// m_dataChannel. A replaced channel is destroyed inside the lock.
void TFtpClient::SetDataChannel(std::unique_ptr<TFtpDataChannel> channel) {
    std::lock_guard lock(m_channelMutex);
    m_dataChannel = std::move(channel);
}
