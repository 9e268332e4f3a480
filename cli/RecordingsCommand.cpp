// "vexo-cli recordings ls|get|put|rm": the receiver's recordings as the media panel shows and
// moves them, by the same recordings job: whole sets (a recording with its side files) listed,
// downloaded, uploaded and deleted. Each set runs on its own, so the end can tell which sets
// moved: a failure after some of them did is done in part only (status 5). The job's
// questions are answered by RecordingsHost.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/RecordingList.h"
#include "cli/RecordingsHost.h"
#include "cli/Terminal.h"
#include "cli/TerminalHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/DiskProbe.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/DiskProbeJob.h"
#include "receiver/jobs/RecordingsJob.h"
#include "receiver/jobs/RemotePath.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// CheckUsage shows this for a wrong verb or a wrong number of names.
const QString kUsage = QStringLiteral("usage: vexo-cli recordings ls | get NAME... | put FILE... "
                                      "| rm NAME...");

// The receiver folder of the run, and the mount point of the disk that holds it (empty: none
// the window knows, so no disk check).
struct TPlace {
    QString folder;
    QString mountPoint;
};

// What became of the sets of a run, in the words of its verb ("downloaded").
struct TTally {
    QString verb;
    QStringList done;
    // Kept apart from done, so Ending can report these sets and the status can tell whether
    // anything moved.
    QStringList unasked; // not moved: nobody there to answer whether to replace
};

// A failure after some sets moved is done in part only, and says which did.
[[noreturn]] void FailAfter(const TTally& tally, const QStringList& notDone) {
    const ECliFailure failure = Classify(std::current_exception());
    if (tally.done.isEmpty())
        throw failure;
    throw ECliFailure(esPartial,
                      QStringLiteral("%1; %2: %3; not %2: %4")
                          .arg(failure.Message(), tally.verb, tally.done.join(QStringLiteral(", ")),
                               notDone.join(QStringLiteral(", "))));
}

// The status once every set was tried: sets nobody could be asked about did not move.
int Ending(const TTally& tally) {
    // Unasked sets with nothing moved give esFailed. If some sets moved, the status is esPartial.
    if (tally.unasked.isEmpty())
        return esSuccess;
    throw ECliFailure(tally.done.isEmpty() ? esFailed : esPartial,
                      QStringLiteral("not %1, as it would replace what is there: %2 (no terminal "
                                     "to ask on; --yes replaces)")
                          .arg(tally.verb, tally.unasked.join(QStringLiteral(", "))));
}

// Moves the sets one by one: `move` gives what to print for a set that moved, or a null text
// when the run was cancelled (Ctrl-C: the command line turns the end into its status).
int MoveEach(TCommandContext& context, TRecordingsHost& host, TTally& tally,
             const QStringList& names, const std::function<QString(qsizetype)>& move) {
    // Each set goes through host.BeginSet(), then move. The host's Unasked and Declined answers
    // are read only after move has returned.
    for (qsizetype i = 0; i < names.size(); ++i) {
        host.BeginSet();
        QString moved;
        try {
            moved = move(i);
        } catch (...) {
            // names.mid(i) names the failing set and all untried ones as not done.
            FailAfter(tally, names.mid(i));
        }
        // On cancellation the remaining sets are not tried and the tally is not reported.
        if (moved.isNull())
            return esStopped;
        context.host.ClearLine();
        // A declined set is neither done nor unasked and prints nothing. Only the sets that moved
        // print move's text.
        if (host.Unasked()) {
            tally.unasked << names[i];
        } else if (!host.Declined()) {
            tally.done << names[i];
            Say(context, moved);
        }
    }
    return Ending(tally);
}

