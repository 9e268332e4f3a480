#pragma once

// The modal boxes the program shows the user, behind one interface so that tests can answer
// the questions and read every text (ScriptedDialogs) while the program uses real Qt boxes
// (QtDialogs).

#include "receiver/EachAnswer.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the file-open dialog offers: a window title, a filter in Qt's syntax
// ("Packages (*.ipk)") and the folder it opens in (empty: the dialog's own choice).
struct TFileDialogOptions {
    QString title;
    QString filter;
    QString folder;
};

// What a choice among items offers: a window title, a line above the list, the items, the
// one chosen at first, and the list's object name (tests and the accessibility tree find it).
struct TChoiceOptions {
    QString title;
    QString text;
    QStringList items;
    int initial = 0;
    QString objectName;
};

// What a question for a line of text offers: a window title, a line above the field, the text
// the field starts with, and the dialog's object name.
struct TTextOptions {
    QString title;
    QString text;
    QString initial;
    QString objectName;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // Modal information box with the text and an OK button.
    virtual void ShowInformation(const QString& text) = 0;
    // Modal warning box with Yes and No; true only when the user answered Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // Modal warning box with Yes and No that shows lines below its text (the files a step
    // would change); true only when the user answered Yes.
    virtual bool AskYesNoAbout(const QString& text, const QStringList& lines) = 0;
    // Modal list of items with OK and Cancel; the chosen item's index, or nothing when
    // cancelled.
    virtual std::optional<int> Choose(const TChoiceOptions& options) = 0;
    // Modal box with a line of text to type, OK and Cancel; the text, or nothing when
    // cancelled.
    virtual std::optional<QString> AskText(const TTextOptions& options) = 0;
    // Modal warning box with Yes, No, Yes to All and No to All, for a question that comes
    // again for the next file; a closed box answers No.
    virtual TEachAnswer AskEach(const QString& text) = 0;
    // File-open dialog; the full path of the chosen file, or nothing when cancelled.
    virtual std::optional<QString> OpenFile(const TFileDialogOptions& options) = 0;
    // The application's top-level error report: a handler ended with this error text.
    virtual void ReportError(const QString& text) = 0;
};
