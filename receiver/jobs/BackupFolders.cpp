/*
 * Holds the fixed table of receiver files kept in the cfg folder, builds the local backup folder
 * paths, lists a folder's files and checks remote names before they become local file names.
 * FixedFiles exposes the static table as a span, so callers walk it in its stored order without
 * copying it. IsPlainFileName guards any name taken from the receiver before it is joined to a
 * path from LocalFolder.
 */
#include "receiver/jobs/BackupFolders.h"

#include <QDir>

namespace BackupFolders {

namespace {

// The order here is the order of fetch and restore; each localName is the last component of its
// remotePath, which keeps the cfg folder flat.
const TFixedFile kFixedFiles[] = {
    {"/etc/CCcam.cfg", "CCcam.cfg"},
    {"/etc/CCcam.channelinfo", "CCcam.channelinfo"},
    {"/etc/CCcam.providers", "CCcam.providers"},
    {"/etc/CCcam.prio", "CCcam.prio"},
    {"/usr/keys/cccamd.list", "cccamd.list"},
    {"/usr/keys/ignore.list", "ignore.list"},
    {"/usr/keys/mg_cfg", "mg_cfg"},
    {"/usr/keys/newcamd.list", "newcamd.list"},
    {"/usr/keys/peer.cfg", "peer.cfg"},
    {"/usr/keys/priority.list", "priority.list"},
    {"/usr/keys/replace.list", "replace.list"},
    {"/usr/bin/hypercam.cfg", "hypercam.cfg"},
    {"/usr/bin/hypercam.keys", "hypercam.keys"},
    {"/etc/tuxbox/config/oscam.conf", "oscam.conf"},
    {"/etc/tuxbox/config/oscam.provid", "oscam.provid"},
    {"/etc/tuxbox/config/oscam.server", "oscam.server"},
    {"/etc/tuxbox/config/oscam.user", "oscam.user"},
    {"/usr/bin/sbox.conf", "sbox.conf"},
    {"/usr/bin/users.sbox", "users.sbox"},
    {"/usr/keys/gbox_cfg", "gbox_cfg"},
    {"/usr/keys/cwshare.cfg", "cwshare.cfg"},
    {"/usr/keys/softcam.cfg", "softcam.cfg"},
    {"/usr/keys/SoftCam.Key", "SoftCam.Key"},
    {"/usr/keys/AutoRoll.Key", "AutoRoll.Key"},
    {"/usr/keys/Autoupdate.Key", "Autoupdate.Key"},
    {"/usr/keys/Keylist.txt", "Keylist.txt"},
    {"/usr/keys/biss_key", "biss_key"},
    {"/usr/keys/camd3.keys", "camd3.keys"},
    {"/usr/keys/ckeys", "ckeys"},
    {"/usr/keys/config", "config"},
    {"/usr/keys/constant.cw", "constant.cw"},
    {"/usr/keys/constcw", "constcw"},
    {"/usr/keys/crypto", "crypto"},
    {"/usr/keys/cryptoworks", "cryptoworks"},
    {"/usr/keys/irdeto", "irdeto"},
    {"/usr/keys/nagra", "nagra"},
    {"/usr/keys/nagra.txt", "nagra.txt"},
    {"/usr/keys/nagra2", "nagra2"},
    {"/usr/keys/seca", "seca"},
    {"/usr/keys/seca2", "seca2"},
    {"/usr/keys/via", "via"},
};

} // namespace

std::span<const TFixedFile> FixedFiles() {
    return kFixedFiles;
}

QString LocalFolder(const QString& programFolder, const char* name) {
    // programFolder must already end in a separator; the result ends in the native one, ready for
    // a file name to be appended.
    return programFolder + QString::fromLatin1(name) + QDir::separator();
}

QStringList PlainFiles(const QString& folder) {
    // Hidden files are left out, as the platform's list-box fill leaves them out: among them
    // would be a download's temporary file that a crash left behind, which is no backup.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

bool IsPlainFileName(const QString& name) {
    // A name such as "../x" or "a\b" is refused for its separator, and "." or ".." on their own,
    // so none can climb out of the folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace BackupFolders
