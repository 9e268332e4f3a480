#include "ftp/listing/FtpListRegistry.h"

#include "ftp/listing/FtpListParseMlst.h"
#include "ftp/listing/FtpListParseNlst.h"
#include "ftp/listing/FtpListParseUnix.h"

void TFtpListParserRegistry::Register(std::unique_ptr<TFtpListParser> parser) {
    m_parsers.push_back(std::move(parser));
}

const TFtpListParser* TFtpListParserRegistry::FindByName(QStringView formatName) const {
    for (const auto& parser : m_parsers) {
        if (parser->FormatName() == formatName)
            return parser.get();
    }
    return nullptr;
}

bool TFtpListParserRegistry::HasDetailParsers() const {
    for (const auto& parser : m_parsers) {
        const QString name = parser->FormatName();
        if (name != u"NLST" && name != u"MLST")
            return true;
    }
    return false;
}

namespace {

TFtpListParserRegistry MakeDefaultRegistry() {
    // The order matters: recognition asks the parsers in this order. Formats this client
    // does not read would sit between MLST and Unix, and after Unitree.
    TFtpListParserRegistry registry;
    registry.Register(std::make_unique<TFtpListParserNlst>());
    registry.Register(std::make_unique<TFtpListParserMlst>());
    registry.Register(std::make_unique<TFtpListParserUnix>());
    registry.Register(std::make_unique<TFtpListParserUnitree>());
    return registry;
}

} // namespace

const TFtpListParserRegistry& TFtpListParserRegistry::Default() {
    // Filled once, on first use (thread-safe); read-only afterwards.
    static const TFtpListParserRegistry registry = MakeDefaultRegistry();
    return registry;
}
