#pragma once

// Runs one of the peer scripts of tests/peers to its end and collects what it printed.

#include <QString>
#include <QStringList>

struct TPeerScriptResult {
    bool Ok = false;   // started, exited normally with status 0
    QString Output;    // standard output
    QString ErrorText; // what went wrong (standard error or the launch failure)
};

// The folder holding the peer scripts: $VEXO_SOURCE_DIR/tests/peers, else the source tree
// this was built from.
QString PeersDir();

// Runs PeersDir()/script with args; gives up after timeoutMs.
TPeerScriptResult RunPeerScript(const QString& script, const QStringList& args,
                                int timeoutMs = 60000);

// The value of the first "KEY=value" line of output, or an empty string.
QString OutputValue(const QString& output, const QString& key);
