// Remote listings: LIST, NLST or MLSD into memory, parsed on first access.

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpExceptions.h"
#include "ftp/client/SocketIO.h"

#include <QIODevice>

namespace {

// The listing's bytes in memory, with a cap.
class TListingBuffer : public QIODevice {
public:
    explicit TListingBuffer(qint64 maxSize)
        : m_maxSize(maxSize) {
        // Opened write-only at once, because QIODevice refuses writes to a closed device.
        open(QIODevice::WriteOnly);
    }
    const QByteArray& Bytes() const { return m_bytes; }

protected:
    // Reads always fail, since the buffer is only ever written.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // The size is checked before appending, so the bytes never exceed MaxListingSize. An
        // oversized listing raises EFtpListingTooLarge from inside the data transfer.
        if (m_bytes.size() + size > m_maxSize)
            throw EFtpListingTooLarge();
        m_bytes.append(data, size);
        return size;
    }

private:
    qint64 m_maxSize;
    QByteArray m_bytes;
};

} // namespace

void TFtpClient::ListDirectory(QStringList* destination, const QString& specifier, bool details) {
    if (m_usingMachineListings) {
        // trimmed() drops the trailing space when no specifier is given, so "MLSD " plus an empty
        // specifier sends "MLSD".
        ReceiveListing((QStringLiteral("MLSD ") + specifier).trimmed(), true, true);
    } else {
        // LIST and NLST run in ASCII type. A binary session is switched back afterwards, on
        // failure too, before the exception is rethrown. MLSD skips the switch.
        const bool wasBinary = m_transferType == ftBinary;
        if (wasBinary)
            SetTransferType(ftASCII);
        const QString command = details ? QStringLiteral("LIST ") : QStringLiteral("NLST ");
        try {
            ReceiveListing((command + specifier).trimmed(), details, false);
        } catch (...) {
            if (wasBinary)
                SetTransferType(ftBinary);
            throw;
        }
        if (wasBinary)
            SetTransferType(ftBinary);
    }
    if (destination)
        *destination = m_rawListing.Lines;
}

void TFtpClient::ReceiveListing(const QString& command, bool details, bool machineListing) {
    TListingBuffer buffer(MaxListingSize);
    ReceiveData(command, buffer, false);
    // The old parse is dropped only after the data arrived. A failed transfer therefore leaves
    // both the previous raw lines and their parse in place, still matching each other.
    m_parsedListing.reset();
    m_rawListing.SetText(DecodeText(buffer.Bytes(), IO().Encoding), details, machineListing);
}

const TFtpListItems& TFtpClient::ListingItems() {
    // Parsed against m_systemText on first access only; later calls return the cached items until
    // the next listing resets them.
    if (!m_parsedListing)
        m_parsedListing = ParseFtpListing(m_rawListing, m_systemText);
    return m_parsedListing->Items;
}

QString TFtpClient::ListingFormat() {
    // Called only to make sure m_parsedListing is filled before it is read.
    ListingItems();
    return m_parsedListing->FormatName;
}

const QStringList& TFtpClient::RawListing() const {
    return m_rawListing.Lines;
}
