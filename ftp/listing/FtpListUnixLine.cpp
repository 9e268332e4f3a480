// Reading one line of a Unix long listing, such as
//   [node] [blocks] drwxr-xr-x  2 owner group  4096 Jan  1 12:34 name [-> target]
// Columns are read from the left as tokens cut at single spaces, so a name keeps its inner and
// trailing spaces. Servers leave columns out (owner or group, both, the link count) or print
// dates in other orders; each step below copes with one of these.

#include "ftp/listing/FtpListUnixLine.h"

#include "ftp/listing/FtpListItem.h"
#include "ftp/listing/FtpListParseUnix.h"
#include "ftp/listing/FtpListTextPool.h"
#include "ftp/listing/FtpListUnixRules.h"

#include <QString>
#include <functional>
#include <limits>
#include <vector>

using namespace FtpListUnix;

namespace {

// The unread rest of a line. Taken tokens are views: they stay valid while the buffer lives,
// since a text replaced by PutBack is kept. The buffer also knows which part of its text is
// still the line itself, so that a name can be kept as a piece of the line.
class LineBuffer {
public:
    explicit LineBuffer(const QString& line)
        : m_text(line) {}

    QStringView Rest() const { return QStringView(m_text).sliced(m_pos); }
    bool IsEmpty() const { return m_pos >= m_text.size(); }

    // The text before the first space (all of it when there is none); the token and that one
    // space leave the buffer.
    QStringView TakeToken() {
        const QStringView rest = Rest();
        const qsizetype space = rest.indexOf(u' ');
        const qsizetype length = space < 0 ? rest.size() : space;
        m_takenFrom = m_pos;
        m_pos += space < 0 ? length : length + 1;
        return rest.first(length);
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
        QString text = front;
        text.append(Rest());
        if (m_pos >= m_splice) {
            m_lineFrom += m_pos - m_splice;
            m_splice = front.size();
        } else {
            m_splice = front.size() + (m_splice - m_pos);
        }
        m_kept.push_back(std::move(m_text));
        m_text = std::move(text);
        m_pos = 0;
        m_takenFrom = 0;
    }

    // Returns the last taken token (and its space) to the buffer.
    void UndoTake() { m_pos = m_takenFrom; }

    // Where piece (a view of the current text) starts in the line, or -1 when that part of
    // the text is not the line's.
    qsizetype LineOffset(QStringView piece) const {
        const QStringView text(m_text);
        const std::less_equal<const char16_t*> notAfter;
        if (!notAfter(text.utf16(), piece.utf16()) ||
            !notAfter(piece.utf16() + piece.size(), text.utf16() + text.size()))
            return -1;
        const qsizetype at = piece.utf16() - text.utf16();
        return at < m_splice ? -1 : m_lineFrom + (at - m_splice);
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_takenFrom = 0;
    qsizetype m_splice = 0; // m_text from here on is the line from m_lineFrom on
    qsizetype m_lineFrom = 0;
    std::vector<QString> m_kept; // texts replaced by PutBack, which taken tokens still view
};

struct DateParts {
    qint64 year, month, day, hour, minute, second, millisecond;
    bool yearRead = false; // the line carried its year in front of month and day
    bool timeReadable = true;

    // Whether the parts form a real date and time of day.
    bool IsValid() const {
        const bool dateOk = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                            day <= 31 && QDate::isValid(int(year), int(month), int(day));
        return dateOk && timeReadable && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
               second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
    }
    TFtpListDateTime Parts() const {
        return {int(year),   int(month),  int(day),        int(hour),
                int(minute), int(second), int(millisecond)};
    }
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

// What a line gives. Views point into the reader's buffer (or the line).
struct UnixFields {
    QStringView permission; // the first 10 characters of the permission column
    QStringView owner, group, name, target;
    QString composedName; // a name with its subfolder prefix, when there is one
    qint64 size = 0, blocks = 0, node = 0;
    int hardLinks = 0;
    TFtpListItemKind kind = kindFile;
    DateParts date{};
    bool dateValid = false;
};

class UnixLineReader {
public:
    UnixLineReader(const QString& line, const TFtpUnixClock& clock)
        : m_line(line)
        , m_buffer(line)
        , m_today(clock.Today) {
        m_date = {m_today.year(), m_today.month(), m_today.day(),    clock.Hour,
                  clock.Minute,   clock.Second,    clock.Millisecond};
    }

