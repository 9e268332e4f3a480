#include "app/Branding.h"

namespace Branding {

QString ProductTitle() {
    return QStringLiteral("VEXO Receiver Manager");
}

QString VersionText() {
    return QStringLiteral("Version 1.0");
}

QString WebSiteCaption() {
    return QStringLiteral("vexo web site");
}

QString WebSiteAddress() {
    return QStringLiteral("http://127.0.0.1/");
}

QImage BannerImage() {
    return {};
}

QString AboutCaption() {
    return QStringLiteral("About");
}

QStringList AboutLabelTexts() {
    return {ProductTitle() + QStringLiteral(" ") + VersionText(), QStringLiteral("by the author"),
            QStringLiteral("latest version at"), QStringLiteral("web sites"),
            QStringLiteral("FTP client credit")};
}

QImage AboutImage() {
    return {};
}

QByteArrayView MusicModule() {
    return {};
}

} // namespace Branding
