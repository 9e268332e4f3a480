#pragma once

// The product's texts and pictures as the windows show them: the scrambled texts made
// readable, the JPEG pictures decoded, the tune's bytes. Each is one call into the resources.

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>

namespace Branding {

QString ProductTitle();
QString VersionText();
// The caption of the web-site button and the address it opens.
QString WebSiteCaption();
QString WebSiteAddress();

QImage BannerImage();

// The About window: caption, the five label texts (product and version, author, download
// hint, web sites, credit of the outside FTP client), picture and tune.
QString AboutCaption();
QStringList AboutLabelTexts();
QImage AboutImage();
QByteArrayView MusicModule();

} // namespace Branding