    UnixFields Read(QStringView path);
    // Where a view of the buffer starts in the line, or -1.
    qsizetype LineOffset(QStringView piece) const { return m_buffer.LineOffset(piece); }

private:
    void ReadNodeAndBlocks();
    void ReadPermissions();
    bool ReadLinkCount(); // false when the owner and group columns follow
    void ReadOwnerAndGroup();
    void ReadSize();
    void ReadSizeAfterSingleOwner();
    bool ReadDate(); // false when the day is still to be read
    void ReadTime();
    bool LacksOwnerAndGroup() const;
    void ApplyYearRule();
    void FinishName(UnixFields& fields, QStringView name, QStringView path) const;

    QStringView m_line;
    LineBuffer m_buffer;
    DateParts m_date{};
    QDate m_today;
    QStringView m_permission, m_node, m_blocks, m_links, m_owner, m_group, m_size;
    QString m_ownerText, m_groupText; // owner and group made of several tokens
};

UnixFields UnixLineReader::Read(QStringView path) {
    ReadNodeAndBlocks();
    ReadPermissions();
    if (ReadLinkCount())
        ReadOwnerAndGroup();
    ReadSize();
    if (!ReadDate()) {
        m_date.day = NumberOr(m_buffer.TakeToken(), m_date.day);
        m_buffer.Trim();
    }
    ReadTime();

    UnixFields fields;
    fields.permission = m_permission;
    fields.kind = KindOf(m_permission.isEmpty() ? QChar() : m_permission[0].toUpper());
    const qint64 links = NumberOr(m_links, 0);
    const bool linksFit =
        links >= std::numeric_limits<int>::min() && links <= std::numeric_limits<int>::max();
    fields.hardLinks = linksFit ? int(links) : 0;
    fields.blocks = NumberOr(m_blocks, 0);
    fields.node = NumberOr(m_node, 0);
    fields.owner = m_owner;
    fields.group = m_group;
    fields.size = NumberOr(m_size, 0);
    // A date or time that cannot be encoded leaves the entry without a time; the entry stays.
    fields.date = m_date;
    fields.dateValid = m_date.IsValid();
    FinishName(fields, m_buffer.Rest(), path);
    return fields;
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

void UnixLineReader::ReadPermissions() {
    m_permission = m_buffer.TakeToken().left(10);
    m_buffer.Trim();
}

bool UnixLineReader::ReadLinkCount() {
    m_buffer.Trim();
    const QStringView token = m_buffer.TakeToken();
    m_buffer.Trim();
    if (token.compare(u"folder", Qt::CaseInsensitive) == 0)
        return false; // "folder" stands where link count, owner and group would be
    if (token.size() >= 4 && token.startsWith(u'0')) {
        // A zero link count run into the owner ("0root"): split them again.
        m_links = u"0";
        m_buffer.PutBack(token.sliced(1).toString() + u' ');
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
        const QStringView token = m_buffer.TakeToken();
        if (token.contains(u',')) {
            // "major, minor" of a device: no size.
            m_buffer.Trim();
            m_buffer.TakeToken();
            m_size = {};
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
    m_owner = {};
    if (IsNumber(m_size))
        return;
    QString joined = m_size.toString();
    m_size = {};
    for (m_buffer.Trim(); !m_buffer.IsEmpty(); m_buffer.Trim()) {
        const QStringView token = m_buffer.TakeToken();
        if (IsNumber(token)) {
            m_size = token;
            break;
        }
        joined.append(u' ').append(token);
    }
    m_groupText = joined;
    m_ownerText = u' ' + joined;
    m_group = m_groupText;
    m_owner = m_ownerText;
}

// [year] month day, or day month, with "-" and "/" as separators too. Returns true when the
// day has been read already.
bool UnixLineReader::ReadDate() {
    const QStringView first = m_buffer.TakeToken();
    if (first.contains(u'-') || first.contains(u'/')) {
        QString spaced = first.toString();
        spaced.replace(u'-', u' ').replace(u'/', u' ');
        m_buffer.PutBack(spaced + u' ');
    } else {
        m_buffer.UndoTake(); // putting the token back unchanged
    }
    QStringView token = m_buffer.TakeToken();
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
    const QStringView token = m_buffer.TakeToken();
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
    // Hour, minute, second and milliseconds; absent parts are 0 (milliseconds 999).
    qint64 values[4] = {0, 0, 0, 999};
    qsizetype parts = 0;
    for (const QStringView part : token.tokenize(u':')) {
        if (parts < 4) {
            const std::optional<qint64> value = ReadNumber(part);
            if (!value)
                m_date.timeReadable = false;
            values[parts] = value.value_or(0);
        }
        ++parts;
    }
    m_date.hour = values[0];
    m_date.minute = values[1];
    m_date.second = values[2];
    m_date.millisecond = values[3];
    if (parts >= 3 && IsNumber(m_buffer.PeekToken()))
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

void UnixLineReader::FinishName(UnixFields& fields, QStringView name, QStringView path) const {
    if (fields.kind == kindSymbolicLink) {
        // "name -> target"; a line without the arrow keeps its whole name and has no target.
        const qsizetype arrow = name.indexOf(u" -> ");
        if (arrow >= 0) {
            fields.target = name.sliced(arrow + 4);
            name.truncate(arrow);
            if (fields.target.endsWith(u'/')) {
                fields.kind = kindSymbolicLinkDirectory;
                fields.target.chop(1);
            }
        }
    }
    if (name.endsWith(u'/') || name.endsWith(u'*'))
        name.chop(1); // the type marks of ls -F
    fields.name = name;
    if (!path.isEmpty()) {
        QString composed;
        composed.reserve(path.size() + 1 + name.size());
        composed.append(path).append(u'/').append(name);
        if (composed.startsWith(u"./"))
            composed.remove(0, 2);
        if (composed.startsWith(u'/'))
            composed.remove(0, 1);
        fields.composedName = std::move(composed);
        fields.name = fields.composedName;
    }
}

void FillItem(TFtpUnixListItem& item, const UnixFields& fields) {
    item.PermissionText = fields.permission.toString();
    item.OwnerRights = fields.permission.mid(1, 3).toString();
    item.GroupRights = fields.permission.mid(4, 3).toString();
    item.OtherRights = fields.permission.mid(7, 3).toString();
    item.ItemKind = fields.kind;
    item.HardLinks = fields.hardLinks;
    item.AllocatedBlocks = fields.blocks;
    item.NodeNumber = fields.node;
    item.OwnerField = fields.owner.toString();
    item.GroupField = fields.group.toString();
    item.ItemSize = fields.size;
    item.ModifiedTime = fields.dateValid ? fields.date.Parts().ToDateTime(false) : QDateTime();
    item.ModifiedKnown = fields.dateValid;
    item.LinkTarget = fields.target.toString();
    item.ItemName = fields.composedName.isEmpty() ? fields.name.toString() : fields.composedName;
}

// A text of the line: a piece of it where the reader's buffer still holds the line there.
TFtpListText LineText(TFtpListItems& items, const QString& line, const UnixLineReader& reader,
                      QStringView piece, bool fromEnd) {
    const qsizetype at = piece.isEmpty() ? -1 : reader.LineOffset(piece);
    if (at >= 0)
        return {quint32(at), quint32(piece.size())};
    return items.Locate(line, piece, fromEnd);
}

} // namespace

TFtpUnixClock::TFtpUnixClock(const QDateTime& now)
    : Today(now.date()) {
    const QTime time = now.time();
    Hour = time.hour();
    Minute = time.minute();
    Second = time.second();
    Millisecond = time.msec();
}

void ParseUnixListLine(TFtpUnixListItem& item, const QString& line, QStringView path,
                       const QDateTime& now, TFtpListTextPool* pool) {
    const TFtpUnixClock clock(now);
    UnixLineReader reader(line, clock);
    FillItem(item, reader.Read(path));
    if (pool != nullptr) {
        item.PermissionText = pool->Intern(item.PermissionText);
        item.OwnerRights = pool->Intern(item.OwnerRights);
        item.GroupRights = pool->Intern(item.GroupRights);
        item.OtherRights = pool->Intern(item.OtherRights);
        item.OwnerField = pool->Intern(item.OwnerField);
        item.GroupField = pool->Intern(item.GroupField);
    }
}

void AppendUnixListLine(TFtpListItems& items, const QString& line, QStringView path,
                        const TFtpUnixClock& clock) {
    UnixLineReader reader(line, clock);
    const UnixFields fields = reader.Read(path);
    TFtpListEntry entry;
    entry.Line = line;
    entry.Size = fields.size;
    entry.Flags = TFtpListEntry::SizeKnown | TFtpListEntry::UnixItem;
    if (fields.dateValid) {
        entry.Flags |= TFtpListEntry::ModifiedKnown;
        entry.Modified = fields.date.Parts().Pack();
    }
    entry.Name = fields.composedName.isEmpty() ? LineText(items, line, reader, fields.name, true)
                                               : items.Locate(line, fields.composedName, true);
    entry.Permission = LineText(items, line, reader, fields.permission, false);
    entry.Target = LineText(items, line, reader, fields.target, true);
    entry.Owner = items.Share(fields.owner);
    entry.Group = items.Share(fields.group);
    entry.HardLinks = fields.hardLinks;
    entry.Extra = items.Numbers(fields.node, fields.blocks);
    entry.Kind = fields.kind;
    items.Append(std::move(entry));
}
