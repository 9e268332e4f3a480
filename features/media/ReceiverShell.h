#pragma once

// A shell on the receiver for questions the panels ask without showing a console (is a disk
// mounted, how much space is free): a hidden telnet terminal, connected and logged in at the
// first question and kept for the next ones. Every wait keeps the window painting and takes
// no user input.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TMainWindow;
class TTelnetTerminal;

class TReceiverShell : public QObject {
public:
    TReceiverShell(TMainWindow& window, QWidget* parent);
    ~TReceiverShell() override;

    // Types the command and reads what comes back until `answer` finds its answer in it. Nothing
    // when the receiver cannot be reached, refuses the login or does not answer in time.
    template <typename T>
    std::optional<T> Ask(const QString& command,
                         const std::function<std::optional<T>(const QString&)>& answer) {
        std::optional<T> found;
        RunCommand(command, [&](const QString& output) {
            found = answer(output);
            return found.has_value();
        });
        return found;
    }

private:
    bool LoggedIn();
    void RunCommand(const QString& command, const std::function<bool(const QString&)>& answered);
    bool SessionOpen() const;

    TMainWindow& m_window;
    TTelnetTerminal* m_terminal;
    QString m_received;
    bool m_connectDone = false;
    bool m_loggedIn = false;
};
