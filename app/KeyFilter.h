#pragma once

// Key filters of the edit fields: each typed character is either let through or swallowed
// without a sound. Only typed characters are filtered; keys that type nothing (arrows, Home,
// Delete) pass, and text that arrives by the context menu's paste is not filtered.

#include <QObject>

class QLineEdit;

enum class TKeyFilterKind {
    kfIpAddress, // backspace, "." and the digits
    kfPort,      // backspace and the digits
    kfNothing,   // every typed character is swallowed
};

// True when the typed character passes the filter.
bool KeyFilterAccepts(TKeyFilterKind kind, QChar typed);

// Installs the filter on the field; it lives as long as the field.
void InstallKeyFilter(QLineEdit* field, TKeyFilterKind kind);
