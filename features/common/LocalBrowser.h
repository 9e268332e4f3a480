#pragma once

// The local half of a transfer panel: a drive chooser (the places of LocalRoots), the folder
// tree of the chosen place, and the plain files of the chosen folder that match a mask, with
// their sizes and dates (FileColumns), sorted by name until the user sorts by another column.
// Choosing a place shows its tree and its files; choosing a folder in the tree points the file list
// at it.

#include "receiver/jobs/RecordingSets.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QTreeWidget;
class QModelIndex;
class QTreeView;

class TLocalBrowser : public QObject {
public:
    TLocalBrowser(QComboBox* drives, QTreeView* folders, QTreeWidget* files,
                  const QString& maskText, QObject* parent);

    // The folder the file list shows, with "/" separators and no trailing one.
    const QString& Folder() const { return m_folder; }
    // The same folder as a prefix for local file names: native separators, one at the end.
    QString FolderPrefix() const;
    // Shows the folder: its place in the chooser, the tree opened at it, its files.
    void SetFolder(const QString& folder);

    // Reads the file list again from the folder.
    void RereadFiles();
    // The names of the file list, all or the selected ones, in list order.
    QStringList Names() const;
    QStringList SelectedNames() const;
    // With recordings grouped: the selected rows as recording sets, in list order.
    QList<TRecordingSet> SelectedSets() const;
    // Shows each recording with its side files as one row, titled from its .meta file (the
    // media panel's list).
    void GroupRecordingsInList();
    // The focused item is a selected file.
    bool HasCurrentFile() const;

    // Runs after the file list changed its contents or its current item.
    std::function<void()> OnFilesChanged;

private:
    void DriveChanged(int index);                // the chooser's choice
    QString RootAt(int index) const;             // the place of a chooser item, with "/"
    void FolderChosen(const QModelIndex& index); // the tree's current folder
    void ShowRoot(const QString& root);
    void PointFilesAt(const QString& folder);
    void FilesChanged() const;

    QComboBox* m_drives;
    QTreeView* m_folders;
    QTreeWidget* m_files;
    QFileSystemModel* m_model;
    QStringList m_masks;
    QString m_folder;
    bool m_groupRecordings = false;
};
