#pragma once

// The small tests the Unix listing parser uses to read lines and columns. Letter case is
// ignored unless a comment says otherwise.

#include <QStringView>
#include <QVarLengthArray>
#include <optional>

namespace FtpListUnix {

// Whether text starts with a 10-character permission field such as "drwxr-xr-x" (also the
// set-id, sticky, ACL and Unitree letters).
bool IsPermissionField(QStringView text);

// "total 1234" (but not a banner "total:").
bool IsTotalLine(QStringView line);

// A subfolder banner of a recursive listing: "sub/dir:".
bool IsSubfolderBanner(QStringView line);

// A Unitree folder banner: begins with "/", ends with ")." and holds "(".
bool IsUnitreeBanner(QStringView line);

// "JAN" .. "DEC" give 1 .. 12, anything else 0.
int MonthNumber(QStringView text);

// The whole text as a signed 64-bit integer: leading spaces and a sign allowed, nothing after
// the digits. An empty text, or one out of range, is not a number.
std::optional<qint64> ReadNumber(QStringView text);
inline bool IsNumber(QStringView text) {
    return ReadNumber(text).has_value();
}

// The first columns of a line: the text trimmed and cut at spaces, empty pieces dropped.
// At most Limit columns are kept; Total() counts the columns up to Limit + 1, which is enough
// for every "more than N columns" test.
class Columns {
public:
    static constexpr qsizetype Limit = 12;

    explicit Columns(QStringView text);

    qsizetype Total() const { return m_total; }
    // Column number n, counted from 1; empty when the line has fewer columns.
    QStringView At(qsizetype n) const;

    // Drops the first column (a node number or block count in front of the permissions).
    void DropFirst();

private:
    QStringView m_rest; // the text after the last kept column
    QVarLengthArray<QStringView, Limit + 1> m_columns;
    qsizetype m_total = 0;
    void Refill();
};

// Whether a line looks like an entry of a Unix long listing.
bool LooksLikeUnixEntry(QStringView line);

// An entry line of a Unitree listing: column 5 is exactly "AR" or "DK", or a Unitree banner.
bool IsUnitreeLine(QStringView line);

} // namespace FtpListUnix
