#pragma once

// What a receiver's web interface says about itself: the /api/about JSON answer and the older
// /web/about XML answer, each turned into the facts the list of found receivers shows, or
// nothing when the body is not a receiver's (another web server, a broken or oversized body).

#include <QByteArray>
#include <QString>
#include <optional>

// A body larger than this is no about answer: a request stops reading there.
constexpr qint64 kMaxAboutBytes = 256 * 1024;

struct TAboutFacts {
    QString hostName; // empty when the answer names none
    QString model;    // "Brand Model", or the model alone
    QString image;    // "distro version", or what the answer has of it

    friend bool operator==(const TAboutFacts&, const TAboutFacts&) = default;
};

// GET /api/about: {"info": {"brand": ..., "model": ..., "imagedistro": ..., "imagever": ...}}.
std::optional<TAboutFacts> ParseApiAbout(const QByteArray& body);
// GET /web/about: <e2abouts><e2about><e2model>...</e2model><e2imageversion>...</e2about>.
std::optional<TAboutFacts> ParseWebAbout(const QByteArray& body);
