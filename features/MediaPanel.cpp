/*
 * Builds the Media Files Management group: local drive, folder and file controls on the left,
 * upload and download buttons in the middle, and on the right a device combo box, a one-row folder
 * list and the remote file list. Below them sit two delete buttons, a status label and a progress
 * bar with its percentage text. The object names matter, because the media transfer code looks up
 * the buttons, the device combo box and the local controls by these names in order to lock them.
 */
#include "features/MediaPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

TMediaPanel::TMediaPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group = form.AddFeaturePanel(QStringLiteral("MediaPanel"),
                                            QStringLiteral("Media Files Management"));
    group->setObjectName(QStringLiteral("GroupBox6"));
    NewControl<QComboBox>(group, "DriveComboBox1", {8, 20, 250, 22});
    NewControl<QTreeView>(group, "DirectoryListBox1", {8, 46, 250, 104})->setHeaderHidden(true);
    // Extended selection lets several local files be chosen; an upload sends every selected name
    // in list order.
    NewControl<QListWidget>(group, "FileListBox1", {8, 154, 250, 126})
        ->setSelectionMode(QAbstractItemView::ExtendedSelection);

    NewControl<QPushButton>(group, "Button10", {266, 118, 110, 25}, QStringLiteral("Upload -->"));
    NewControl<QPushButton>(group, "Button11", {266, 150, 110, 25}, QStringLiteral("<-- Download"));

    auto* device = NewControl<QComboBox>(group, "ComboBox1", {384, 20, 280, 22});
    device->setEditable(true);
    // Index 0 is the prompt, so no device is chosen at start.
    device->addItems({QStringLiteral("Choose PVR Device"), QStringLiteral("USB HDD")});
    device->setCurrentIndex(0);
    // A single-row list with its scroll bar off, sized to show one entry.
    NewControl<QListWidget>(group, "ListBox4", {384, 46, 280, 22})
        ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NewControl<QListWidget>(group, "ListBox5", {384, 72, 280, 208})
        ->setSelectionMode(QAbstractItemView::ExtendedSelection);

    NewControl<QPushButton>(group, "Button13", {8, 286, 250, 24},
                            QStringLiteral("Delete Local File"));
    NewControl<QPushButton>(group, "Button14", {384, 286, 280, 24},
                            QStringLiteral("Delete Remote File"));
    NewControl<QLabel>(group, "Label8", {8, 312, 656, 16}, QStringLiteral("Label8"));
    auto* progress = NewControl<QProgressBar>(group, "ProgressBar2", {8, 330, 600, 14});
    // The range 0 to 100 makes the value a percentage, matching the "0%" text beside the bar.
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    NewControl<QLabel>(group, "Label16", {616, 329, 48, 16}, QStringLiteral("0%"));
}
