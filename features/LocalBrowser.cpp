/*
 * Ties a drive combo box, a folder tree and a file list into one local folder chooser. The combo
 * box holds the file system roots, the tree shows only the folders under the chosen root through a
 * QFileSystemModel, and the list shows the files of m_folder that pass the mask, optionally
 * grouped as recording sets. Choosing a drive, choosing a folder in the tree and calling SetFolder
 * all end in PointFilesAt, which stores the folder and rereads the list. Every reread ends in
 * OnFilesChanged, and so does every change of the list's current row.
 */
#include "features/LocalBrowser.h"

#include "features/FileMask.h"
#include "features/LocalRoots.h"
#include "features/RecordingRows.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTreeView>

namespace {

// Windows file names ignore case ("c:/users" is "C:/Users").
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

} // namespace

TLocalBrowser::TLocalBrowser(QComboBox* drives, QTreeView* folders, QListWidget* files,
                             const QString& maskText, QObject* parent)
    : QObject(parent)
    , m_drives(drives)
    , m_folders(folders)
    , m_files(files)
    , m_model(new QFileSystemModel(this))
    , m_masks(SplitFileMask(maskText)) {
    // Only folders, without "." and "..", so the tree never lists files; those go to the list
    // widget.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setModel(m_model);
    // Column 0 is the name; the model's size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    // Shown in the system's own form (C:\ on Windows); each item keeps its root with "/".
    for (const QString& root : LocalRoots())
        m_drives->addItem(QDir::toNativeSeparators(root), root);
    // activated fires only on a choice by the user, not on setCurrentIndex, so SetFolder selecting
    // a drive does not trigger DriveChanged.
    connect(m_drives, &QComboBox::activated, this, [this](int index) { DriveChanged(index); });
    // Connected after setModel because setModel replaces the view's selection model.
    // currentChanged also fires on SetFolder's setCurrentIndex.
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { FolderChosen(current); });
    connect(m_files, &QListWidget::currentRowChanged, this, [this] { FilesChanged(); });
    // The browser opens on the home folder. OnFilesChanged is still unset at this point, so this
    // first reread notifies no one.
    SetFolder(QDir::homePath());
}

QString TLocalBrowser::FolderPrefix() const {
    // "C:/Users/me" becomes "C:\Users\me\" on Windows and "/home/me" becomes "/home/me/"; a root
    // such as "/" or "C:\" already ends in the separator and gets no second one.
    QString prefix = QDir::toNativeSeparators(m_folder);
    if (!prefix.endsWith(QDir::separator()))
        prefix += QDir::separator();
    return prefix;
}

void TLocalBrowser::SetFolder(const QString& folder) {
    // cleanPath drops a trailing slash and resolves "..", so "C:\Users\me\" is compared as
    // "C:/Users/me".
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // The place that holds the folder most closely.
    int best = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = RootAt(i);
        // A root without a trailing "/" gets one, so "/home" does not count as holding
        // "/homework"; roots like "/" or "C:/" already end in one.
        const QString inside = root.endsWith('/') ? root : root + '/';
        const bool holds = path.compare(root, kPathCase) == 0 || path.startsWith(inside, kPathCase);
        // The longest holding root wins: with roots "/" and "/media/usb", the path
        // "/media/usb/movies" picks "/media/usb".
        if (holds && (best < 0 || root.size() > RootAt(best).size()))
            best = i;
    }
    // When no root holds the path, the combo box and the tree stay as they were, yet the file list
    // still points at the path.
    if (best >= 0) {
        m_drives->setCurrentIndex(best);
        ShowRoot(RootAt(best));
    }
    const QModelIndex index = m_model->index(path);
    // Skipped for a path the model does not know and for the root itself, which the tree shows as
    // its invisible top rather than as an item.
    if (index.isValid() && index != m_folders->rootIndex()) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
    PointFilesAt(path);
}

QString TLocalBrowser::RootAt(int index) const {
    // The item data holds the root with "/"; the visible text is the native form.
    return m_drives->itemData(index).toString();
}

void TLocalBrowser::DriveChanged(int index) {
    const QString root = RootAt(index);
    ShowRoot(root);
    // After a drive change the list shows the files in the root itself.
    PointFilesAt(root);
}

void TLocalBrowser::FolderChosen(const QModelIndex& index) {
    if (index.isValid())
        PointFilesAt(m_model->filePath(index));
}

void TLocalBrowser::ShowRoot(const QString& root) {
    // The model loads the root path, and the tree is rooted at its index, so only the folders
    // below it are shown.
    m_model->setRootPath(root);
    m_folders->setRootIndex(m_model->index(root));
}

void TLocalBrowser::PointFilesAt(const QString& folder) {
    m_folder = folder;
    RereadFiles();
}

void TLocalBrowser::RereadFiles() {
    m_files->clear();
    // Files only, sorted by name without regard to case; names that fail the mask are removed
    // next.
    QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.removeIf([this](const QString& name) { return !MatchesFileMask(name, m_masks); });
    // In grouped mode, rows are recording sets, and Names and SelectedNames return the row texts
    // that AddSetRow shows.
    if (m_groupRecordings) {
        for (const TRecordingSet& set : GroupRecordings(names))
            AddSetRow(m_files, set);
    } else {
        m_files->addItems(names);
    }
    m_files->update();
    // Runs on every reread, also when the folder is empty or unreadable and the list stays empty.
    FilesChanged();
}

QStringList TLocalBrowser::Names() const {
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        names << m_files->item(row)->text();
    return names;
}

QStringList TLocalBrowser::SelectedNames() const {
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row) {
        if (m_files->item(row)->isSelected())
            names << m_files->item(row)->text();
    }
    return names;
}

QList<TRecordingSet> TLocalBrowser::SelectedSets() const {
    return SelectedSetRows(m_files);
}

void TLocalBrowser::GroupRecordingsInList() {
    // Nothing in this class turns grouping off again.
    m_groupRecordings = true;
    RereadFiles();
}

bool TLocalBrowser::HasCurrentFile() const {
    const QListWidgetItem* current = m_files->currentItem();
    // The current row counts only while it is also selected; a row that is current but deselected
    // gives false.
    return current && current->isSelected();
}

void TLocalBrowser::FilesChanged() const {
    if (OnFilesChanged)
        OnFilesChanged();
}