// The sets of a receiver folder, grouped as the media panel groups its rows.
QList<TRecordingSet> RemoteSets(TFileAccess& files, const QString& folder) {
    QStringList names;
    try {
        // Only files are kept; subfolders never become sets.
        for (const TRemoteEntry& entry : files.List(folder)) {
            if (!entry.folder)
                names << entry.name;
        }
    } catch (const ENetException& error) {
        throw ECliFailure(esTransfer, QStringLiteral("cannot list %1 on the receiver: %2")
                                          .arg(folder, OneLine(error.message())));
    }
    // The names are sorted case-insensitively before grouping.
    names.sort(Qt::CaseInsensitive);
    return GroupRecordings(names);
}

// The set named `name`; a side file's name, or a name that is not there, is bad usage.
TRecordingSet Named(const QList<TRecordingSet>& sets, const QString& name, const QString& where) {
    // A set's own name is matched before its members, so naming the recording returns the set even
    // though it is among the members.
    for (const TRecordingSet& set : sets) {
        if (set.name == name)
            return set;
        if (set.members.contains(name))
            throw ECliFailure(esUsage, QStringLiteral("\"%1\" is a side file of \"%2\": name the "
                                                      "recording, its side files go with it")
                                           .arg(name, set.name));
    }
    throw ECliFailure(esUsage, QStringLiteral("no recording \"%1\" in %2 (\"vexo-cli recordings "
                                              "ls\" lists them)")
                                   .arg(name, where));
}

// Each named set once, in the order named; all are found before anything moves.
QList<TRecordingSet> NamedSets(const QList<TRecordingSet>& sets, const QStringList& names,
                               const QString& where) {
    // All names are resolved before returning, so one bad name fails the run before any set moves.
    // Duplicates are dropped: "a.ts a.ts" gives one set.
    QList<TRecordingSet> chosen;
    for (const QString& name : names) {
        const TRecordingSet set = Named(sets, name, where);
        if (std::none_of(chosen.begin(), chosen.end(),
                         [&](const TRecordingSet& other) { return other.name == set.name; }))
            chosen << set;
    }
    return chosen;
}

QStringList SetNames(const QList<TRecordingSet>& sets) {
    QStringList names;
    for (const TRecordingSet& set : sets)
        names << set.name;
    return names;
}

// A local recording with the side files beside it.
struct TLocalSet {
    QString folder;
    TRecordingSet set;
};

TLocalSet LocalSet(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        throw ECliFailure(esUsage,
                          QStringLiteral("%1 is no file").arg(QDir::toNativeSeparators(path)));
    const QString folder = file.absolutePath();
    // Hidden files are listed too, so side files that begin with a dot go with the recording.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort(Qt::CaseInsensitive);
    // Grouping the whole folder, then finding the file, refuses a path that names a side file
    // rather than a recording.
    return {folder,
            Named(GroupRecordings(names), file.fileName(), QDir::toNativeSeparators(folder))};
}

QList<TLocalSet> LocalSets(const QStringList& paths) {
    QList<TLocalSet> sets;
    for (const QString& path : paths) {
        const TLocalSet set = LocalSet(path);
        if (std::none_of(sets.begin(), sets.end(), [&](const TLocalSet& other) {
                // A duplicate is the same set name in the same folder, with QDir comparing the
                // paths. The same name from two folders is uploaded twice.
                return other.set.name == set.set.name && QDir(other.folder) == QDir(set.folder);
            }))
            sets << set;
    }
    return sets;
}

// The sizes of every member of every set are added up, so the disk check covers the side files
// too.
qint64 LocalBytes(const QList<TLocalSet>& sets) {
    qint64 bytes = 0;
    for (const TLocalSet& local : sets) {
        for (const QString& name : local.set.members)
            bytes += QFileInfo(QDir(local.folder).filePath(name)).size();
    }
    return bytes;
}

