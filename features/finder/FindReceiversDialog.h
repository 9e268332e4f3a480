#pragma once

// The "Find receivers" dialog: a search for receivers on the local network (TReceiverFinder)
// with the receivers listed as they are confirmed (Name, Address, Model, Image), a status
// line, and Add for the chosen one. ChooseFoundReceiver() is the whole modal run; tests open a
// TFindReceiversDialog themselves (show(), Search()) and press its buttons, so that no nested
// modal loop stands between them and the dialog.

#include "receiver/discovery/ReceiverFinder.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFindReceiversDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindReceiversDialog(const TSearchScope& scope, QWidget* parent = nullptr);

    // Starts a search (again), emptying the list.
    void Search();
    bool IsSearching() const { return m_finder.IsRunning(); }
    // The receiver chosen with Add; nothing before, or after Cancel.
    std::optional<TFoundReceiver> Chosen() const { return m_chosen; }

    void reject() override;

signals:
    void searchFinished();

private:
    void Build();
    void OnFound(const TFoundReceiver& receiver);
    void OnChanged(const TFoundReceiver& receiver);
    void OnFinished();
    void OnAdd();
    void UpdateAdd();
    void Fill(QTreeWidgetItem& item, const TFoundReceiver& receiver) const;

    TSearchScope m_scope;
    TReceiverFinder m_finder;
    QList<TFoundReceiver> m_rows; // in the list's order
    std::optional<TFoundReceiver> m_chosen;
    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the dialog, searches at once (the user asked for it), and waits for the choice.
std::optional<TFoundReceiver> ChooseFoundReceiver(QWidget* parent, const TSearchScope& scope);

// The status line's text when a search ended with `count` receivers found.
QString FoundStatusText(qsizetype count);
