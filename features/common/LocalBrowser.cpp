/*
 * Keeps a drive chooser, a folder-only tree and a file list in step: choosing a drive or a tree
 * folder, or calling SetFolder, ends in PointFilesAt, which records the folder and rereads it.
 * RereadFiles lists the masked plain files as recording sets or one-file rows, fills the list with
 * one sort and then calls OnFilesChanged, which also runs when the current item changes.
 */
#include "features/common/LocalBrowser.h"

#include "features/common/FileMask.h"
#include "features/common/LocalRoots.h"
#include "features/common/RecordingRows.h"
#include "receiver/jobs/RecordingTitle.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Windows file names ignore case ("c:/users" is "C:/Users").
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Each file a row of its own.
QList<TRecordingSet> SingleFileSets(const QStringList& names) {
    QList<TRecordingSet> sets;
    for (const QString& name : names)
        sets.append({name, QStringList{name}});
    return sets;
}

} // namespace

TLocalBrowser::TLocalBrowser(QComboBox* drives, QTreeView* folders, QTreeWidget* files,
                             const QString& maskText, QObject* parent)
    : QObject(parent)
    , m_drives(drives)
    , m_folders(folders)
    , m_files(files)
    , m_model(new QFileSystemModel(this))
    , m_masks(SplitFileMask(maskText)) {
    // The model holds only folders, so the tree never shows files; they go to the file list.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setModel(m_model);
    // Keeps the name column; the model's size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    // Shown in the system's own form (C:\ on Windows); each item keeps its root with "/".
    for (const QString& root : LocalRoots())
        m_drives->addItem(QDir::toNativeSeparators(root), root);
    // activated fires only on a user's choice, not on the setCurrentIndex in SetFolder, which
    // shows the root and the files itself.
    connect(m_drives, &QComboBox::activated, this, [this](int index) { DriveChanged(index); });
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { FolderChosen(current); });
    FileColumns::SetUp(m_files);
    connect(m_files, &QTreeWidget::currentItemChanged, this, [this] { FilesChanged(); });
    SetFolder(QDir::homePath());
}

QString TLocalBrowser::FolderPrefix() const {
    // Example: "/home/u" becomes "/home/u/" on Unix, and "C:/Data" becomes "C:\Data\" on Windows;
    // a root like "C:/" already ends in a separator.
    QString prefix = QDir::toNativeSeparators(m_folder);
    if (!prefix.endsWith(QDir::separator()))
        prefix += QDir::separator();
    return prefix;
}

void TLocalBrowser::SetFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // The place that holds the folder most closely.
    int best = -1;
    // The longest holding root wins: "/media/u/stick/x" is held by "/" and by "/media/u/stick",
    // and the stick is chosen.
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = RootAt(i);
        // The added slash keeps "/home/u" from holding "/home/ux"; "/" already ends in one.
        const QString inside = root.endsWith('/') ? root : root + '/';
        const bool holds = path.compare(root, kPathCase) == 0 || path.startsWith(inside, kPathCase);
        if (holds && (best < 0 || root.size() > RootAt(best).size()))
            best = i;
    }
    if (best >= 0) {
        m_drives->setCurrentIndex(best);
        ShowRoot(RootAt(best));
    }
    const QModelIndex index = m_model->index(path);
    if (index.isValid() && index != m_folders->rootIndex()) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
    // The files are listed even when no chooser place holds the folder.
    PointFilesAt(path);
}

QString TLocalBrowser::RootAt(int index) const {
    return m_drives->itemData(index).toString();
}

void TLocalBrowser::DriveChanged(int index) {
    const QString root = RootAt(index);
    ShowRoot(root);
    PointFilesAt(root);
}

void TLocalBrowser::FolderChosen(const QModelIndex& index) {
    if (index.isValid())
        PointFilesAt(m_model->filePath(index));
}

void TLocalBrowser::ShowRoot(const QString& root) {
    m_model->setRootPath(root);
    m_folders->setRootIndex(m_model->index(root));
}

void TLocalBrowser::PointFilesAt(const QString& folder) {
    m_folder = folder;
    RereadFiles();
}

void TLocalBrowser::RereadFiles() {
    FileColumns::BeginFilling(m_files);
    const QDir folder(m_folder);
    QStringList names;
    QHash<QString, TFileFacts> facts;
    // Only plain files, by name ignoring case; facts keep each kept name's size and date for
    // SetRow.
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!MatchesFileMask(file.fileName(), m_masks))
            continue;
        names << file.fileName();
        facts.insert(file.fileName(), {file.size(), file.lastModified()});
    }
    const QList<TRecordingSet> sets =
        m_groupRecordings ? GroupRecordings(names) : SingleFileSets(names);
    for (const TRecordingSet& set : sets) {
        // Titles come only from grouped sets; a set without a meta file shows its name.
        const QString meta = m_groupRecordings ? RecordingTitle::MetaFileOf(set) : QString();
        const QString title =
            meta.isEmpty() ? QString() : RecordingTitle::FromLocalFile(folder.filePath(meta));
        FileColumns::AddRow(m_files, SetRow(set, facts, title));
    }
    FileColumns::FinishFilling(m_files);
    // Runs after every reread, whether or not the current item changed, so the panel sees the new
    // contents.
    FilesChanged();
}

QStringList TLocalBrowser::Names() const {
    return FileColumns::FileNames(m_files);
}

QStringList TLocalBrowser::SelectedNames() const {
    QStringList names;
    for (const TRecordingSet& set : SelectedSetRows(m_files))
        names << set.name;
    return names;
}

QList<TRecordingSet> TLocalBrowser::SelectedSets() const {
    return SelectedSetRows(m_files);
}

void TLocalBrowser::GroupRecordingsInList() {
    m_groupRecordings = true;
    RereadFiles();
}

bool TLocalBrowser::HasCurrentFile() const {
    const QTreeWidgetItem* current = m_files->currentItem();
    // A current item that is not selected, such as after a ctrl-click, does not count.
    return current && current->isSelected();
}

void TLocalBrowser::FilesChanged() const {
    if (OnFilesChanged)
        OnFilesChanged();
}
