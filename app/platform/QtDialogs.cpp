#include "app/platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QWidget* DialogParent() {
    return QApplication::activeWindow();
}

QString BoxTitle() {
    return QApplication::applicationName();
}

} // namespace

void TQtDialogs::ShowInformation(const QString& text) {
    QMessageBox::information(DialogParent(), BoxTitle(), text);
}

bool TQtDialogs::AskYesNo(const QString& text) {
    const auto answer = QMessageBox::warning(DialogParent(), BoxTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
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
    default:
        return TEachAnswer::No;
    }
}

std::optional<QString> TQtDialogs::OpenFile(const TFileDialogOptions& options) {
    const QString path =
        QFileDialog::getOpenFileName(DialogParent(), options.title, options.folder, options.filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void TQtDialogs::ReportError(const QString& text) {
    QMessageBox::critical(DialogParent(), BoxTitle(), text);
}
