// Reading one line of a Unix long listing, such as
//   [node] [blocks] drwxr-xr-x  2 owner group  4096 Jan  1 12:34 name [-> target]
// Columns are read from the left as tokens cut at single spaces, so a name keeps its inner and
// trailing spaces. Servers leave columns out (owner or group, both, the link count) or print
// dates in other orders; each step below copes with one of these.

#include "ftp/listing/FtpListItem.h"
#include "ftp/listing/FtpListParseUnix.h"
#include "ftp/listing/FtpListTextPool.h"
#include "ftp/listing/FtpListUnixRules.h"

#include <QString>
#include <limits>

using namespace FtpListUnix;

namespace {

// The unread rest of a line. Tokens are copied out, so putting text back stays safe.
class LineBuffer {
public:
    explicit LineBuffer(const QString& line)
        : m_text(line) {}

    QStringView Rest() const { return QStringView(m_text).sliced(m_pos); }
    bool IsEmpty() const { return m_pos >= m_text.size(); }

    // The text before the first space (all of it when there is none); the token and that one
    // space leave the buffer.
    QString TakeToken() {
        const QStringView rest = Rest();
        const qsizetype space = rest.indexOf(u' ');
        const qsizetype length = space < 0 ? rest.size() : space;
        m_takenFrom = m_pos;
        m_pos += space < 0 ? length : length + 1;
        return rest.first(length).toString();
    }

    QStringView PeekToken() const {
        const QStringView rest = Rest();
        const qsizetype space = rest.indexOf(u' ');
        return space < 0 ? rest : rest.first(space);
    }

    // Removes leading spaces.
    void Trim() {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }

    void PutBack(const QString& front) {
        m_text = front + Rest().toString();
        m_pos = 0;
        m_takenFrom = 0;
    }

    // Returns the last taken token (and its space) to the buffer.
    void UndoTake() { m_pos = m_takenFrom; }

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_takenFrom = 0;
};

struct DateParts {
    qint64 year, month, day, hour, minute, second, millisecond;
    bool yearRead = false; // the line carried its year in front of month and day
    bool timeReadable = true;
};

// The first token of a text after its leading spaces.
QStringView FirstToken(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    const qsizetype space = text.indexOf(u' ', start);
    return text.sliced(start, (space < 0 ? text.size() : space) - start);
}

qint64 NumberOr(QStringView text, qint64 fallback) {
    return ReadNumber(text).value_or(fallback);
}

// A month given as a number or as a name.
qint64 MonthOf(QStringView text) {
    const std::optional<qint64> number = ReadNumber(text);
    return number ? *number : MonthNumber(text);
}

TFtpListItemKind KindOf(QChar letter) {
    switch (letter.unicode()) {
    case u'B':
        return kindBlockDevice;
    case u'C':
        return kindCharDevice;
    case u'D':
        return kindDirectory;
    case u'L':
        return kindSymbolicLink;
    case u'P':
        return kindFifo;
    case u'S':
        return kindSocket;
    default:
        return kindFile;
    }
}

// The date and time, or a null QDateTime when the parts form no real date or time of day.
QDateTime EncodeDateTime(const DateParts& d) {
    const bool dateOk = d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 &&
                        d.day >= 1 && d.day <= 31 &&
                        QDate::isValid(int(d.year), int(d.month), int(d.day));
    const bool timeOk = d.timeReadable && d.hour >= 0 && d.hour < 24 && d.minute >= 0 &&
                        d.minute < 60 && d.second >= 0 && d.second < 60 && d.millisecond >= 0 &&
                        d.millisecond < 1000;
    if (!dateOk || !timeOk)
        return {};
    return QDateTime(QDate(int(d.year), int(d.month), int(d.day)),
                     QTime(int(d.hour), int(d.minute), int(d.second), int(d.millisecond)));
}

class UnixLineReader {
public:
    UnixLineReader(const QString& line, const QDateTime& now)
        : m_line(line)
        , m_buffer(line) {
        const QDate today = now.date();
        const QTime time = now.time();
        m_date = {today.year(),  today.month(), today.day(), time.hour(),
                  time.minute(), time.second(), time.msec()};
        m_today = today;
    }

    void Read(TFtpUnixListItem& item, QStringView path);
    static void Share(TFtpUnixListItem& item, TFtpListTextPool& pool);

private:
    void ReadNodeAndBlocks();
    void ReadPermissions(TFtpUnixListItem& item);
    bool ReadLinkCount(); // false when the owner and group columns follow
    void ReadOwnerAndGroup();
    void ReadSize();
    void ReadSizeAfterSingleOwner();
    bool ReadDate(); // false when the day is still to be read
    void ReadTime();
    bool LacksOwnerAndGroup() const;
    void ApplyYearRule();
    static QString FinishName(TFtpUnixListItem& item, QString name, QStringView path);

