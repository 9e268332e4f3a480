// The dialog's widgets and what its buttons do. The finder runs on the dialog's thread; its
// signals fill the list as receivers are confirmed.

#include "features/finder/FindReceiversDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are the list's column indexes in header order, so OnFound's loop from colName to
// colImage fits all four columns.
enum TColumn { colName, colAddress, colModel, colImage };

// Auto-default is off, so a button does not become the one Enter presses just because it has the
// focus.
QPushButton* Button(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Only zero gets the hint to type the address; 1 gives "1 receiver found", 3 gives "3 receivers
// found".
QString FoundStatusText(qsizetype count) {
    if (count == 0)
        return QStringLiteral("No receiver found. Type the receiver's IP address in the Network "
                              "panel instead: the receiver shows it in its menu under the "
                              "network settings.");
    return count == 1 ? QStringLiteral("1 receiver found")
                      : QStringLiteral("%1 receivers found").arg(count);
}

TFindReceiversDialog::TFindReceiversDialog(const TSearchScope& scope, QWidget* parent)
    : QDialog(parent)
    , m_scope(scope) {
    Build();
    // Each confirmed receiver adds a row, a later change rewrites the rows with its address, and
    // the end of the search sets the status line.
    connect(&m_finder, &TReceiverFinder::found, this, &TFindReceiversDialog::OnFound);
    connect(&m_finder, &TReceiverFinder::changed, this, &TFindReceiversDialog::OnChanged);
    connect(&m_finder, &TReceiverFinder::finished, this, &TFindReceiversDialog::OnFinished);
}

void TFindReceiversDialog::Build() {
    setObjectName(QStringLiteral("FindReceiversDialog"));
    setWindowTitle(QStringLiteral("Find receivers"));
    setModal(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FoundReceiversList"));
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"),
                             QStringLiteral("Model"), QStringLiteral("Image")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(560);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FindReceiversStatus"));
    m_status->setWordWrap(true);
    m_add = Button(QStringLiteral("Add"), "FindReceiversAdd", this);
    m_again = Button(QStringLiteral("Search again"), "FindReceiversAgain", this);
    m_cancel = Button(QStringLiteral("Cancel"), "FindReceiversCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_again);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // The selection alone decides whether Add is enabled; a double-click on a row and Add both go
    // through OnAdd.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TFindReceiversDialog::UpdateAdd);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TFindReceiversDialog::OnAdd);
    connect(m_add, &QPushButton::clicked, this, &TFindReceiversDialog::OnAdd);
    connect(m_again, &QPushButton::clicked, this, &TFindReceiversDialog::Search);
    connect(m_cancel, &QPushButton::clicked, this, &TFindReceiversDialog::reject);
    // The list is still empty here, so Add starts disabled.
    UpdateAdd();
}

void TFindReceiversDialog::Search() {
    // The tree and m_rows are emptied together: OnChanged and OnAdd find a receiver by its row
    // index in both.
    m_list->clear();
    m_rows.clear();
    m_chosen.reset();
    m_status->setText(QStringLiteral("Searching…"));
    m_again->setEnabled(false);
    // Clearing the list removed the selection, so Add is disabled again until a new row is picked.
    UpdateAdd();
    m_finder.Start(m_scope);
}

void TFindReceiversDialog::OnFound(const TFoundReceiver& receiver) {
    // The item goes to the end of the tree and the receiver to the end of m_rows, keeping the two
    // in the same order.
    auto* item = new QTreeWidgetItem(m_list);
    Fill(*item, receiver);
    m_rows.append(receiver);
    for (int column = colName; column <= colImage; ++column)
        m_list->resizeColumnToContents(column);
}

void TFindReceiversDialog::OnChanged(const TFoundReceiver& receiver) {
    // Every row with the receiver's address is rewritten; an address not in the list is ignored.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].address == receiver.address) {
            m_rows[row] = receiver;
            Fill(*m_list->topLevelItem(row), receiver);
        }
    }
}

void TFindReceiversDialog::Fill(QTreeWidgetItem& item, const TFoundReceiver& receiver) const {
    item.setText(colName, receiver.name);
    item.setText(colAddress, receiver.address);
    item.setText(colModel, receiver.model);
    item.setText(colImage, receiver.image);
}

void TFindReceiversDialog::OnFinished() {
    // A cancelled search shows only that, whatever rows it had already found.
    m_status->setText(m_finder.WasCancelled() ? QStringLiteral("Search cancelled")
                                              : FoundStatusText(m_rows.size()));
    m_again->setEnabled(true);
    // Tests that run the dialog without exec() wait for this signal to know the search ended.
    emit searchFinished();
}

void TFindReceiversDialog::UpdateAdd() {
    m_add->setEnabled(!m_list->selectedItems().isEmpty());
}

void TFindReceiversDialog::OnAdd() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The selected item's row indexes m_rows; a row outside it leaves the dialog open with nothing
    // chosen.
    const int row = m_list->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= m_rows.size())
        return;
    m_chosen = m_rows[row];
    // The search is stopped before accept() closes the dialog, so no more signals fill a list
    // nobody sees.
    m_finder.Cancel();
    accept();
}

// Cancel, Escape and closing the window all end up here.
void TFindReceiversDialog::reject() {
    m_chosen.reset();
    m_finder.Cancel();
    QDialog::reject();
}

std::optional<TFoundReceiver> ChooseFoundReceiver(QWidget* parent, const TSearchScope& scope) {
    // The dialog lives on the stack; exec() runs its own loop until OnAdd accepts or reject()
    // closes it.
    TFindReceiversDialog dialog(scope, parent);
    dialog.Search();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}
