#pragma once

#include "app/platform/Dialogs.h"

// The real boxes, modal to the application's active window.
class TQtDialogs : public TDialogs {
public:
    void ShowInformation(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    TEachAnswer AskEach(const QString& text) override;
    std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
    void ReportError(const QString& text) override;
};
