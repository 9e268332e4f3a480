/*
 * Implements the dialog interface with Qt's standard boxes. Each box is parented to the active
 * window and titled through BoxTitle. Questions default to No. Choice, text and file dialogs
 * report a cancel as an empty optional. Long line lists are cut to a fixed head in the box, with
 * the full list kept in the details.
 */
#include "app/platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <utility>

namespace {

// activeWindow is null when no window of the application has focus; the box is then top-level.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// Lines shown in the box itself; a longer list is shown whole behind "Show Details...".
constexpr qsizetype kLinesInBox = 15;

} // namespace

TQtDialogs::TQtDialogs(QString boxTitle)
    : m_boxTitle(std::move(boxTitle)) {}

QString TQtDialogs::BoxTitle() const {
    // An empty title given to the constructor falls back to the application name, read at each
    // call rather than stored.
    return m_boxTitle.isEmpty() ? QApplication::applicationName() : m_boxTitle;
}

void TQtDialogs::ShowInformation(const QString& text) {
    QMessageBox::information(DialogParent(), BoxTitle(), text);
}

bool TQtDialogs::AskYesNo(const QString& text) {
    // No is the default button, so pressing Enter declines.
    const auto answer = QMessageBox::warning(DialogParent(), BoxTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool TQtDialogs::AskYesNoAbout(const QString& text, const QStringList& lines) {
    QMessageBox box(QMessageBox::Warning, BoxTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    box.setDefaultButton(QMessageBox::No);
    // For example, 20 lines show the first 15 plus "... and 5 more", and all 20 go to the details.
    // With 15 or fewer lines there are no details.
    QStringList shown = lines.mid(0, kLinesInBox);
    if (lines.size() > kLinesInBox) {
        shown << QStringLiteral("... and %1 more").arg(lines.size() - kLinesInBox);
        box.setDetailedText(lines.join(u'\n'));
    }
    box.setInformativeText(shown.join(u'\n'));
    return box.exec() == QMessageBox::Yes;
}

std::optional<int> TQtDialogs::Choose(const TChoiceOptions& options) {
    QInputDialog dialog(DialogParent());
    dialog.setObjectName(options.objectName);
    dialog.setWindowTitle(options.title.isEmpty() ? BoxTitle() : options.title);
    dialog.setLabelText(options.text);
    // A list view shows every item at once instead of a drop-down.
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(options.items);
    // An initial index outside the items is ignored, leaving Qt's default selection.
    if (options.initial >= 0 && options.initial < options.items.size())
        dialog.setTextValue(options.items[options.initial]);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen text is mapped back to its position. With duplicate items this yields the first
    // match's index.
    const qsizetype chosen = options.items.indexOf(dialog.textValue());
    if (chosen < 0)
        return std::nullopt;
    return static_cast<int>(chosen);
}

std::optional<QString> TQtDialogs::AskText(const TTextOptions& options) {
    QInputDialog dialog(DialogParent());
    dialog.setObjectName(options.objectName);
    dialog.setWindowTitle(options.title.isEmpty() ? BoxTitle() : options.title);
    dialog.setLabelText(options.text);
    dialog.setTextValue(options.initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

TEachAnswer TQtDialogs::AskEach(const QString& text) {
    const auto answer = QMessageBox::warning(DialogParent(), BoxTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No |
                                                 QMessageBox::YesToAll | QMessageBox::NoToAll,
                                             QMessageBox::No);
    switch (answer) {
    case QMessageBox::Yes:
        return TEachAnswer::Yes;
    case QMessageBox::YesToAll:
        return TEachAnswer::YesToAll;
    case QMessageBox::NoToAll:
        return TEachAnswer::NoToAll;
    // Any other button, No included, maps to No.
    default:
        return TEachAnswer::No;
    }
}

std::optional<QString> TQtDialogs::OpenFile(const TFileDialogOptions& options) {
    const QString path =
        QFileDialog::getOpenFileName(DialogParent(), options.title, options.folder, options.filter);
    // QFileDialog returns an empty path on cancel, which becomes nullopt.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void TQtDialogs::ReportError(const QString& text) {
    QMessageBox::critical(DialogParent(), BoxTitle(), text);
}
