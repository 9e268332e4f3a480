#pragma once

// The ordered list of listing parsers. Recognition asks them in registry order; the first
// that accepts a listing parses it.

#include "ftp/listing/FtpListParser.h"

#include <QStringView>
#include <memory>
#include <vector>

class TFtpListParserRegistry {
public:
    void Register(std::unique_ptr<TFtpListParser> parser);

    qsizetype Count() const { return qsizetype(m_parsers.size()); }
    const TFtpListParser& Parser(qsizetype index) const { return *m_parsers.at(size_t(index)); }

    // The parser of that format name (exact letter case), or nullptr.
    const TFtpListParser* FindByName(QStringView formatName) const;

    // True when a parser other than "NLST" and "MLST" is registered, that is one that reads
    // detailed (LIST) listings.
    bool HasDetailParsers() const;

    // The registry every session uses, filled on first use in this order:
    // NLST (plain names), MLST (machine listings), Unix, Unitree.
    static const TFtpListParserRegistry& Default();

private:
    std::vector<std::unique_ptr<TFtpListParser>> m_parsers;
};
