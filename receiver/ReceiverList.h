#pragma once

// The receivers of a household: each with its name, how VEXO reaches it, and the folder its
// backups live in; one of them is the current one, which the window's fields show and a run of
// the command line reaches unless told otherwise.
//
// The settings file keeps them. Its first six lines stay what they always were, the current
// receiver's connection settings, so a file written here still opens in an older VEXO (which
// keeps the lines after the sixth as they are). After them, one section per receiver:
//
//     [receiver]
//     name=Living room
//     address=192.168.1.10
//     user=root
//     ftp port=21
//     telnet port=23
//     web port=80
//     way in=ftp and telnet
//     backups=receivers/Living room
//     current=yes
//
// A file without sections (every file before there were several receivers) opens as a list
// of one: the receiver its six lines describe, which also owns the backups in the data folder
// itself. Lines of a section this version does not know are kept.

#include "receiver/Receiver.h"

#include <QList>
#include <QString>
#include <QStringList>

// How VEXO reaches a receiver's files and shell.
enum class TWayIn { FtpAndTelnet };

struct TReceiverProfile {
    QString name;
    TReceiver connection;
    TWayIn wayIn = TWayIn::FtpAndTelnet;
    // Its backups' folder, relative to the data folder and written with "/".
    QString backupFolder;
    // The receiver the settings described before there was a list: the backups made then lie
    // in the data folder itself and are listed as its own.
    bool holdsOldBackups = false;
    // Lines of its section this version does not understand, written back unchanged.
    QStringList otherLines;
};

class TReceiverList {
public:
    // The list of a missing settings file: one receiver with the defaults.
    TReceiverList();
    // The list the settings file's lines describe; never empty.
    static TReceiverList FromLines(const QStringList& lines);
    // The lines with the current receiver in the first six and every receiver's section after
    // the lines that are not ours. A password is written only where the profile holds one (the
    // caller empties those the keyring keeps).
    QStringList IntoLines(QStringList lines) const;

    const QList<TReceiverProfile>& Profiles() const { return m_profiles; }
    int CurrentIndex() const { return m_current; }
    TReceiverProfile& Profile(int index) { return m_profiles[index]; }
    const TReceiverProfile& Current() const { return m_profiles[m_current]; }
    TReceiverProfile& Current() { return m_profiles[m_current]; }
    // The index of the receiver of that name (names compare without regard to case), or -1.
    int IndexOf(const QString& name) const;
    void SetCurrent(int index);

    // Adds the receiver under a name no other has (" (2)" and so on added where needed) and a
    // backup folder of its own; returns its index.
    int Add(TReceiverProfile profile);
    // A copy of the receiver under a new name, with backups of its own.
    int Duplicate(int index);
    // False when the name is empty or another receiver has it; the backup folder stays.
    bool Rename(int index, const QString& name);
    // The backup folder the receiver's name would give it ("receivers/" and the name made fit
    // for a folder), or nothing when another receiver has that folder.
    QString FolderOfName(int index) const;
    // The index of the first receiver at that address, or -1.
    int IndexOfAddress(const QString& address) const;
    // The last receiver is never removed: the window always has one to show. False then.
    bool Remove(int index);

    // The name itself when no receiver has it yet, else with " (2)", " (3)"...
    QString FreeName(const QString& wanted) const;

private:
    struct TEmpty {};
    explicit TReceiverList(TEmpty) {}
    bool FolderTaken(const QString& folder) const;
    QString FreeFolder(const QString& name) const;
    // Gives every receiver a name and a backup folder of its own where the file had none, or
    // shared one with another.
    void MendNamesAndFolders();

    QList<TReceiverProfile> m_profiles;
    int m_current = 0;
};

namespace ReceiverFolders {

// A receiver's name made fit to be a folder's name on every system: characters Windows
// refuses and control characters become "_", trailing dots and spaces go, the device names
// (CON, NUL, COM1...) get a "_"; never empty, "." or "..".
QString FolderName(const QString& receiverName);

// What a receiver's name is when nobody gave one: its address, or "Receiver".
QString DefaultName(const TReceiver& connection);

} // namespace ReceiverFolders