    QStringView m_line;
    LineBuffer m_buffer;
    DateParts m_date{};
    QDate m_today;
    QString m_node, m_blocks, m_links, m_owner, m_group, m_size;
};

void UnixLineReader::Read(TFtpUnixListItem& item, QStringView path) {
    ReadNodeAndBlocks();
    ReadPermissions(item);
    if (ReadLinkCount())
        ReadOwnerAndGroup();
    ReadSize();
    if (!ReadDate()) {
        m_date.day = NumberOr(m_buffer.TakeToken(), m_date.day);
        m_buffer.Trim();
    }
    ReadTime();
    QString name = m_buffer.Rest().toString();

    item.ItemKind =
        KindOf(item.PermissionText.isEmpty() ? QChar() : item.PermissionText[0].toUpper());
    const qint64 links = NumberOr(m_links, 0);
    const bool linksFit =
        links >= std::numeric_limits<int>::min() && links <= std::numeric_limits<int>::max();
    item.HardLinks = linksFit ? int(links) : 0;
    item.AllocatedBlocks = NumberOr(m_blocks, 0);
    item.NodeNumber = NumberOr(m_node, 0);
    item.OwnerField = m_owner;
    item.GroupField = m_group;
    item.ItemSize = NumberOr(m_size, 0);
    // A date or time that cannot be encoded leaves the entry without a time; the entry stays.
    item.ModifiedTime = EncodeDateTime(m_date);
    item.ModifiedKnown = !item.ModifiedTime.isNull();
    item.ItemName = FinishName(item, std::move(name), path);
}

void UnixLineReader::Share(TFtpUnixListItem& item, TFtpListTextPool& pool) {
    item.PermissionText = pool.Intern(item.PermissionText);
    item.OwnerRights = pool.Intern(item.OwnerRights);
    item.GroupRights = pool.Intern(item.GroupRights);
    item.OtherRights = pool.Intern(item.OtherRights);
    item.OwnerField = pool.Intern(item.OwnerField);
    item.GroupField = pool.Intern(item.GroupField);
}

// [node] [blocks]: numbers in front of the permissions (ls -i, ls -s).
void UnixLineReader::ReadNodeAndBlocks() {
    if (IsPermissionField(FirstToken(m_line)))
        return;
    m_buffer.Trim();
    m_node = m_buffer.TakeToken();
    m_buffer.Trim();
    if (!IsPermissionField(m_buffer.PeekToken())) {
        m_blocks = m_buffer.TakeToken();
        m_buffer.Trim();
    }
}

void UnixLineReader::ReadPermissions(TFtpUnixListItem& item) {
    const QString field = m_buffer.TakeToken();
    m_buffer.Trim();
    item.PermissionText = field.left(10);
    item.OwnerRights = field.mid(1, 3);
    item.GroupRights = field.mid(4, 3);
    item.OtherRights = field.mid(7, 3);
}

bool UnixLineReader::ReadLinkCount() {
    m_buffer.Trim();
    const QString token = m_buffer.TakeToken();
    m_buffer.Trim();
    if (token.compare(u"folder", Qt::CaseInsensitive) == 0)
        return false; // "folder" stands where link count, owner and group would be
    if (token.size() >= 4 && token.startsWith(u'0')) {
        // A zero link count run into the owner ("0root"): split them again.
        m_links = QStringLiteral("0");
        m_buffer.PutBack(token.mid(1) + u' ');
    } else {
        m_links = token;
    }
    m_buffer.Trim();
    return !LacksOwnerAndGroup();
}

// The line has no owner and group when month, day and time or year follow the link count.
bool UnixLineReader::LacksOwnerAndGroup() const {
    Columns columns(m_line);
    if (IsNumber(columns.At(1)))
        columns.DropFirst(); // node number
    if (IsNumber(columns.At(1)))
        columns.DropFirst(); // block count
    const QStringView sixth = columns.At(6);
    return columns.Total() > 5 && MonthNumber(columns.At(4)) != 0 && IsNumber(columns.At(5)) &&
           (IsNumber(sixth) || sixth.contains(u':'));
}

void UnixLineReader::ReadOwnerAndGroup() {
    m_owner = m_buffer.TakeToken();
    m_buffer.Trim();
    m_group = m_buffer.TakeToken();
    m_buffer.Trim();
}

void UnixLineReader::ReadSize() {
    const QStringView rest = m_buffer.Rest();
    if (!rest.isEmpty() && rest[0].isLetter()) {
        ReadSizeAfterSingleOwner();
    } else {
        const QString token = m_buffer.TakeToken();
        if (token.contains(u',')) {
            // "major, minor" of a device: no size.
            m_buffer.Trim();
            m_buffer.TakeToken();
            m_size.clear();
        } else {
            m_size = token;
        }
    }
    m_buffer.Trim();
    if (m_size == u"AR" || m_size == u"DK") {
        // Unitree's archive column stands before the size.
        m_buffer.Trim();
        m_size = m_buffer.TakeToken();
        m_buffer.Trim();
    }
}

// The date follows already: the server printed one of owner and group, so what was read as
// the group is the size. A group name with spaces runs until the first number.
void UnixLineReader::ReadSizeAfterSingleOwner() {
    m_size = m_group;
    m_group = m_owner;
    m_owner.clear();
    if (IsNumber(m_size))
        return;
    QString joined = m_size;
    m_size.clear();
    for (m_buffer.Trim(); !m_buffer.IsEmpty(); m_buffer.Trim()) {
        const QString token = m_buffer.TakeToken();
        if (IsNumber(token)) {
            m_size = token;
            break;
        }
        joined += u' ' + token;
    }
    m_group = joined;
    m_owner = u' ' + joined;
}

// [year] month day, or day month, with "-" and "/" as separators too. Returns true when the
// day has been read already.
bool UnixLineReader::ReadDate() {
    QString first = m_buffer.TakeToken();
    first.replace(u'-', u' ').replace(u'/', u' ');
    m_buffer.PutBack(first + u' ');
    QString token = m_buffer.TakeToken();
    if (token.size() > 3) {
        if (const std::optional<qint64> year = ReadNumber(token)) {
            m_date.year = *year;
            m_date.yearRead = true;
        }
        token = m_buffer.TakeToken();
    }
    m_buffer.Trim();
    const std::optional<qint64> number = ReadNumber(token);
    if (!number) {
        m_date.month = MonthNumber(token);
        return false;
    }
    if (*number <= 12) {
        m_date.month = *number;
        return false;
    }
    m_date.day = *number;
    m_date.month = MonthOf(m_buffer.TakeToken());
    m_buffer.Trim();
    return true;
}

// "12:34" (the year then follows from today) or a year with the time of day 00:00:00.999.
void UnixLineReader::ReadTime() {
    const QString token = m_buffer.TakeToken();
    if (!token.contains(u':') && m_date.yearRead) {
        // "2011-03-15 name": the year came in front, so no time or year column follows and
        // the token is the start of the name.
        m_buffer.UndoTake();
        m_date.hour = m_date.minute = m_date.second = 0;
        m_date.millisecond = 999;
        return;
    }
    if (!token.contains(u':')) {
        m_date.year = NumberOr(token, m_date.year);
        m_date.hour = m_date.minute = m_date.second = 0;
        m_date.millisecond = 999;
        return;
    }
    ApplyYearRule();
    const QList<QStringView> parts = QStringView(token).split(u':');
    auto part = [&](qsizetype index, qint64 absent) -> qint64 {
        if (index >= parts.size())
            return absent;
        const std::optional<qint64> value = ReadNumber(parts[index]);
        if (!value)
            m_date.timeReadable = false;
        return value.value_or(0);
    };
    m_date.hour = part(0, 0);
    m_date.minute = part(1, 0);
    m_date.second = part(2, 0);
    m_date.millisecond = part(3, 999);
    if (parts.size() >= 3 && IsNumber(m_buffer.PeekToken()))
        m_date.year = NumberOr(m_buffer.TakeToken(), m_date.year);
}

// A time instead of a year means the last twelve months: a month and day later than today
// belong to the previous year. A year printed in front of the month is kept.
void UnixLineReader::ApplyYearRule() {
    if (m_date.yearRead)
        return;
    m_date.year = m_today.year();
    if (m_date.month > m_today.month() ||
        (m_date.month == m_today.month() && m_date.day > m_today.day()))
        --m_date.year;
}

QString UnixLineReader::FinishName(TFtpUnixListItem& item, QString name, QStringView path) {
    if (item.ItemKind == kindSymbolicLink) {
        // "name -> target"; a line without the arrow keeps its whole name and has no target.
        const qsizetype arrow = name.indexOf(u" -> ");
        if (arrow >= 0) {
            item.LinkTarget = name.mid(arrow + 4);
            name.truncate(arrow);
            if (item.LinkTarget.endsWith(u'/')) {
                item.ItemKind = kindSymbolicLinkDirectory;
                item.LinkTarget.chop(1);
            }
        }
    }
    if (name.endsWith(u'/') || name.endsWith(u'*'))
        name.chop(1); // the type marks of ls -F
    if (!path.isEmpty()) {
        name = path.toString() + u'/' + name;
        if (name.startsWith(u"./"))
            name.remove(0, 2);
        if (name.startsWith(u'/'))
            name.remove(0, 1);
    }
    return name;
}

} // namespace

void ParseUnixListLine(TFtpUnixListItem& item, const QString& line, QStringView path,
                       const QDateTime& now, TFtpListTextPool* pool) {
    UnixLineReader(line, now).Read(item, path);
    if (pool != nullptr)
        UnixLineReader::Share(item, *pool);
}
