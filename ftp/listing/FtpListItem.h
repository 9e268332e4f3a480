#pragma once

// One entry of a parsed remote directory listing, and the Unix entry's class chain.
//
// Entries are plain records: a parser fills the fields, the caller reads them. A
// TFtpListItems collection keeps them in a compact form and builds these objects when they
// are read (see FtpListItems.h).

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// What an entry is. The numeric values are fixed (0 to 7).
enum TFtpListItemKind : quint8 {
    kindDirectory = 0,
    kindFile = 1,
    kindSymbolicLink = 2,
    kindSymbolicLinkDirectory = 3, // a link whose target the server marked with a trailing "/"
    kindBlockDevice = 4,
    kindCharDevice = 5,
    kindFifo = 6,
    kindSocket = 7,
};

class TFtpListItem {
public:
    TFtpListItem() = default;
    TFtpListItem(const TFtpListItem&) = default;
    TFtpListItem& operator=(const TFtpListItem&) = default;
    virtual ~TFtpListItem();

    qint64 ItemSize = 0;       // bytes; 0 when the listing gave none
    QString RawLine;           // the listing line the entry came from
    QString ItemName;          // the entry's name (with a subfolder prefix for recursive listings)
    bool SizeKnown = true;     // false when the listing carried no size for the entry
    bool ModifiedKnown = true; // false when the listing carried no usable date and time
    // Last modification. A null QDateTime stands for "no time" (a day count of 0): a parser
    // leaves it null exactly when it sets ModifiedKnown to false. Unix listings give local
    // times, machine listings UTC.
    QDateTime ModifiedTime;
    TFtpListItemKind ItemKind = kindFile;
    QString PermissionText; // the first 10 characters of the permission column ("drwxr-xr-x")
};

// An entry that names its owner.
class TFtpOwnerListItem : public TFtpListItem {
public:
    QString OwnerField;
};

// An entry with Unix rights: three characters each, such as "rwx" or "r-s".
class TFtpUnixPermListItem : public TFtpOwnerListItem {
public:
    QString OwnerRights;
    QString GroupRights;
    QString OtherRights;
};

class TFtpUnixBaseListItem : public TFtpUnixPermListItem {
public:
    int HardLinks = 0;
    QString GroupField;
    QString LinkTarget; // for symbolic links: the text after " -> "
};

// An entry of a Unix long listing (ls -l, with the -i and -s columns when present).
class TFtpUnixListItem : public TFtpUnixBaseListItem {
public:
    qint64 AllocatedBlocks = 0; // the -s column
    qint64 NodeNumber = 0;      // the -i column
};
