// Controls that follow their parent's size: each edge moves by its share of the parent's
// growth, back to the starting place when the parent shrinks again, and a control hidden
// while its parent grew has its place once it is shown.

#include "app/Anchors.h"

#include <QtTest>

Q_DECLARE_METATYPE(TAnchor)

class TestAnchors : public QObject {
    Q_OBJECT
private slots:
    void anchoredRect_data() {
        QTest::addColumn<TAnchor>("anchor");
        QTest::addColumn<QRect>("grown"); // start (10, 20, 100, 50), parent 200 wider, 100 taller
        QTest::newRow("fixed") << TAnchor{} << QRect(10, 20, 100, 50);
        QTest::newRow("stretch") << Anchor::kStretch << QRect(10, 20, 300, 150);
        QTest::newRow("stretch right") << Anchor::kStretchRight << QRect(10, 20, 300, 50);
        QTest::newRow("stretch down") << Anchor::kStretchDown << QRect(10, 20, 100, 150);
        QTest::newRow("follow right") << Anchor::kFollowRight << QRect(210, 20, 100, 50);
        QTest::newRow("follow bottom") << Anchor::kFollowBottom << QRect(10, 120, 100, 50);
        QTest::newRow("bottom, wide") << Anchor::kBottomWide << QRect(10, 120, 300, 50);
        QTest::newRow("left half") << Anchor::kLeftHalf << QRect(10, 20, 200, 150);
        QTest::newRow("right half") << Anchor::kRightHalf << QRect(110, 20, 200, 150);
        QTest::newRow("a third, rounded")
            << TAnchor{1.0 / 3, 0, 2.0 / 3, 0} << QRect(77, 20, 166, 50);
    }
    void anchoredRect() {
        QFETCH(TAnchor, anchor);
        QFETCH(QRect, grown);
        QCOMPARE(AnchoredRect(QRect(10, 20, 100, 50), anchor, QSize(200, 100)), grown);
        QCOMPARE(AnchoredRect(QRect(10, 20, 100, 50), anchor, QSize(0, 0)), QRect(10, 20, 100, 50));
    }

    void followsTheParentBothWays() {
        QWidget parent;
        parent.resize(300, 200);
        auto* list = new QWidget(&parent);
        list->setGeometry(10, 10, 100, 100);
        auto* button = new QWidget(&parent);
        button->setGeometry(120, 10, 50, 20);
        SetAnchor(list, Anchor::kStretch);
        SetAnchor(button, Anchor::kFollowRight);
        parent.show();
        parent.resize(500, 260);
        QCOMPARE(list->geometry(), QRect(10, 10, 300, 160));
        QCOMPARE(button->geometry(), QRect(320, 10, 50, 20));
        parent.resize(300, 200);
        QCOMPARE(list->geometry(), QRect(10, 10, 100, 100));
        QCOMPARE(button->geometry(), QRect(120, 10, 50, 20));
    }

    // A panel hidden while the window grew gets its place when it is shown.
    void hiddenPanelPlacedWhenShown() {
        QWidget window;
        window.resize(300, 200);
        auto* panel = new QWidget(&window);
        panel->setGeometry(0, 0, 300, 200);
        auto* list = new QWidget(panel);
        list->setGeometry(10, 10, 100, 100);
        SetAnchor(panel, Anchor::kStretch);
        SetAnchor(list, Anchor::kStretch);
        panel->hide();
        window.show();
        window.resize(400, 300);
        panel->show();
        QCOMPARE(panel->size(), QSize(400, 300));
        QCOMPARE(list->geometry(), QRect(10, 10, 200, 200));
    }
};

QTEST_MAIN(TestAnchors)
#include "tst_Anchors.moc"
