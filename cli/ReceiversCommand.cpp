// "vexo-cli receivers": the list of receivers in the settings file, shown and changed: "list",
// "add NAME --host ADDRESS", "remove NAME" and "use NAME" (the current one). Changes are
// written back into VEXO.ini in the encoding it was read in, every line that is not a
// receiver's kept as it was. A password is never taken from the command line: --ask-password
// asks for it on the terminal.

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/ReceiverTable.h"
#include "cli/StoredPassword.h"
#include "cli/Terminal.h"
#include "receiver/AddressCheck.h"
#include "receiver/SettingsFile.h"
#include "receiver/jobs/ReceiverBackups.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The same text serves as the help syntax and as the usage message for an unknown verb.
const QString kSyntax = QStringLiteral("list | add NAME --host ADDRESS | remove NAME | use NAME");

// The settings file as read, so that it can be written back with only the list changed.
struct TSettings {
    // Where the file was read from and where it is written back.
    QString path;
    // The file's lines and encoding as read, reused by Save so every line that is not a receiver's
    // stays the same.
    SettingsFile::TContents contents;
    // Parsed from contents.lines; the only part the verbs change.
    TReceiverList receivers;
};

// A file that does not exist yet is not an error. It gives empty contents and a list made from no
// lines.
TSettings Load(const QString& path) {
    std::optional<SettingsFile::TContents> contents = SettingsFile::Read(path);
    // A file that is there but cannot be read is never replaced by a list made without it.
    if (!contents && QFileInfo::exists(path))
        throw ECliFailure(
            esFailed,
            QStringLiteral("cannot read %1: nothing changed").arg(QDir::toNativeSeparators(path)));
    TSettings settings{path, contents.value_or(SettingsFile::TContents()), {}};
    settings.receivers = TReceiverList::FromLines(settings.contents.lines);
    return settings;
}

// The parent folder is created first, so a fresh data folder can take the file. IntoLines merges
// the list back into the original lines, written in the original encoding. A failure of either
// step throws esFailed.
void Save(const TSettings& settings) {
    const QString path = QDir::toNativeSeparators(settings.path);
    if (!QDir().mkpath(QFileInfo(settings.path).path()) ||
        !SettingsFile::Write(settings.path, settings.receivers.IntoLines(settings.contents.lines),
                             settings.contents.encoding))
        throw ECliFailure(esFailed, QStringLiteral("cannot write %1: nothing changed").arg(path));
}

