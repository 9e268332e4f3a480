#pragma once

// Reading the server's FEAT announcement.

#include <QString>
#include <QStringList>

// True when a line, leading spaces removed, starts with `name` as its first word (any case).
bool IsFeatureAnnounced(const QStringList& featureLines, const QString& name);

// The words after "LANG", split at ";", trimmed, empty ones dropped.
QStringList AnnouncedLanguages(const QStringList& featureLines);

// True when "SITE" is announced with "ZONE" among its ";"-separated subcommands.
bool IsSiteZoneAnnounced(const QStringList& featureLines);

// True for the greetings of servers known to answer "SITE ZONE".
bool IsZoneGreeting(const QString& firstGreetingLine);