// The disk as the receiver's shell reports it; nothing when the shell cannot be reached (a
// receiver without telnet) or gives no answer: the upload then goes without the check.
std::optional<TDiskState> ProbeDisk(const TReceiver& receiver, const QString& mountPoint,
                                    TJobHost& host) {
    // The shell is opened only for this probe and closed on both the answer and the ENetException
    // path.
    TTelnetShellAccess shell(receiver);
    std::optional<TDiskState> disk;
    // This stands when Probe returns nothing without throwing.
    QString why = QStringLiteral("no answer in time");
    try {
        disk = TDiskProbeJob(shell).Probe(mountPoint);
    } catch (const ENetException& error) {
        why = OneLine(error.message());
    }
    shell.Close();
    if (!disk)
        host.Log(QStringLiteral("The disk at %1 is not checked: the receiver's shell gave no "
                                "answer (%2)")
                     .arg(mountPoint, why));
    return disk;
}

// What the window checks before an upload: no disk, no upload (the folder would lie on the
// receiver's internal flash); too little free space asks. False: nothing is to be uploaded.
bool DiskTakes(TCommandContext& context, const TPlace& place, qint64 bytes) {
    // A folder outside /media/hdd and /media/usb has no mount point, so no check is made.
    if (place.mountPoint.isEmpty())
        return true;
    const std::optional<TDiskState> disk =
        ProbeDisk(context.setup.receiver, place.mountPoint, context.host);
    // The upload goes ahead when the disk is unknown, or when it is mounted and its free space is
    // unknown (negative) or enough. For example, 2 GB needed with 5 GB free goes on.
    if (!disk || (disk->mounted && (disk->freeBytes < 0 || bytes <= disk->freeBytes)))
        return true;
    // A disk that is not mounted is never overridden, not even by --yes.
    if (!disk->mounted)
        throw ECliFailure(esFailed, QStringLiteral("nothing uploaded: no disk is mounted at %1, "
                                                   "and nothing is written to the receiver's "
                                                   "internal memory")
                                        .arg(place.mountPoint));
    const QString need =
        QStringLiteral("the upload needs %1, but the receiver has only %2 free "
                       "on %3")
            .arg(DiskSizeText(bytes), DiskSizeText(disk->freeBytes), place.mountPoint);
    // --yes skips the question; otherwise the host asks.
    if (context.options.IsSet(QStringLiteral("yes")) ||
        context.host.AskYesNo(QStringLiteral("The %1. Upload anyway?").arg(need)))
        return true;
    // A "no" given only for lack of a terminal is a failure, not a quiet end.
    if (context.host.AnsweredForLackOfTerminal())
        throw ECliFailure(esFailed,
                          QStringLiteral("nothing uploaded: %1 (--yes uploads anyway)").arg(need));
    // A person's "no" ends the run with success and nothing sent; Put returns esSuccess for false.
    Say(context, QStringLiteral("Nothing uploaded."));
    return false;
}

TPartChoice Parts(const CommonOptions::TValues& options) {
    // --continue is checked first, but CheckUsage has already refused both together.
    if (options.IsSet(QStringLiteral("continue")))
        return TPartChoice::Continue;
    return options.IsSet(QStringLiteral("restart")) ? TPartChoice::Restart : TPartChoice::Ask;
}

// The device's folder, or the one --folder names.
TPlace Place(const CommonOptions::TValues& options) {
    // Trailing slashes are removed, except when the folder is "/" alone. "/media/hdd/movie//"
    // gives "/media/hdd/movie" on mount point /media/hdd.
    if (options.IsSet(QStringLiteral("folder"))) {
        QString folder = options.Value(QStringLiteral("folder"));
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        if (!folder.startsWith(QLatin1Char('/')))
            throw ECliFailure(esUsage, QStringLiteral("--folder \"%1\" is no receiver path (one "
                                                      "begins with /)")
                                           .arg(folder));
        for (const QString& mountPoint :
             {QStringLiteral("/media/hdd"), QStringLiteral("/media/usb")}) {
            // The extra "/" keeps a folder such as "/media/hddx" from counting as being on
            // /media/hdd.
            if (folder == mountPoint || folder.startsWith(mountPoint + QLatin1Char('/')))
                return {folder, mountPoint};
        }
        return {folder, {}};
    }
    const QString device = options.IsSet(QStringLiteral("device"))
                               ? options.Value(QStringLiteral("device"))
                               : QStringLiteral("hdd");
    if (device != QLatin1String("hdd") && device != QLatin1String("usb"))
        throw ECliFailure(esUsage,
                          QStringLiteral("--device \"%1\" is no device: hdd or usb").arg(device));
    // For example, usb gives folder /media/usb/movie on mount point /media/usb.
    return {QStringLiteral("/media/%1/movie").arg(device), QStringLiteral("/media/") + device};
}