// Other_Control covers characters such as tab, newline and carriage return. A name with one of
// them is refused.
bool HasControlCharacters(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The one NAME after the verb.
QString NameArgument(const QStringList& arguments) {
    // arguments[0] is the verb, so exactly one name must follow. value(0) keeps the message
    // well-formed even with no arguments.
    if (arguments.size() != 2)
        throw ECliFailure(
            esUsage, QStringLiteral("usage: vexo-cli receivers %1 NAME").arg(arguments.value(0)));
    return arguments[1].trimmed();
}

// The prompt goes to stderr, so standard output carries no prompt text. Nothing read gives an
// empty password.
QString AskedPassword(const TReceiver& connection) {
    if (!Terminal::CanAsk())
        throw ECliFailure(esUsage, QStringLiteral("--ask-password needs a terminal to ask on"));
    Terminal::Write(
        stderr, QStringLiteral("Password for %1 on %2: ").arg(connection.user, connection.address));
    return Terminal::ReadLine(false).value_or(QString());
}

// The new receiver's name and connection, checked as the window's fields are.
TReceiverProfile NewProfile(const TCommandContext& context, const TReceiverList& receivers) {
    // The checks run in order: name, uniqueness, --host present, then address and user after the
    // options are applied. The first failure throws a usage error.
    TReceiverProfile profile;
    profile.name = NameArgument(context.arguments);
    // The message quotes the argument as typed, not the trimmed name that was checked.
    if (profile.name.isEmpty() || HasControlCharacters(profile.name))
        throw ECliFailure(esUsage, QStringLiteral("%1 cannot be a receiver's name")
                                       .arg(CommonOptions::Quoted(context.arguments[1])));
    // The message quotes the stored receiver's name rather than the typed one.
    if (receivers.IndexOf(profile.name) >= 0)
        throw ECliFailure(esUsage,
                          QStringLiteral("there is a receiver named %1 already")
                              .arg(CommonOptions::Quoted(
                                  receivers.Profiles()[receivers.IndexOf(profile.name)].name)));
    if (!context.options.IsSet(QStringLiteral("host")))
        throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli receivers add NAME --host "
                                                  "ADDRESS (the receiver's address is needed)"));
    // ApplyOptions fills the connection from --host, --user and the port options. What is not
    // given keeps the TReceiver default.
    CommonOptions::ApplyOptions(context.options, profile.connection);
    const TReceiver& c = profile.connection;
    if (!AddressCheck::IsReceiverAddress(c.address))
        throw ECliFailure(esUsage, QStringLiteral("--host %1 is neither a dotted IPv4 address "
                                                  "(four numbers 0 to 255) nor a host name")
                                       .arg(CommonOptions::Quoted(c.address)));
    if (c.user.isEmpty() || HasControlCharacters(c.user))
        throw ECliFailure(
            esUsage,
            QStringLiteral("--user %1 cannot be a user name").arg(CommonOptions::Quoted(c.user)));
    // A password is stored only with --ask-password; otherwise the profile has none.
    if (context.options.IsSet(QStringLiteral("ask-password")))
        profile.connection.password = AskedPassword(c);
    return profile;
}

int List(const TCommandContext& context) {
    if (context.arguments.size() != 1)
        throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli receivers list"));
    // A missing settings file lists the receivers of a list built from no lines.
    const TSettings settings = Load(context.setup.settingsPath);
    for (const QString& line : ReceiverTable::Lines(settings.receivers))
        Terminal::Write(stdout, line + QLatin1Char('\n'));
    return esSuccess;
}

int AddReceiver(const TCommandContext& context) {
    // The file is loaded before the new profile is checked, so the duplicate-name check sees the
    // receivers already stored.
    TSettings settings = Load(context.setup.settingsPath);
    TReceiverProfile profile = NewProfile(context, settings.receivers);
    profile.name = profile.name.trimmed();
    // KeepPassword runs before the list is saved. Its message is printed only after Save has
    // succeeded.
    const QString kept = KeepPassword(profile);
    const int index = settings.receivers.Add(profile);
    Save(settings);
    if (!kept.isEmpty())
        Say(context, kept);
    // The index Add returns reads back the profile as stored, for its name and backup folder.
    const TReceiverProfile& added = settings.receivers.Profiles()[index];
    Say(context, QStringLiteral("Added %1 (%2); its backups go to %3")
                     .arg(CommonOptions::Quoted(added.name), added.connection.address,
                          QDir::toNativeSeparators(
                              ReceiverBackups::Folder(context.setup.dataFolder, added))));
    // A fresh settings file's receiver has no address yet: a run without --receiver would
    // still go nowhere.
    const TReceiverProfile& current = settings.receivers.Current();
    if (current.connection.address.isEmpty())
        Say(context, QStringLiteral("The current receiver, %1, has no address: \"vexo-cli "
                                    "receivers use %2\" makes the new one current.")
                         .arg(CommonOptions::Quoted(current.name), added.name));
    return esSuccess;
}

// Where the removed receiver's backups stay: they are never deleted with it.
QString BackupsLeft(const QString& dataFolder, const TReceiverProfile& removed) {
    const QString folder = ReceiverBackups::Folder(dataFolder, removed);
    QStringList places;
    if (QFileInfo(folder).isDir())
        places << QDir::toNativeSeparators(folder);
    if (removed.holdsOldBackups)
        places << QDir::toNativeSeparators(dataFolder) + QStringLiteral(" (the older ones)");
    if (places.isEmpty())
        return QStringLiteral("it had no backups");
    return QStringLiteral("its backups stay in ") + places.join(QStringLiteral(" and "));
}

