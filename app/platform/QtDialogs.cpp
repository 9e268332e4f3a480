#include "app/platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace {

QWidget* DialogParent() {
    return QApplication::activeWindow();
}

} // namespace

TQtDialogs::TQtDialogs(QString boxTitle)
    : m_boxTitle(std::move(boxTitle)) {}

QString TQtDialogs::BoxTitle() const {
    return m_boxTitle.isEmpty() ? QApplication::applicationName() : m_boxTitle;
}

void TQtDialogs::ShowInformation(const QString& text) {
    QMessageBox::information(DialogParent(), BoxTitle(), text);
}

bool TQtDialogs::AskYesNo(const QString& text) {
    const auto answer = QMessageBox::warning(DialogParent(), BoxTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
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
