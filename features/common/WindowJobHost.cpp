// The window's job host: what a job tells goes to the Information list, the panel's status
// label and progress, what it asks to the window's boxes, with the window painting meanwhile.

#include "features/common/WindowJobHost.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

TWindowJobHost::TWindowJobHost(TMainWindow& window, TWindowJobView view)
    : m_window(window)
    , m_view(std::move(view)) {}

void TWindowJobHost::SetChoiceBox(QString objectName, QString title) {
    m_choiceName = std::move(objectName);
    m_choiceTitle = std::move(title);
}

void TWindowJobHost::SetCancelled(std::function<bool()> cancelled) {
    m_cancelled = std::move(cancelled);
}

void TWindowJobHost::Log(const QString& line) {
    m_window.Log(line);
    LetMessagesRun();
}

void TWindowJobHost::Status(const QString& text) {
    if (m_view.statusLabel)
        m_view.statusLabel->setText(text);
    LetMessagesRun();
}

void TWindowJobHost::Progress(const TJobProgress& progress) {
    if (m_view.progress)
        m_view.progress(progress);
    Redraw();
}

// Lines below the question (which files differ) need the box that shows them.
bool TWindowJobHost::AskYesNo(const QString& question, const QStringList& details) {
    if (details.isEmpty())
        return m_window.Dialogs().AskYesNo(question);
    return m_window.Dialogs().AskYesNoAbout(question, details);
}

TEachAnswer TWindowJobHost::AskEach(const QString& question) {
    return m_window.Dialogs().AskEach(question);
}

std::optional<int> TWindowJobHost::Choose(const QString& question, const QStringList& choices) {
    TChoiceOptions options;
    options.title = m_choiceTitle;
    options.text = question;
    options.items = choices;
    options.objectName = m_choiceName;
    return m_window.Dialogs().Choose(options);
}

bool TWindowJobHost::Cancelled() {
    return m_cancelled && m_cancelled();
}

void TWindowJobHost::Redraw() {
    for (QWidget* widget : m_view.painted)
        widget->update();
    if (m_redrawPace.Due())
        QCoreApplication::sendPostedEvents(m_window.window(), QEvent::UpdateRequest);
}

void TWindowJobHost::LetMessagesRun() {
    if (m_messagePace.Due())
        TMainWindow::ProcessMessages();
}
