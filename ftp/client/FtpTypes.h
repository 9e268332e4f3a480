#pragma once

// Setting types and the session's events.

#include <QString>
#include <QtGlobal>
#include <functional>

class TFtpClient;

enum TFtpTransferType { ftASCII, ftBinary };
enum TIPVersion { ipV4, ipV6 };
// Only direct connections (fpcmNone) are built; the other values name proxy logins.
enum TFtpProxyType { fpcmNone, fpcmUserSite, fpcmSite, fpcmOpen, fpcmUserPass, fpcmTransparent };

enum TFtpStatus {
    hsResolving,
    hsConnecting,
    hsConnected,
    hsDisconnecting,
    hsDisconnected,
    hsStatusText,
    ftpTransfer,
    ftpReady,
    ftpAborted,
};

struct TFtpProxySettings {
    TFtpProxyType ProxyType = fpcmNone;
    QString Host;
    quint16 Port = 0;
};

struct TFtpClientInfo {
    QString ClientName;
    QString ClientVersion;
    QString PlatformDescription;

    // "Name Version Platform", the parts present; empty without a name.
    QString ClientID() const;
};

using TNotifyEvent = std::function<void(TFtpClient* ASender)>;
using TStatusEvent =
    std::function<void(TFtpClient* ASender, TFtpStatus AStatus, const QString& AStatusText)>;

// The published settings of a session, with their values at creation.
struct TFtpSettings {
    QString Host;
    quint16 Port = 21;
    QString Username;
    QString Password;
    bool AutoLogin = true;
    bool Passive = false;
    // Milliseconds; -1 and 0 wait without limit.
    int ReadTimeout = 60000;
    int TransferTimeout = 0;
    // Milliseconds; -1 waits without limit.
    int ListenTimeout = 10000;
    TIPVersion IPVersion = ipV4;
    TFtpProxySettings ProxySettings;
    bool UseExtensionDataPort = false;
    bool PassiveUseControlHost = false;
    bool UseMLIS = true;
    QString ExternalIP;
    quint16 DataPort = 0;
    quint16 DataPortMin = 0;
    quint16 DataPortMax = 0;
    QString Account;
    TFtpClientInfo ClientInfo;
    // Milliseconds; 0 is a plain blocking connect.
    int ConnectTimeout = 0;
    // Query the features after login.
    bool AutoFeatures = true;
    // A listing larger than this many bytes is refused (EFtpListingTooLarge) instead of being
    // held in memory.
    qint64 MaxListingSize = 64 * 1024 * 1024;
};