// The options each verb takes; everything else is bad usage.
void CheckUsage(const CommonOptions::TValues& options, const QStringList& words) {
    const QString verb = words.value(0);
    const QStringList verbs{QStringLiteral("ls"), QStringLiteral("get"), QStringLiteral("put"),
                            QStringLiteral("rm")};
    const auto fail = [](const QString& why) {
        throw ECliFailure(esUsage, why + QStringLiteral(" (see \"vexo-cli recordings --help\")"));
    };
    // "ls" must stand alone, and every other verb needs at least one name. "get" without names and
    // "ls x" both fail here.
    if (!verbs.contains(verb) || (verb == QLatin1String("ls")) != (words.size() == 1))
        fail(kUsage);
    if (options.IsSet(QStringLiteral("device")) && options.IsSet(QStringLiteral("folder")))
        fail(QStringLiteral("--device and --folder both name the folder: give one"));
    if (options.IsSet(QStringLiteral("to")) && verb != QLatin1String("get"))
        fail(QStringLiteral("--to is for \"get\" only"));
    const bool parts =
        options.IsSet(QStringLiteral("continue")) || options.IsSet(QStringLiteral("restart"));
    if (parts && verb != QLatin1String("get") && verb != QLatin1String("put"))
        fail(QStringLiteral("--continue and --restart are for \"get\" and \"put\" only"));
    if (options.IsSet(QStringLiteral("continue")) && options.IsSet(QStringLiteral("restart")))
        fail(QStringLiteral("--continue and --restart exclude each other"));
}

class TRecordingsCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("recordings"); }
    QString Syntax() const override {
        return QStringLiteral("ls | get NAME... | put FILE... | rm NAME...");
    }
    QString Summary() const override {
        return QStringLiteral("List, download, upload or delete recordings with their side "
                              "files.");
    }
    QString Description() const override;
    void AddOptions(QCommandLineParser& parser) const override;

    // CheckUsage runs before Place, so a wrong verb is reported before any folder option. Remove
    // is the fall-through because CheckUsage admits only the four verbs.
    int Run(TCommandContext& context) override {
        CheckUsage(context.options, context.arguments);
        const TPlace place = Place(context.options);
        const QString verb = context.arguments[0];
        if (verb == QLatin1String("ls"))
            return List(context, place);
        if (verb == QLatin1String("get"))
            return Get(context, place);
        if (verb == QLatin1String("put"))
            return Put(context, place);
        return Remove(context, place);
    }

private:
    static int List(TCommandContext& context, const TPlace& place);
    static int Get(TCommandContext& context, const TPlace& place);
    static int Put(TCommandContext& context, const TPlace& place);
    static int Remove(TCommandContext& context, const TPlace& place);
    static bool AgreedToDelete(TCommandContext& context, const QList<TRecordingSet>& sets,
                               const QString& folder);
};

