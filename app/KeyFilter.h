#pragma once

// Key filters of the edit fields: each typed character is either let through or swallowed
// without a sound. Only typed characters are filtered; keys that type nothing (arrows, Home,
// Delete, Tab to the next field) pass, and text that arrives by the context menu's paste is
// not filtered.
//
// The maximum length of a field limits typing only, as on the desktop the program comes
// from: a longer text put into the field by the program (from the settings file) is kept
// whole, not cut.

#include <QObject>

class QLineEdit;

enum class TKeyFilterKind {
    kfAnything,  // every character
    kfIpAddress, // backspace, "." and the digits
    kfPort,      // backspace and the digits
    kfNothing,   // every typed character is swallowed
};

// True when the typed character passes the filter.
bool KeyFilterAccepts(TKeyFilterKind kind, QChar typed);

// Installs the filter on the field; it lives as long as the field. maxLength 0: no limit.
// The limit is also the field's "MaxLength" property.
void InstallKeyFilter(QLineEdit* field, TKeyFilterKind kind, int maxLength = 0);