int RemoveReceiver(const TCommandContext& context) {
    TSettings settings = Load(context.setup.settingsPath);
    const int index =
        CommonOptions::ReceiverIndex(settings.receivers, NameArgument(context.arguments));
    // A copy, not a reference: Remove changes the list, and the removed profile is still needed
    // for the password and the messages.
    const TReceiverProfile removed = settings.receivers.Profiles()[index];
    // Taken before Remove, because the indexes shift afterwards.
    const bool wasCurrent = index == settings.receivers.CurrentIndex();
    // Remove refuses the last receiver, and that refusal is reported as a failure with nothing
    // written.
    if (!settings.receivers.Remove(index))
        throw ECliFailure(esFailed,
                          QStringLiteral("%1 is the only receiver: the last one cannot be "
                                         "removed")
                              .arg(CommonOptions::Quoted(removed.name)));
    Save(settings);
    // The kept password is dropped only once the file without the receiver is saved.
    ForgetPassword(removed);
    Say(context, QStringLiteral("Removed %1; %2.")
                     .arg(CommonOptions::Quoted(removed.name),
                          BackupsLeft(context.setup.dataFolder, removed)));
    // Only when the removed receiver was current is the new current one named, as the list now
    // chose it.
    if (wasCurrent)
        Say(context, QStringLiteral("%1 is the current receiver now.")
                         .arg(CommonOptions::Quoted(settings.receivers.Current().name)));
    return esSuccess;
}

int UseReceiver(const TCommandContext& context) {
    TSettings settings = Load(context.setup.settingsPath);
    settings.receivers.SetCurrent(
        CommonOptions::ReceiverIndex(settings.receivers, NameArgument(context.arguments)));
    Save(settings);
    const TReceiverProfile& current = settings.receivers.Current();
    Say(context, QStringLiteral("%1 (%2) is the current receiver now.")
                     .arg(CommonOptions::Quoted(current.name), current.connection.address));
    return esSuccess;
}

class TReceiversCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("receivers"); }
    QString Syntax() const override { return kSyntax; }
    QString Summary() const override {
        return QStringLiteral("List the receivers, add or remove one, or choose the current one.");
    }
    QString Description() const override {
        return QStringLiteral(
            "The receivers of the settings file. \"list\" prints one line each: \"*\" before "
            "the current one, then its name, address, ports, user and way in. \"add NAME "
            "--host ADDRESS\" adds one (a dotted IPv4 address or a host name; --user and the "
            "port options where they differ from root, 21, 23 and 80), with a backup folder "
            "of its own; --ask-password asks for its password on the terminal and keeps it. "
            "\"remove NAME\" removes one, but never the last; its backups are not deleted. "
            "\"use NAME\" makes it the current one: the receiver the window shows and a run "
            "without --receiver reaches.");
    }
    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption({QStringLiteral("ask-password"),
                          QStringLiteral("With add: ask for the receiver's password on the "
                                         "terminal (without echo) and keep it.")});
    }
    // The command works on the settings file itself, so no receiver needs to be chosen or reached.
    bool NeedsReceiver(const CommonOptions::TValues&) const override { return false; }

    int Run(TCommandContext& context) override {
        // value(0) gives an empty verb when there are no arguments, which falls through to the
        // usage failure.
        const QString verb = context.arguments.value(0);
        if (verb == u"list")
            return List(context);
        if (verb == u"add")
            return AddReceiver(context);
        if (verb == u"remove")
            return RemoveReceiver(context);
        if (verb == u"use")
            return UseReceiver(context);
        throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli receivers %1").arg(kSyntax));
    }
};

} // namespace

std::unique_ptr<TCommand> MakeReceiversCommand() {
    return std::make_unique<TReceiversCommand>();
}
