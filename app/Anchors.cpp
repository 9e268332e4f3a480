/*
 * Moves and resizes child widgets when their parent resizes, shifting each edge by its share of
 * the parent's growth since the parent's filter was made. SetAnchor looks for one TAnchorFilter
 * among the parent's direct children, by object name, and creates it when none is there. It then
 * records the control's place counted back to the parent's starting size. On each Resize event of
 * the parent, the filter recomputes every recorded rectangle through AnchoredRect and skips
 * controls that were destroyed, which QPointer turns null.
 */
#include "app/Anchors.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace {

// How far an edge moves for its share of the parent's growth.
int Shift(double share, int growth) {
    // Rounds half away from zero, so share 0.5 of growth 101 gives 51 and of -101 gives -51;
    // shrinking moves edges back symmetrically.
    return static_cast<int>(std::lround(share * growth));
}

// One per parent: watches the parent's resizes and places its anchored children.
class TAnchorFilter : public QObject {
public:
    explicit TAnchorFilter(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
        , m_startSize(parent->size()) {
        // SetAnchor finds this filter again by this name, so each parent keeps one list; the
        // QObject parent deletes the filter with the widget.
        setObjectName(QStringLiteral("AnchorFilter"));
        parent->installEventFilter(this);
    }

    void Add(QWidget* control, TAnchor anchor) {
        // A control anchored after the parent grew: its place is taken back to the parent's
        // starting size, from which every later place is counted.
        const QSize growth = m_parent->size() - m_startSize;
        // For example, with a width growth of 100 and kStretchRight, a control now 300 wide is
        // recorded as 200 wide, and the next Place makes it 300 again.
        QRect start = control->geometry();
        start.adjust(-Shift(anchor.left, growth.width()), -Shift(anchor.top, growth.height()),
                     -Shift(anchor.right, growth.width()), -Shift(anchor.bottom, growth.height()));
        m_controls.append({control, start, anchor});
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == QEvent::Resize)
            Place();
        // Returning false lets the resize reach the parent as usual; the filter only follows it.
        return false;
    }

private:
    struct TEntry {
        QPointer<QWidget> control;
        QRect start;
        TAnchor anchor;
    };

    void Place() {
        // Growth goes negative when the parent is smaller than at the start; each edge then moves
        // back by its share.
        const QSize growth = m_parent->size() - m_startSize;
        for (const TEntry& entry : m_controls) {
            if (entry.control)
                entry.control->setGeometry(AnchoredRect(entry.start, entry.anchor, growth));
        }
    }

    QWidget* m_parent;
    QSize m_startSize;
    QList<TEntry> m_controls;
};

} // namespace

// Start (10,10)-(109,59) with kFollowRight and growth 100x0 becomes (110,10)-(209,59): the same
// size, moved right.
QRect AnchoredRect(const QRect& start, TAnchor anchor, QSize growth) {
    QRect rect = start;
    rect.adjust(Shift(anchor.left, growth.width()), Shift(anchor.top, growth.height()),
                Shift(anchor.right, growth.width()), Shift(anchor.bottom, growth.height()));
    return rect;
}

void SetAnchor(QWidget* control, TAnchor anchor) {
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    // Only direct children are searched, so a filter created for a nested widget is never reused
    // here.
    auto* filter = parent->findChild<TAnchorFilter*>(QStringLiteral("AnchorFilter"),
                                                     Qt::FindDirectChildrenOnly);
    if (!filter)
        filter = new TAnchorFilter(parent);
    filter->Add(control, anchor);
}

void AnchorChildren(QWidget* parent, std::initializer_list<TNamedAnchor> table) {
    for (const TNamedAnchor& entry : table) {
        auto* control = parent->findChild<QWidget*>(QString::fromLatin1(entry.name),
                                                    Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(control, "AnchorChildren", entry.name);
        // In a build without asserts a missing name is skipped, and the rest of the table is still
        // anchored.
        if (control)
            SetAnchor(control, entry.anchor);
    }
}
