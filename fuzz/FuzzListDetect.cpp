// Fuzz entry: a listing handed to the registry, which picks the parser by recognition, as a
// detailed (LIST) and as a plain (NLST) listing.

#include "FuzzListing.h"
#include "ftp/listing/FtpListing.h"
#include "net/NetExceptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool details : {true, false}) {
        try {
            const TFtpParsedListing parsed =
                ParseFtpListing(FuzzRawListing(data, size, details, false),
                                QStringLiteral("UNIX Type: L8"), FuzzNow());
            if (parsed.FormatName.isEmpty() && !parsed.Items.IsEmpty())
                abort(); // entries always come from a named parser
        } catch (const ENetException&) {
        }
    }
    return 0;
}
