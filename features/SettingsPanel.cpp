#include "features/SettingsPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"

#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

TSettingsPanel::TSettingsPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("SettingsPanel"), QStringLiteral("Settings Backup"));
    group->setObjectName(QStringLiteral("GroupBox5"));
    NewLabel(group, "Label10", QStringLiteral("/etc/enigma2 files:"), {8, 22});
    NewLabel(group, "Label11", QStringLiteral("/etc/tuxbox files:"), {228, 22});
    NewLabel(group, "Label13", QStringLiteral("other files:"), {448, 22});
    NewControl<QListWidget>(group, "ListBox2", {8, 40, 212, 196});
    NewControl<QListWidget>(group, "ListBox3", {228, 40, 212, 196});
    NewControl<QListWidget>(group, "FileListBox3", {448, 40, 216, 196});
    NewControl<QPushButton>(group, "Button8", {8, 246, 320, 25},
                            QStringLiteral("Backup Receiver Settings to Local HDD"));
    NewControl<QPushButton>(group, "Button9", {344, 246, 320, 25},
                            QStringLiteral("Restore Settings to Receiver"));
    auto* progress = NewControl<QProgressBar>(group, "ProgressBar1", {8, 284, 656, 18});
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    NewControl<QLabel>(group, "Label7", {8, 312, 656, 18}, QStringLiteral("Label7"));
}