QString TRecordingsCommand::Description() const {
    return QStringLiteral(
        "Works on the recordings in the receiver's /media/hdd/movie (--device usb: "
        "/media/usb/movie; --folder: another folder) as whole sets: a recording \"NAME.ts\" "
        "with its side files (.ts.meta, .ts.ap, .ts.cuts, .ts.sc, .eit). "
        "\"ls\" lists the sets: on a terminal under a header in aligned columns DATE, SIZE, "
        "NAME, TITLE; otherwise one set a line as NAME, TITLE, BYTES and DATE (ISO 8601) "
        "separated by tabs. "
        "\"get NAME...\" downloads sets into --to's folder (else the current one), each file "
        "through NAME.part, renamed when whole. \"put FILE...\" uploads local recordings with "
        "the side files beside them; with no disk mounted at the device's mount point nothing "
        "is uploaded. \"rm NAME...\" deletes sets. NAME is a recording's name as \"ls\" shows "
        "it. "
        "A part left by a broken transfer is continued with --continue and started again with "
        "--restart; without either a terminal asks, and elsewhere a download starts again and "
        "an upload replaces the receiver's part only with --yes. Replacing files asks on a "
        "terminal, --yes replaces, and without both nothing is replaced. \"rm\" asks on a "
        "terminal unless --yes is given; without both nothing is deleted.");
}

void TRecordingsCommand::AddOptions(QCommandLineParser& parser) const {
    parser.addOptions({
        {QStringLiteral("device"),
         QStringLiteral("The receiver's device: hdd (/media/hdd/movie, the default) or usb "
                        "(/media/usb/movie)."),
         QStringLiteral("hdd|usb")},
        {QStringLiteral("folder"), QStringLiteral("A receiver folder instead of a device's."),
         QStringLiteral("path")},
        {QStringLiteral("to"),
         QStringLiteral("get: the local folder to download into (the current one)."),
         QStringLiteral("dir")},
        {QStringLiteral("continue"),
         QStringLiteral("get, put: continue a part left by a broken transfer.")},
        {QStringLiteral("restart"),
         QStringLiteral("get, put: start a part left by a broken transfer again.")},
    });
}

// The same TFtpFileAccess is passed in both places the job takes file access.
int TRecordingsCommand::List(TCommandContext& context, const TPlace& place) {
    const auto session = ConnectFtp(context.setup.receiver, ftBinary);
    TFtpFileAccess files(*session);
    TRecordingsJob job(files, files, context.host);
    QList<TRecordingRow> rows;
    try {
        rows = job.List(place.folder);
    } catch (const ENetException& error) {
        throw ECliFailure(esTransfer, QStringLiteral("cannot list %1 on the receiver: %2")
                                          .arg(place.folder, OneLine(error.message())));
    }
    session->CloseSession();
    context.host.ClearLine();
    // The layout follows standard output: a terminal gets the aligned table, and a pipe or file
    // gets tab-separated lines.
    const QStringList lines = Terminal::IsTerminal(stdout) ? RecordingList::ForPerson(rows)
                                                           : RecordingList::ForScripts(rows);
    for (const QString& line : lines)
        Say(context, line);
    return esSuccess;
}

int TRecordingsCommand::Get(TCommandContext& context, const TPlace& place) {
    const QString target = context.options.IsSet(QStringLiteral("to"))
                               ? context.options.Value(QStringLiteral("to"))
                               : QDir::currentPath();
    // The target folder is checked before connecting, so a bad --to fails without touching the
    // receiver.
    if (!QFileInfo(target).isDir())
        throw ECliFailure(esUsage,
                          QStringLiteral("%1 is no folder").arg(QDir::toNativeSeparators(target)));
    const auto session = ConnectFtp(context.setup.receiver, ftBinary);
    TFtpFileAccess files(*session);
    // Every named set is found in the remote listing before any download begins.
    const QList<TRecordingSet> sets =
        NamedSets(RemoteSets(files, place.folder), context.arguments.mid(1), place.folder);
    TRecordingsHost host(context.host, Parts(context.options),
                         context.options.IsSet(QStringLiteral("yes")), true);
    TRecordingsJob job(files, files, host);
    TTally tally{QStringLiteral("downloaded"), {}, {}};
    const QString prefix = LocalFolderPrefix(target);
    const int status = MoveEach(context, host, tally, SetNames(sets), [&](qsizetype i) {
        // Download returning false means cancelled. The null text makes MoveEach return esStopped.
        return job.Download({sets[i]}, place.folder, target) ? prefix + sets[i].name : QString();
    });
    session->CloseSession();
    return status;
}

