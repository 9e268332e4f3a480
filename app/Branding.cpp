/*
 * Thin pass-throughs from resource identifiers to what the windows show: texts go through
 * ReadableText, while pictures and the tune come from the global resource functions.
 */
#include "app/Branding.h"

#include "resources/Pictures.h"
#include "resources/Texts.h"
#include "resources/Tune.h"

#include <QUrl>

namespace Branding {

QString ProductTitle() {
    return ReadableText(stProductTitle);
}

QString VersionText() {
    return ReadableText(stVersionText);
}

QString WebSiteCaption() {
    // Only the host part of the address becomes the button caption; the full address stays for
    // opening.
    return QUrl(WebSiteAddress()).host();
}

QString WebSiteAddress() {
    return ReadableText(stWebSiteAddress);
}

QImage BannerImage() {
    // The :: prefix calls the global resource function; unqualified, the name would resolve to
    // this function and recurse.
    return ::BannerImage();
}

QString AboutCaption() {
    return ReadableText(stAboutCaption);
}

QStringList AboutLabelTexts() {
    // The product line is joined while still scrambled and made readable as one text.
    return {Scramble(ScrambledText(stAboutProductName) + ScrambledText(stAboutVersionText)),
            ReadableText(stAboutCredit), ReadableText(stAboutDownloadHint),
            ReadableText(stAboutWebSites), ReadableText(stAboutFtpClientCredit)};
}

QImage AboutImage() {
    return ::AboutImage();
}

QByteArrayView MusicModule() {
    return ThemeModule();
}

} // namespace Branding
