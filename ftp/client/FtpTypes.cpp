/*
 * Joins name, version and platform into one identifier; a platform is added only after a version.
 */
#include "ftp/client/FtpTypes.h"

QString TFtpClientInfo::ClientID() const {
    if (ClientName.isEmpty())
        return {};
    QString id = ClientName;
    if (!ClientVersion.isEmpty()) {
        id += QLatin1Char(' ') + ClientVersion;
        if (!PlatformDescription.isEmpty())
            id += QLatin1Char(' ') + PlatformDescription;
    }
    return id;
}
