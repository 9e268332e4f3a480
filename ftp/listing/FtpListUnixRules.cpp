/*
 * Holds the small tests the Unix listing parser applies to lines and columns: permission letters
 * checked place by place, the shapes of total, banner and Unitree lines, month names, and an
 * overflow-checked integer reader. Columns cuts a trimmed line into views one column at a time,
 * keeping one column past Limit so Total can report "more than Limit". DropFirst shifts the
 * columns and refills them from the rest of the text. LooksLikeUnixEntry combines these tests,
 * accepting permissions at the start or behind a node number and optional block count. Every view
 * points into the caller's text, which must outlive the Columns object.
 */
#include "ftp/listing/FtpListUnixRules.h"

#include <limits>

namespace FtpListUnix {

namespace {

// The letters allowed at each of the ten places of a permission field, in upper case.
constexpr const char16_t* kPermissionLetters[10] = {
    u"LD-BCPS",                         // kind
    u"TSRWX-",  u"TSRWX-A", u"TSRWX-",  // owner
    u"TSRWX-H", u"TSRWX-",  u"TSRWX-Y", // group
    u"TSRWX-A", u"TSRWX-",  u"TSRWX-",  // others
};

// Only c is upper-cased, so each allowed set must be written in upper case. The set's terminating
// zero ends the scan.
bool IsLetterAllowed(QChar c, const char16_t* allowed) {
    const char16_t upper = c.toUpper().unicode();
    for (const char16_t* p = allowed; *p != 0; ++p) {
        if (*p == upper)
            return true;
    }
    return false;
}

bool IsMonthName(QStringView text) {
    return MonthNumber(text) != 0;
}

} // namespace

// Needs at least ten characters, but only the first ten are checked, so a whole line such as
// "drwxr-xr-x 2 root ..." passes.
bool IsPermissionField(QStringView text) {
    if (text.size() <= 9)
        return false;
    for (int i = 0; i < 10; ++i) {
        if (!IsLetterAllowed(text[i], kPermissionLetters[i]))
            return false;
    }
    return true;
}

// "TOTAL:" ends in a colon, so it counts as a banner rather than a total line.
bool IsTotalLine(QStringView line) {
    return line.startsWith(u"TOTAL", Qt::CaseInsensitive) && !line.endsWith(u':');
}

// A line that ends in ':' but starts with permissions is an entry whose name ends in a colon, not
// a banner.
bool IsSubfolderBanner(QStringView line) {
    return line.endsWith(u':') && !IsPermissionField(line);
}

bool IsUnitreeBanner(QStringView line) {
    return line.startsWith(u'/') && line.endsWith(u").") && line.contains(u'(');
}

// The whole text is compared, so "JANUARY" gives 0; callers that want a prefix pass left(3).
int MonthNumber(QStringView text) {
    static constexpr const char16_t* kMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                    u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    for (int i = 0; i < 12; ++i) {
        if (text.compare(QStringView(kMonths[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

std::optional<qint64> ReadNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text, only spaces, or a lone sign gives no number.
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so that the most negative value fits too.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // This rejects the digit when value * 10 - digit would drop below kMin. Integer division
        // truncates toward zero, which for these negative values rounds up, so the bound is exact.
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" also accumulates to kMin, but it cannot be negated, so it is
        // refused. "-9223372036854775808" keeps kMin.
        if (value == kMin)
            return std::nullopt;
        value = -value;
    }
    return value;
}

Columns::Columns(QStringView text)
    : m_rest(text.trimmed()) {
    Refill();
}

// Only spaces separate columns; tabs stay inside a column. m_total is therefore capped at Limit +
// 1.
void Columns::Refill() {
    while (m_columns.size() < Limit + 1 && !m_rest.isEmpty()) {
        qsizetype start = 0;
        while (start < m_rest.size() && m_rest[start] == u' ')
            ++start;
        // The rest held only spaces, so it is cleared to stop the loop.
        if (start == m_rest.size()) {
            m_rest = {};
            break;
        }
        qsizetype end = m_rest.indexOf(u' ', start);
        if (end < 0)
            end = m_rest.size();
        m_columns.append(m_rest.sliced(start, end - start));
        m_rest = m_rest.sliced(end);
    }
    m_total = m_columns.size();
}

QStringView Columns::At(qsizetype n) const {
    // The extra column stored past Limit only feeds Total; asking for it still gives an empty
    // view.
    return n >= 1 && n <= qMin<qsizetype>(m_columns.size(), Limit) ? m_columns[n - 1]
                                                                   : QStringView();
}

void Columns::DropFirst() {
    if (m_columns.isEmpty())
        return;
    m_columns.remove(0);
    // Refilling keeps Total right after the shift. For example, a 10-column line reports 9, and a
    // 14-column line still reports the cap of 13.
    Refill();
}

bool LooksLikeUnixEntry(QStringView line) {
    const Columns columns(line);
    if (!IsPermissionField(line)) {
        // A node number and perhaps a block count in front of the permissions.
        return columns.Total() > 3 && IsNumber(columns.At(1)) &&
               (IsPermissionField(columns.At(2)) ||
                (IsNumber(columns.At(2)) && IsPermissionField(columns.At(3))));
    }
    const QChar kind = line[0].toUpper();
    // Device entries ('C' and 'B') and lines of at most nine columns need no further check.
    if (kind == u'C' || kind == u'B' || columns.Total() <= 9)
        return true;
    // Many columns: refuse lines whose tenth column is AM or PM or whose seventh column is a
    // month while the ninth holds no time (listings of other systems that start alike).
    const QStringView tenth = columns.At(10);
    if (tenth.compare(u"AM", Qt::CaseInsensitive) == 0 ||
        tenth.compare(u"PM", Qt::CaseInsensitive) == 0)
        return false;
    // Only the first three letters of column 7 are compared, so "June" counts as a month.
    return columns.At(9).contains(u':') || !IsMonthName(columns.At(7).left(3));
}

bool IsUnitreeLine(QStringView line) {
    // Unlike the other tests here, "AR" and "DK" are compared with case.
    const QStringView fifth = Columns(line).At(5);
    return fifth == u"AR" || fifth == u"DK" || IsUnitreeBanner(line);
}

} // namespace FtpListUnix
