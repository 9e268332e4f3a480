#pragma once

// The target name of a receiver's entry in Windows' Credential Manager. Target names are
// compared without regard to letter case, so "Living room" and "living room" would share one
// entry; the name is therefore written in a form whose letters are all lower case: upper-case
// and non-ASCII characters, "%" and the control characters become %XX of their UTF-8 bytes
// (hex digits in upper case). Different names always give different targets, also when
// compared without case, and the usual lower-case names stay readable in the system's
// credential list: "VEXO/%4Civing room".

#include <QString>

QString CredentialTargetName(const QString& account);
