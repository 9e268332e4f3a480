// Fuzz entry: bytes off an FTP control connection, read reply after reply exactly as a
// session reads them (line reader, reply reader, reply parser) until the stream ends or the
// reader refuses it. Refusals are exceptions of the client; anything else is a finding.

#include "ftp/client/FtpReply.h"
#include "ftp/client/FtpReplyReader.h"
#include "ftp/client/SocketIO.h"
#include "net/NetExceptions.h"

#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        abort();
    close(pair[1]); // the peer has sent everything and closed: the input is all there is
    TSocketIO io(pair[0]);
    // The encoding follows the length so the corpus files stay plain replies.
    io.Encoding = static_cast<TTextEncoding>(size % 3);
    io.InputBuffer().append(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (;;) {
            TFtpReply reply;
            reply.ParseLines(ReadReplyLines([&io] { return io.ReadLn(); }));
            TFtpReply copy;
            copy.Assign(reply);
            if (reply.FormattedLines().size() < reply.Text().size())
                abort(); // every text line is in the wire form
            (void)copy.JoinedText();
        }
    } catch (const ENetException&) {
    }
    return 0;
}
