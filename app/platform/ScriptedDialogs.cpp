/*
 * Test double for the dialogs. Every call appends a record of its kind, text and lines to
 * m_records before anything else. Questions pop their answer from the front of the matching queue.
 * An empty queue gives No or a cancel, so records and queues are both consumed in call order.
 */
#include "app/platform/ScriptedDialogs.h"

#include <QStringList>

QStringList TScriptedDialogs::Texts(TKind kind) const {
    QStringList texts;
    for (const TRecord& record : m_records) {
        if (record.kind == kind)
            texts << record.text;
    }
    return texts;
}

QStringList TScriptedDialogs::LastLines(TKind kind) const {
    // Searches from the newest record backwards.
    for (auto record = m_records.crbegin(); record != m_records.crend(); ++record) {
        if (record->kind == kind)
            return record->lines;
    }
    return {};
}

// Drops unused queued answers as well as the records, so a run starts with no leftovers.
void TScriptedDialogs::Clear() {
    m_records.clear();
    m_answers.clear();
    m_eachAnswers.clear();
    m_files.clear();
    m_choices.clear();
    m_texts.clear();
}

void TScriptedDialogs::ShowInformation(const QString& text) {
    m_records.append({TKind::Information, text});
}

bool TScriptedDialogs::AskYesNo(const QString& text) {
    // Recorded as a YesNo with no lines and answered from the same queue.
    return AskYesNoAbout(text, {});
}

bool TScriptedDialogs::AskYesNoAbout(const QString& text, const QStringList& lines) {
    m_records.append({TKind::YesNo, text, lines});
    if (m_answers.empty())
        return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

std::optional<int> TScriptedDialogs::Choose(const TChoiceOptions& options) {
    m_records.append({TKind::Choice, options.text, options.items});
    if (m_choices.empty())
        return std::nullopt;
    const int pick = m_choices.front();
    m_choices.pop_front();
    // An out-of-range index still uses up its queue entry and counts as a cancel.
    if (pick < 0 || pick >= options.items.size())
        return std::nullopt;
    return pick;
}

std::optional<QString> TScriptedDialogs::AskText(const TTextOptions& options) {
    // The initial text is recorded as the record's single line.
    m_records.append({TKind::Text, options.text, {options.initial}});
    if (m_texts.empty())
        return std::nullopt;
    const QString text = m_texts.front();
    m_texts.pop_front();
    // Only a null string cancels; an empty string is returned as typed text.
    if (text.isNull())
        return std::nullopt;
    return text;
}

TEachAnswer TScriptedDialogs::AskEach(const QString& text) {
    m_records.append({TKind::Each, text});
    if (m_eachAnswers.empty())
        return TEachAnswer::No;
    const TEachAnswer answer = m_eachAnswers.front();
    m_eachAnswers.pop_front();
    return answer;
}

std::optional<QString> TScriptedDialogs::OpenFile(const TFileDialogOptions& options) {
    // Records the filter in the text field, since the box has no message.
    m_records.append({TKind::OpenFile, options.filter});
    if (m_files.empty())
        return std::nullopt;
    const QString pick = m_files.front();
    m_files.pop_front();
    if (pick.isEmpty())
        return std::nullopt;
    return pick;
}

void TScriptedDialogs::ReportError(const QString& text) {
    m_records.append({TKind::Error, text});
}
