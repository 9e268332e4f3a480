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

void TScriptedDialogs::Clear() {
    m_records.clear();
    m_answers.clear();
    m_eachAnswers.clear();
    m_files.clear();
}

void TScriptedDialogs::ShowInformation(const QString& text) {
    m_records.append({TKind::Information, text});
}

bool TScriptedDialogs::AskYesNo(const QString& text) {
    m_records.append({TKind::YesNo, text});
    if (m_answers.empty())
        return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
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
