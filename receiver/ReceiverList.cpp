/*
 * Reads the receiver list from the settings file's lines and writes it back. FromLines parses the
 * "[receiver]" sections after the six setting lines, then overwrites the current profile's
 * connection with those six lines and mends names and backup folders. IntoLines writes the current
 * connection into the six lines and one section per profile. FreeName and FreeFolder keep names
 * and folders unique without regard to case for both Add and MendNamesAndFolders.
 */
#include "receiver/ReceiverList.h"

#include "receiver/SettingsFile.h"

#include <QRegularExpression>

namespace {

const QString kSectionHeader = QStringLiteral("[receiver]");
const QString kWayInFtpAndTelnet = QStringLiteral("ftp and telnet");
const QString kReceiversFolder = QStringLiteral("receivers/");

// Where the receivers' sections begin: the first "[receiver]" after the six lines, or -1.
int FirstSection(const QStringList& lines) {
    // The search starts after the six setting lines, so a header-like value in them is never taken
    // for a section.
    for (int i = SettingsFile::kSettingLineCount; i < lines.size(); ++i) {
        if (lines[i].trimmed() == kSectionHeader)
            return i;
    }
    return -1;
}

bool IsPort(const QString& text, quint16* port) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

// One "key=value" line into the profile; false when the key is not one of ours.
bool ReadKey(TReceiverProfile& profile, const QString& key, const QString& value, bool* current) {
    // User and password keep their value as written; other values are trimmed. A bad port leaves
    // the default but still counts as read, while a "way in" other than the known one returns
    // false, so its line is kept in otherLines.
    TReceiver& c = profile.connection;
    if (key == u"name")
        profile.name = value.trimmed();
    else if (key == u"address")
        c.address = value.trimmed();
    else if (key == u"user")
        c.user = value;
    else if (key == u"password")
        c.password = value;
    else if (key == u"ftp port")
        return IsPort(value, &c.ftpPort) || true;
    else if (key == u"telnet port")
        return IsPort(value, &c.telnetPort) || true;
    else if (key == u"web port")
        return IsPort(value, &c.webPort) || true;
    else if (key == u"way in")
        return value.trimmed() == kWayInFtpAndTelnet;
    else if (key == u"backups")
        profile.backupFolder = value.trimmed();
    else if (key == u"old backups")
        profile.holdsOldBackups = value.trimmed() == u"here";
    else if (key == u"current")
        *current = value.trimmed() == u"yes";
    else
        return false;
    return true;
}

QStringList SectionLines(const TReceiverProfile& profile, bool current) {
    const TReceiver& c = profile.connection;
    QStringList lines{kSectionHeader, QStringLiteral("name=") + profile.name,
                      QStringLiteral("address=") + c.address, QStringLiteral("user=") + c.user};
    // The current receiver's password already sits in the six lines, so its section leaves it out;
    // an empty password is not written either.
    if (!c.password.isEmpty() && !current)
        lines << QStringLiteral("password=") + c.password;
    lines << QStringLiteral("ftp port=%1").arg(c.ftpPort)
          << QStringLiteral("telnet port=%1").arg(c.telnetPort)
          << QStringLiteral("web port=%1").arg(c.webPort)
          << QStringLiteral("way in=") + kWayInFtpAndTelnet
          << QStringLiteral("backups=") + profile.backupFolder;
    if (profile.holdsOldBackups)
        lines << QStringLiteral("old backups=here");
    if (current)
        lines << QStringLiteral("current=yes");
    return lines + profile.otherLines;
}

} // namespace

// With no lines there are no sections, so the list holds one profile named "Receiver" that holds
// the old backups, with folder "receivers/Receiver".
TReceiverList::TReceiverList()
    : TReceiverList(FromLines({})) {}

TReceiverList TReceiverList::FromLines(const QStringList& lines) {
    TReceiverList list{TEmpty{}};
    const int first = FirstSection(lines);
    int current = -1;
    // Without a section the loop does not run; otherwise its first line is a header, so last()
    // always has a profile.
    for (int i = first < 0 ? lines.size() : first; i < lines.size(); ++i) {
        if (lines[i].trimmed() == kSectionHeader) {
            list.m_profiles.append(TReceiverProfile());
            continue;
        }
        TReceiverProfile& profile = list.m_profiles.last();
        const qsizetype equals = lines[i].indexOf(u'=');
        bool isCurrent = false;
        if (equals < 0 || !ReadKey(profile, lines[i].left(equals).trimmed(),
                                   lines[i].mid(equals + 1), &isCurrent))
            profile.otherLines << lines[i];
        // When several sections say current, the last one wins; when none does, current stays -1
        // and becomes 0 below.
        if (isCurrent)
            current = int(list.m_profiles.size()) - 1;
    }
    // The six lines are the current receiver's, whatever its section says: an older VEXO, or
    // a person, may have changed them since.
    const TReceiver fromSixLines = ReceiverSettings::FromLines(lines);
    if (list.m_profiles.isEmpty()) {
        TReceiverProfile old;
        old.name = ReceiverFolders::DefaultName(fromSixLines);
        old.holdsOldBackups = true;
        list.m_profiles.append(old);
        current = 0;
    }
    list.m_current = qMax(current, 0);
    list.Current().connection = fromSixLines;
    list.MendNamesAndFolders();
    return list;
}

