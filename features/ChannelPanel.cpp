#include "features/ChannelPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

TChannelPanel::TChannelPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("ChannelPanel"), QStringLiteral("Upload Channel List"));
    group->setObjectName(QStringLiteral("GroupBox8"));
    NewControl<QComboBox>(group, "DriveComboBox2", {8, 20, 300, 22});
    NewControl<QTreeView>(group, "DirectoryListBox2", {8, 46, 300, 130})->setHeaderHidden(true);
    NewControl<QListWidget>(group, "FileListBox2", {8, 180, 300, 130});
    NewLabel(group, "Label17", QStringLiteral("Uploaded to the receiver:"), {320, 22});
    NewControl<QListWidget>(group, "ListBox6", {320, 40, 344, 236});
    NewControl<QPushButton>(group, "Button18", {320, 285, 180, 25},
                            QStringLiteral("Upload Channel List"));
    NewControl<QLabel>(group, "Label12", {8, 320, 656, 18}, QStringLiteral("Label12"));
}
