#pragma once

// TFtpClient: one FTP session. A blocking control connection with its reply reader, the open
// sequence and simple commands, data transfers with progress events, and listings.
// Every call blocks the calling thread until the server has answered.

#include "ftp/client/FtpProgress.h"
#include "ftp/client/FtpReply.h"
#include "ftp/client/FtpTypes.h"
#include "ftp/listing/FtpListing.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QIODevice;
class TSocketIO;
class TFtpDataChannel;

// Reply codes a command accepts; empty accepts any code.
using TReplyCodes = QList<int>;

class TFtpClient : public TFtpSettings {
    // Declared first: the work events below are references into it.
    TFtpProgress m_progress{this};

public:
    TFtpClient();
    ~TFtpClient();
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    // Events; an unassigned one is skipped.
    TNotifyEvent OnConnected;
    TNotifyEvent OnDisconnected;
    TStatusEvent OnStatus;
    TWorkBeginEvent& OnWorkBegin;
    TWorkEvent& OnWork;
    TWorkEndEvent& OnWorkEnd;

    TFtpTransferType TransferType() const { return m_transferType; }
    // Connected and no transfer running: sends "TYPE" at once (accepted 200).
    void SetTransferType(TFtpTransferType type);

    // Session.
    void OpenSession();
    void CloseSession();
    bool Connected() const;
    void ChangeDirectory(const QString& path);
    void MakeDirectory(const QString& path);
    void DeleteRemoteFile(const QString& path);
    // The size from a 213 reply; -1 for any other reply or a size that is not a number. A
    // refusal that names ASCII type is asked again in image type.
    qint64 RemoteFileSize(const QString& path);
    void SendNoop();

    // Command routine. While a transfer's data are moving (a progress handler calling back),
    // commands are refused with EFtpBusy.
    int SendCommand(const QString& command, const TReplyCodes& accepted = {});
    int ReadReply(const TReplyCodes& accepted = {});
    void CheckReplyCode(int code, const TReplyCodes& accepted) const;

    // Transfers. A download replacing (or creating) a regular file writes a temporary file
    // beside it and renames it over the target only once the closing reply accepted the
    // transfer, so a failed or aborted download leaves the old file as it was; devices and
    // pipes are written straight through, and resume appends to the file itself.
    void DownloadFile(const QString& remotePath, const QString& localPath, bool canOverwrite = true,
                      bool resume = false);
    void DownloadToStream(const QString& remotePath, QIODevice& destination, bool resume = false);
    void UploadFile(const QString& localPath, const QString& remotePath = {}, bool append = false);
    void UploadStream(QIODevice& source, const QString& remotePath, bool append = false);
    // Writes "ABOR" and closes the running data channel; callable from a progress handler or
    // from another thread.
    void AbortTransfer();
    // Probes "REST 1" / "REST 0" on first need.
    bool ResumeSupported();

    // Listings. MLSD when the server offers machine listings, else LIST (NLST without details)
    // in ASCII type; a passive listing answered 450 ("No files found") is empty, not an error.
    void ListDirectory(QStringList* destination = nullptr, const QString& specifier = {},
                       bool details = true);
    // Parsed on first access after each ListDirectory.
    const TFtpListItems& ListingItems();
    QString ListingFormat();
    const QStringList& RawListing() const;

    // Session state.
    const TFtpReply& LastReply() const { return m_lastReply; }
    const TFtpReply& GreetingReply() const { return m_greetingReply; }
    const TFtpReply& LoginReply() const { return m_loginReply; }
    const QStringList& FeatureLines() const { return m_featureLines; }
    const QString& SystemText() const { return m_systemText; }
    const QStringList& Languages() const { return m_languages; }
    std::optional<int> ServerTimeZoneMinutes() const { return m_serverZoneMinutes; }
    bool UsingExtendedDataPorts() const { return m_usingExtendedPorts; }
    bool UsingMachineListings() const { return m_usingMachineListings; }
    bool UsingUtf8() const;
    const TFtpProgress& Progress() const { return m_progress; }

private:
    // Open sequence (FtpLogin.cpp).
    void ResetSession();
    void ConnectControl();
    void ReadGreeting();
    void Login();
    void SendPassword();
    bool AccountAsked() const;
    void SendAccount();
    void QueryFeatures();
    void SwitchToUtf8();
    void OfferUtf8();
    void QuerySystem();
    void QueryZone();
    void SendTransferType();
    void DropConnection(bool sayQuit);
    // Closes the control socket, with the disconnect status and event.
    void CloseSocket();

    // Simple commands (FtpCommands.cpp).
    qint64 AskSize(const QString& path);

    // Listings (FtpClientListing.cpp).
    void ReceiveListing(const QString& command, bool details, bool machineListing);

    // Transfers (FtpTransfer.cpp).
    void ReceiveData(const QString& command, QIODevice& destination, bool resume);
    void SendData(const QString& command, QIODevice& source, bool fromBeginning);
    // Runs the steps of one transfer between its start and FinishTransfer.
    void RunTransfer(const std::function<void()>& steps);
    std::unique_ptr<TFtpDataChannel> SetUpPassive(const QString& transferCommand);
    std::unique_ptr<TFtpDataChannel> SetUpActive();
    void SetDataChannel(std::unique_ptr<TFtpDataChannel> channel);
    void MoveData(const std::function<void(TSocketIO&)>& move);
    void OpenDataAfterCommand();
    void ReadOwedReplies();
    void FinishTransfer(std::exception_ptr failure);
    void ReadClosingReplies();
    void ReadAbortReplies();
    void StartTransfer();
    void WriteCommand(const QString& command);

    TSocketIO& IO() const;
    void Status(TFtpStatus status, const QString& text);
    void CheckNotBusy() const;

    std::unique_ptr<TSocketIO> m_io;
    TFtpTransferType m_transferType = ftASCII;

    TFtpReply m_lastReply;
    TFtpReply m_greetingReply;
    TFtpReply m_loginReply;
    QStringList m_featureLines;
    QString m_systemText;
    QStringList m_languages;
    std::optional<int> m_serverZoneMinutes;
    bool m_usingExtendedPorts = false;
    bool m_usingMachineListings = false;
    bool m_resumeProbed = false;
    bool m_resumeCapable = false;
    bool m_moving = false;        // data are moving; handlers may run
    bool m_preliminaryOk = false; // the transfer command got its 1xx reply

    mutable std::mutex m_channelMutex; // the channel pointer, for AbortTransfer from elsewhere
    std::unique_ptr<TFtpDataChannel> m_dataChannel;
    std::atomic<bool> m_abort{false};

    TFtpRawListing m_rawListing;
    std::optional<TFtpParsedListing> m_parsedListing;
};
