/*
 * Registers the options every subcommand shares and reads them back, merging what came before and
 * after the subcommand's name. Resolve turns them into a TSetup in a fixed order: it finds the
 * data folder, reads the receiver list from the settings file, picks a profile, writes the option
 * overrides over the profile's connection, and only then checks the address and finds a password.
 * Every bad value raises ECliFailure with esUsage, before any connection is tried.
 */
#include "cli/CommonOptions.h"

#include "cli/ExitStatus.h"
#include "cli/StoredPassword.h"
#include "cli/Terminal.h"
#include "receiver/DataFolder.h"
#include "receiver/SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>

namespace CommonOptions {

namespace {

// ChoosePassword checks this environment variable first. Its name also becomes passwordSource.
const char kPasswordVariable[] = "VEXO_PASSWORD";

// Returns the fallback when the option is absent, so an unset port keeps the receiver's saved one.
// A value that fails to parse as an unsigned number ("abc", "-1") or falls outside 1 to 65535
// ("0", "70000") is bad usage; "21" gives 21.
quint16 PortOption(const TValues& values, const QString& name, quint16 fallback) {
    if (!values.IsSet(name))
        return fallback;
    bool ok = false;
    const uint port = values.Value(name).toUInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw ECliFailure(esUsage, QStringLiteral("--%1 \"%2\" is not a port number (1 to 65535)")
                                       .arg(name, values.Value(name)));
    return quint16(port);
}

// The result is absolute, with native separators and a trailing separator, so Resolve can add the
// settings file name by plain concatenation.
QString ChosenDataFolder() {
    const QString folder =
        DataFolder::Choose(QCoreApplication::applicationDirPath(), DataFolder::UserDataFolder());
    return QDir::toNativeSeparators(QDir(folder).absolutePath()) + QDir::separator();
}

// The variable wins whenever it is defined, even if empty. A stored password counts only if it is
// non-empty, and the prompt appears only when the terminal can ask. If none of these applies, both
// the password and passwordSource stay empty.
void ChoosePassword(TSetup& setup) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QLatin1String(kPasswordVariable))) {
        setup.receiver.password = environment.value(QLatin1String(kPasswordVariable));
        setup.passwordSource = QLatin1String(kPasswordVariable);
    } else if (const TStoredPassword stored = StoredPassword(setup.profile);
               !stored.password.isEmpty()) {
        setup.receiver.password = stored.password;
        setup.passwordSource = stored.place;
    } else if (Terminal::CanAsk()) {
        // The prompt goes to standard error so that standard output carries only the command's
        // results.
        Terminal::Write(stderr, QStringLiteral("Password for %1 on %2: ")
                                    .arg(setup.receiver.user, setup.receiver.address));
        // If ReadLine gives no line, the password is empty but is still marked as coming from the
        // prompt.
        setup.receiver.password = Terminal::ReadLine(false).value_or(QString());
        setup.passwordSource = QStringLiteral("the prompt");
    }
}

// The receiver --receiver names, else the current one.
TReceiverProfile ChosenProfile(const TValues& values, const TReceiverList& receivers) {
    if (!values.IsSet(QStringLiteral("receiver")))
        return receivers.Current();
    // ReceiverIndex raises for an unknown name, so the index is always valid here.
    return receivers.Profiles()[ReceiverIndex(receivers, values.Value(QStringLiteral("receiver")))];
}

} // namespace

// The newline is tested before the category check because it is a control character too. For
// example, a name holding "a", a newline and ESC becomes "a\n\x1b" in quotes, and a tab becomes
// \x09.
QString Quoted(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control)
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// When the name is missing, the message lists every profile name, each quoted, separated by ", ".
int ReceiverIndex(const TReceiverList& receivers, const QString& name) {
    const int index = receivers.IndexOf(name);
    if (index >= 0)
        return index;
    QStringList names;
    for (const TReceiverProfile& profile : receivers.Profiles())
        names << Quoted(profile.name);
    throw ECliFailure(esUsage, QStringLiteral("no receiver named %1; the receivers: %2")
                                   .arg(Quoted(name), names.join(QStringLiteral(", "))));
}

