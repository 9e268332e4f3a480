#pragma once

#include "app/platform/Dialogs.h"

#include <QString>

// The real boxes, modal to the application's active window.
class TQtDialogs : public TDialogs {
public:
    // The boxes' title; empty: the application's name.
    explicit TQtDialogs(QString boxTitle = {});

    void ShowInformation(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskYesNoAbout(const QString& text, const QStringList& lines) override;
    std::optional<int> Choose(const TChoiceOptions& options) override;
    std::optional<QString> AskText(const TTextOptions& options) override;
    TEachAnswer AskEach(const QString& text) override;
    std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
    void ReportError(const QString& text) override;

private:
    QString BoxTitle() const;

    QString m_boxTitle;
};
