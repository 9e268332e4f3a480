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