// The address is trimmed but the user name is not.
void ApplyOptions(const TValues& values, TReceiver& receiver) {
    if (values.IsSet(QStringLiteral("host")))
        receiver.address = values.Value(QStringLiteral("host")).trimmed();
    if (values.IsSet(QStringLiteral("user")))
        receiver.user = values.Value(QStringLiteral("user"));
    receiver.ftpPort = PortOption(values, QStringLiteral("ftp-port"), receiver.ftpPort);
    receiver.telnetPort = PortOption(values, QStringLiteral("telnet-port"), receiver.telnetPort);
    receiver.webPort = PortOption(values, QStringLiteral("web-port"), receiver.webPort);
}

// The options "quiet" and "yes" take no value; the others each take the named argument.
void Add(QCommandLineParser& parser) {
    parser.addOptions({
        {QStringLiteral("receiver"),
         QStringLiteral("The receiver of the list to reach (\"vexo-cli receivers list\" lists "
                        "them); without it, the current one."),
         QStringLiteral("name")},
        {QStringLiteral("host"), QStringLiteral("The receiver's address for this run (not saved)."),
         QStringLiteral("address")},
        {QStringLiteral("user"), QStringLiteral("The user name (FTP, telnet, web)."),
         QStringLiteral("name")},
        {QStringLiteral("ftp-port"), QStringLiteral("The FTP port."), QStringLiteral("port")},
        {QStringLiteral("telnet-port"), QStringLiteral("The telnet port."), QStringLiteral("port")},
        {QStringLiteral("web-port"), QStringLiteral("The WebControl (web interface) port."),
         QStringLiteral("port")},
        {QStringLiteral("quiet"), QStringLiteral("Print nothing but errors.")},
        {QStringLiteral("yes"),
         QStringLiteral("Answer Yes to every question (without it, a question that cannot be "
                        "asked on a terminal is answered No).")},
    });
}

// Only references are kept, so both parsers must outlive this object.
TValues::TValues(const QCommandLineParser& beforeCommand, const QCommandLineParser& afterCommand)
    : m_before(beforeCommand)
    , m_after(afterCommand) {}

// The program's parser knows the common options only; it is asked only for those it found.
bool TValues::IsSet(const QString& name) const {
    return m_after.isSet(name) || m_before.optionNames().contains(name);
}

// For "--user a cmd --user b" this returns "b". When neither parser has the option, it returns the
// second parser's value for an unset option.
QString TValues::Value(const QString& name) const {
    if (!m_after.isSet(name) && m_before.optionNames().contains(name))
        return m_before.value(name);
    return m_after.value(name);
}

// The address check comes after ApplyOptions so that --host can supply an address the settings
// lack. The saved password is cleared before ChoosePassword fills it.
TSetup Resolve(const TValues& values, bool forReceiver) {
    TSetup setup;
    setup.dataFolder = ChosenDataFolder();
    setup.settingsPath = setup.dataFolder + QLatin1String(DataFolder::kSettingsFileName);
    const std::optional<SettingsFile::TContents> contents = SettingsFile::Read(setup.settingsPath);
    setup.receivers = TReceiverList::FromLines(contents ? contents->lines : QStringList());
    setup.profile = ChosenProfile(values, setup.receivers);
    setup.receiver = setup.profile.connection;
    setup.receiver.password.clear(); // StoredPassword() gives it, where it is kept
    ApplyOptions(values, setup.receiver);
    // A run that does not reach the receiver returns here, so it never fails for a missing address
    // and never prompts.
    if (!forReceiver)
        return setup;
    if (setup.receiver.address.isEmpty())
        throw ECliFailure(esUsage, QStringLiteral("no receiver address for %1: give --host, "
                                                  "or fill in the IP address in %2")
                                       .arg(Quoted(setup.profile.name),
                                            QDir::toNativeSeparators(setup.settingsPath)));
    ChoosePassword(setup);
    return setup;
}

} // namespace CommonOptions