QStringList TReceiverList::IntoLines(QStringList lines) const {
    const int first = FirstSection(lines);
    // Everything from the first section on is dropped and rewritten, while lines between the sixth
    // and that section are kept.
    if (first >= 0)
        lines = lines.mid(0, first);
    lines = ReceiverSettings::IntoLines(Current().connection, lines);
    for (int i = 0; i < m_profiles.size(); ++i)
        lines += SectionLines(m_profiles[i], i == m_current);
    return lines;
}

int TReceiverList::IndexOf(const QString& name) const {
    for (int i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TReceiverList::SetCurrent(int index) {
    if (index >= 0 && index < m_profiles.size())
        m_current = index;
}

int TReceiverList::Add(TReceiverProfile profile) {
    // A blank name falls back to the address or "Receiver" before it is made unique.
    profile.name =
        FreeName(profile.name.trimmed().isEmpty() ? ReceiverFolders::DefaultName(profile.connection)
                                                  : profile.name.trimmed());
    profile.backupFolder = FreeFolder(profile.name);
    // A new or copied profile never owns the data folder's old backups, and its folder is derived
    // from its final name.
    profile.holdsOldBackups = false;
    m_profiles.append(std::move(profile));
    return int(m_profiles.size()) - 1;
}

int TReceiverList::Duplicate(int index) {
    // value() gives a default profile for an index out of range, which Add then names "Receiver"
    // after its empty address.
    TReceiverProfile copy = m_profiles.value(index);
    return Add(std::move(copy));
}

bool TReceiverList::Rename(int index, const QString& name) {
    const QString trimmed = name.trimmed();
    const int holder = IndexOf(trimmed);
    if (trimmed.isEmpty() || index < 0 || index >= m_profiles.size() ||
        (holder >= 0 && holder != index))
        return false;
    m_profiles[index].name = trimmed;
    return true;
}

// The profile's own folder does not count as taken, so a profile already in that folder gets it
// back.
QString TReceiverList::FolderOfName(int index) const {
    const QString folder = kReceiversFolder + ReceiverFolders::FolderName(m_profiles[index].name);
    for (int i = 0; i < m_profiles.size(); ++i) {
        if (i != index && m_profiles[i].backupFolder.compare(folder, Qt::CaseInsensitive) == 0)
            return {};
    }
    return folder;
}

int TReceiverList::IndexOfAddress(const QString& address) const {
    for (int i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].connection.address == address.trimmed())
            return i;
    }
    return -1;
}

bool TReceiverList::Remove(int index) {
    if (m_profiles.size() <= 1 || index < 0 || index >= m_profiles.size())
        return false;
    m_profiles.removeAt(index);
    // With three profiles: current 2 and index 0 gives 1; current 2 and index 2 gives 1, the new
    // last one; current 1 and index 1 stays 1, now the former third profile.
    if (m_current > index || m_current >= m_profiles.size())
        --m_current;
    return true;
}

QString TReceiverList::FreeName(const QString& wanted) const {
    QString name = wanted;
    // Suffixes always build on the wanted name: with "Den" and "Den (2)" taken the result is "Den
    // (3)", never "Den (2) (3)".
    for (int n = 2; IndexOf(name) >= 0; ++n)
        name = QStringLiteral("%1 (%2)").arg(wanted).arg(n);
    return name;
}

bool TReceiverList::FolderTaken(const QString& folder) const {
    for (const TReceiverProfile& profile : m_profiles) {
        if (profile.backupFolder.compare(folder, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TReceiverList::FreeFolder(const QString& name) const {
    const QString base = kReceiversFolder + ReceiverFolders::FolderName(name);
    QString folder = base;
    for (int n = 2; FolderTaken(folder); ++n)
        folder = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return folder;
}

namespace {

// A folder the file names that stays inside the data folder.
bool IsInsideFolder(const QString& relative) {
    // Rejects absolute paths, any colon, and any "." or ".." part, with both slash kinds treated
    // as separators.
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.startsWith(u'\\') ||
        relative.contains(u':'))
        return false;
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral("..")) && !parts.contains(QStringLiteral("."));
}

} // namespace

void TReceiverList::MendNamesAndFolders() {
    QList<TReceiverProfile> given;
    // Profiles are re-added one at a time, so FreeName and FolderTaken see only those already
    // mended: the earlier of two duplicates keeps its name or folder and the later one is changed.
    given.swap(m_profiles);
    for (TReceiverProfile& profile : given) {
        profile.name =
            FreeName(profile.name.isEmpty() ? ReceiverFolders::DefaultName(profile.connection)
                                            : profile.name);
        // A folder that leaves the data folder, or that an earlier profile already has, is
        // replaced by one derived from the name.
        if (!IsInsideFolder(profile.backupFolder) || FolderTaken(profile.backupFolder))
            profile.backupFolder = FreeFolder(profile.name);
        m_profiles.append(std::move(profile));
    }
}

namespace ReceiverFolders {

QString FolderName(const QString& receiverName) {
    QString name;
    for (const QChar c : receiverName)
        name += c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c) ? u'_' : c;
    // Trailing dots and spaces are chopped before trimming, so "..." becomes empty and falls back
    // to "receiver".
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    name = name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("receiver");
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot is checked, so "Con.x" becomes "Con_.x" while "Console"
    // stays.
    const QString stem = name.section(u'.', 0, 0);
    if (device.match(stem).hasMatch())
        name.insert(stem.size(), u'_');
    return name;
}

QString DefaultName(const TReceiver& connection) {
    return connection.address.isEmpty() ? QStringLiteral("Receiver") : connection.address;
}

} // namespace ReceiverFolders
