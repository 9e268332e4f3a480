#pragma once

// A receiver a search found: what the list of found receivers shows and what adding it to the
// receiver list needs. Texts from the network are cleaned before they land here, so they are
// safe to print on a terminal or show in a list.

#include <QString>
#include <QtGlobal>

struct TFoundReceiver {
    QString name;    // the box's host name (mDNS or the web interface), else the address
    QString address; // dotted IPv4
    quint16 webPort = 80;
    QString model; // "Brand Model"
    QString image; // "distro version"

    friend bool operator==(const TFoundReceiver&, const TFoundReceiver&) = default;
};

// A text read off the network as one line fit for a terminal or a list: control characters
// (escape sequences, line ends) become spaces, runs of spaces one, and it is cut to maxLength.
QString CleanNetworkText(const QString& text, qsizetype maxLength = 80);