int TRecordingsCommand::Put(TCommandContext& context, const TPlace& place) {
    // Every local path is checked and grouped before the disk check, and the disk check comes
    // before the FTP connection.
    const QList<TLocalSet> sets = LocalSets(context.arguments.mid(1));
    if (!DiskTakes(context, place, LocalBytes(sets)))
        return esSuccess;
    const auto session = ConnectFtp(context.setup.receiver, ftBinary);
    TFtpFileAccess files(*session);
    TRecordingsHost host(context.host, Parts(context.options),
                         context.options.IsSet(QStringLiteral("yes")), false);
    TRecordingsJob job(files, files, host);
    // The folder is checked once, before any set is uploaded, and a failure is a transfer error.
    if (!job.CanEnter(place.folder))
        throw ECliFailure(esTransfer,
                          QStringLiteral("cannot enter %1 on the receiver").arg(place.folder));
    QStringList names;
    for (const TLocalSet& local : sets)
        names << local.set.name;
    TTally tally{QStringLiteral("uploaded"), {}, {}};
    const int status = MoveEach(context, host, tally, names, [&](qsizetype i) {
        return job.Upload({sets[i].set}, sets[i].folder, place.folder)
                   ? RemotePath(place.folder, sets[i].set.name)
                   : QString();
    });
    session->CloseSession();
    return status;
}

// A person at the terminal is asked unless --yes; nobody there and no --yes: nothing deleted.
bool TRecordingsCommand::AgreedToDelete(TCommandContext& context, const QList<TRecordingSet>& sets,
                                        const QString& folder) {
    if (context.options.IsSet(QStringLiteral("yes")))
        return true;
    QStringList details;
    // Each set adds one detail line listing all of its member files.
    for (const TRecordingSet& set : sets)
        details << set.members.join(QStringLiteral(", "));
    const QString question =
        QStringLiteral("Delete %1 from %2?")
            .arg(sets.size() == 1 ? QStringLiteral("this recording")
                                  : QStringLiteral("these %1 recordings").arg(sets.size()),
                 folder);
    if (context.host.AskYesNo(question, details))
        return true;
    if (context.host.AnsweredForLackOfTerminal())
        throw ECliFailure(esFailed, QStringLiteral("nothing deleted: no terminal to ask on; --yes "
                                                   "deletes without asking"));
    Say(context, QStringLiteral("Nothing deleted."));
    return false;
}

int TRecordingsCommand::Remove(TCommandContext& context, const TPlace& place) {
    const auto session = ConnectFtp(context.setup.receiver, ftBinary);
    TFtpFileAccess files(*session);
    const QList<TRecordingSet> sets =
        NamedSets(RemoteSets(files, place.folder), context.arguments.mid(1), place.folder);
    // The question is asked once for all sets, before anything is deleted.
    if (!AgreedToDelete(context, sets, place.folder))
        return esSuccess;
    TRecordingsHost host(context.host, TPartChoice::Ask, true, false);
    TRecordingsJob job(files, files, host);
    TTally tally{QStringLiteral("deleted"), {}, {}};
    const int status = MoveEach(context, host, tally, SetNames(sets), [&](qsizetype i) {
        // Cancellation is checked before and after each delete. Cancelling first leaves the set
        // untouched, and cancelling during the delete keeps the set out of the deleted tally.
        if (host.Cancelled())
            return QString();
        job.Delete({sets[i]}, place.folder);
        return host.Cancelled() ? QString() : RemotePath(place.folder, sets[i].name);
    });
    session->CloseSession();
    return status;
}

} // namespace

std::unique_ptr<TCommand> MakeRecordingsCommand() {
    return std::make_unique<TRecordingsCommand>();
}
