#pragma once

// Dialogs for tests: every box is recorded with its kind and text, Yes/No questions take their
// answers from a queue (questions with lines too), the file-open dialog its picks and the
// choice among items its indexes, a text question its lines. A question asked with an empty queue
// is answered No (or cancelled) and still recorded, so a test sees unexpected questions.

#include "app/platform/Dialogs.h"

#include <QList>
#include <deque>

class TScriptedDialogs : public TDialogs {
public:
    enum class TKind { Information, YesNo, Each, OpenFile, Error, Choice, Text };

    struct TRecord {
        TKind kind;
        QString text;           // the box's text; for OpenFile the dialog's filter
        QStringList lines = {}; // a question's lines; a choice's items
        bool operator==(const TRecord&) const = default;
    };

    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    // An answer to a question asked for each of several files (AskEach).
    void QueueEachAnswer(TEachAnswer answer) { m_eachAnswers.push_back(answer); }
    // A path to pick; an empty path cancels the dialog.
    void QueueFile(const QString& path) { m_files.push_back(path); }
    // An item to choose by its index; -1 cancels.
    void QueueChoice(int index) { m_choices.push_back(index); }

    // A line of text to type into the next text question; a null QString cancels it.
    void QueueText(const QString& text) { m_texts.push_back(text); }

    const QList<TRecord>& Records() const { return m_records; }
    // The texts of the records of one kind, in order.
    QStringList Texts(TKind kind) const;
    // The lines of the last record of one kind (empty when there is none).
    QStringList LastLines(TKind kind) const;
    void Clear();

    void ShowInformation(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskYesNoAbout(const QString& text, const QStringList& lines) override;
    std::optional<int> Choose(const TChoiceOptions& options) override;
    std::optional<QString> AskText(const TTextOptions& options) override;
    TEachAnswer AskEach(const QString& text) override;
    std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
    void ReportError(const QString& text) override;

private:
    QList<TRecord> m_records;
    std::deque<bool> m_answers;
    std::deque<TEachAnswer> m_eachAnswers;
    std::deque<QString> m_files; // empty: cancel
    std::deque<int> m_choices;   // -1: cancel
    std::deque<QString> m_texts; // null: cancel
};
