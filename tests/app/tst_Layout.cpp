// The window as a user sees it: every control inside its parent, no two controls of one
// parent on top of each other, every text inside its control (run at scale factors 1 and 2),
// the window growing with its lists, and a grab of each panel and of the About window saved
// as a picture in the build folder for a look by eye.

#include "AppFixture.h"
#include "terminal/component/TelnetTerminal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

QString ShotFolder() {
    const QString folder = qEnvironmentVariable("VEXO_BINARY_DIR", QDir::currentPath()) +
                           QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// Named controls that are direct children of the parent and shown with it.
QList<QWidget*> NamedChildren(QWidget* parent) {
    QList<QWidget*> children;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().isEmpty() && !child->isWindow() &&
            !child->objectName().startsWith(QLatin1String("qt_")) && child->isVisibleTo(parent))
            children << child;
    }
    return children;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_app = std::make_unique<TAppFixture>();
        m_app->WriteSettings("127.0.0.1\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        m_app->Open().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->Form()));
    }
    void cleanup() { m_app.reset(); }

    void windowGeometry() {
        TMainWindow& form = m_app->Form();
        QCOMPARE(form.size(), QSize(794, 473));
        QCOMPARE(form.minimumSize(), QSize(794, 473)); // the starting size is the smallest
        QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(form.pos(), QPoint(100, 160));
    }

    // Controls a user (and the package test) finds by their place at the starting size stay
    // there, also after the window was larger.
    void startingPlaces() {
        TMainWindow& form = m_app->Form();
        form.SetControlPanelEnabled(true);
        for (const QSize size : {QSize(794, 473), QSize(1400, 900), QSize(794, 473)}) {
            form.resize(size);
            m_app->Control<QPushButton>("Button7")->click();
            if (size.width() > 794)
                continue;
            QCOMPARE(form.childAt(296, 357), m_app->Control<QWidget>("Button12"));
            QCOMPARE(form.childAt(60, 207), m_app->Control<QWidget>("Button3"));
            m_app->Control<QPushButton>("Button3")->click();
            QCOMPARE(form.childAt(288, 379), m_app->Control<QWidget>("Button8"));
        }
    }

    // A larger window gives each panel's lists and terminals the room; the buttons beside
    // and below them move along and stay inside the window; nothing overlaps.
    void growingWindowGrowsLists_data() {
        QTest::addColumn<QString>("showButton");
        QTest::addColumn<QStringList>("grown"); // wider and taller
        QTest::addColumn<QStringList>("moved"); // further right or down, still inside
        QTest::newRow("network") << "Button7" << QStringList{"ListBox1"} << QStringList{};
        QTest::newRow("telnet") << "Button1" << QStringList{"TelnetTerminal1"} << QStringList{};
        QTest::newRow("settings") << "Button3"
                                  << QStringList{"ListBox2", "ListBox3", "FileListBox3"}
                                  << QStringList{"Button8", "Button9", "Label7"};
        QTest::newRow("media")
            << "Button4" << QStringList{"DirectoryListBox1", "FileListBox1", "ListBox5"}
            << QStringList{"Button10", "Button11", "Button13", "Button14", "CancelTransferButton",
                           "Label16"};
        QTest::newRow("hdd") << "Button5" << QStringList{"TelnetTerminal2"}
                             << QStringList{"Button16"};
        QTest::newRow("channel") << "Button17"
                                 << QStringList{"DirectoryListBox2", "FileListBox2", "ListBox6"}
                                 << QStringList{"Button18", "Label12"};
        QTest::newRow("ipk") << "Button19" << QStringList{"TelnetTerminal3"}
                             << QStringList{"Button20", "Label14"};
    }
    void growingWindowGrowsLists() {
        QFETCH(QString, showButton);
        QFETCH(QStringList, grown);
        QFETCH(QStringList, moved);
        TMainWindow& form = m_app->Form();
        form.SetControlPanelEnabled(true);
        m_app->Control<QPushButton>(showButton)->click();
        QMap<QString, QRect> before;
        for (const QString& name : grown + moved)
            before.insert(name, m_app->Control<QWidget>(name)->geometry());
        form.resize(1194, 773);
        QCoreApplication::processEvents();
        for (const QString& name : grown) {
            const QRect now = m_app->Control<QWidget>(name)->geometry();
            QVERIFY2(now.width() > before[name].width() && now.height() > before[name].height(),
                     qPrintable(name));
        }
        for (const QString& name : moved) {
            QWidget* control = m_app->Control<QWidget>(name);
            const QRect now = control->geometry();
            QVERIFY2(now.right() > before[name].right() || now.bottom() > before[name].bottom(),
                     qPrintable(name));
            const QRect inWindow(control->mapTo(&form, QPoint(0, 0)), control->size());
            QVERIFY2(form.rect().contains(inWindow), qPrintable(name));
        }
        CheckTree(&form);
        QVERIFY(form.grab().save(
            ShotFolder() + QStringLiteral("/main-large-%1.png").arg(QTest::currentDataTag())));
    }

    // The Control Panel's buttons in their order, 105 x 20 each, one every 29 pixels.
    void controlPanelButtons() {
        const char* order[] = {"Button1",  "Button2",  "Button3", "Button4", "Button5", "Button15",
                               "Button17", "Button19", "Button7", "Button6", "Button28"};
        const QRect first = m_app->Control<QPushButton>(order[0])->geometry();
        for (int i = 0; i < int(std::size(order)); ++i) {
            const QRect place = m_app->Control<QPushButton>(order[i])->geometry();
            QCOMPARE(place.size(), QSize(105, 20));
            QCOMPARE(place.topLeft(), first.topLeft() + QPoint(0, 29 * i));
        }
    }

    // The seven feature panels share one place.
    void panelsShareOnePlace() {
        const QRect network = m_app->Control<QWidget>("NetworkPanel")->geometry();
        for (const char* name : {"TelnetPanel", "SettingsPanel", "MediaPanel", "HDD_Manager_Panel",
                                 "ChannelPanel", "IPK_Panel"})
            QCOMPARE(m_app->Control<QWidget>(name)->geometry(), network);
    }

    void panelsFitWithoutOverlap_data() {
        QTest::addColumn<QString>("showButton");
        QTest::addColumn<QString>("panel");
        QTest::newRow("network") << "Button7"
                                 << "NetworkPanel";
        QTest::newRow("telnet") << "Button1"
                                << "TelnetPanel";
        QTest::newRow("settings") << "Button3"
                                  << "SettingsPanel";
        QTest::newRow("media") << "Button4"
                               << "MediaPanel";
        QTest::newRow("hdd") << "Button5"
                             << "HDD_Manager_Panel";
        QTest::newRow("channel") << "Button17"
                                 << "ChannelPanel";
        QTest::newRow("ipk") << "Button19"
                             << "IPK_Panel";
    }
    void panelsFitWithoutOverlap() {
        QFETCH(QString, showButton);
        QFETCH(QString, panel);
        TMainWindow& form = m_app->Form();
        form.SetControlPanelEnabled(true);
        m_app->Control<QPushButton>(showButton)->click();
        QWidget* shown = m_app->Control<QWidget>(panel);
        QVERIFY(shown->isVisible());
        CheckTree(&form);
        QVERIFY(form.grab().save(ShotFolder() + QStringLiteral("/main-%1.png").arg(panel)));
    }

    // A grown terminal keeps its 80 columns and rows at the top left; the room beside and
    // below them is background, and a selection dragged across it stays on the cells.
    void grownTerminalKeepsItsCells() {
        TMainWindow& form = m_app->Form();
        form.SetControlPanelEnabled(true);
        m_app->Control<QPushButton>("Button1")->click();
        form.resize(1194, 773);
        auto* terminal = m_app->Control<TTelnetTerminal>("TelnetTerminal1");
        QCOMPARE(terminal->Cols(), 80);
        QCOMPARE(terminal->Rows(), 20);
        const int frame = 1; // the cells start inside the view's single border
        const int cellsRight = frame + terminal->LeftMargin() + 80 * terminal->CharWidth();
        QVERIFY(terminal->width() > cellsRight + 300);
        QTest::mousePress(terminal, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(terminal, QPoint(12, 12));
        QTest::mouseMove(terminal, QPoint(terminal->width() - 30, terminal->height() - 5));
        QTest::mouseRelease(terminal, Qt::LeftButton, {},
                            QPoint(terminal->width() - 30, terminal->height() - 5));
        const auto selection = terminal->SelectionRect();
        QVERIFY(selection.Top >= 0);
        QVERIFY2(selection.Right <= cellsRight, qPrintable(QString::number(selection.Right)));
        QVERIFY(!terminal->grab().isNull()); // paints the larger area
    }

    void aboutWindow() {
        m_app->Control<QPushButton>(QStringLiteral("Button6"))->click();
        auto* about = m_app->Form().findChild<QWidget*>(QStringLiteral("Form2"));
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->size(), QSize(372, 355));
        QCOMPARE(about->pos(), QPoint(320, 250));
        CheckTree(about);
        QVERIFY(about->grab().save(ShotFolder() + QStringLiteral("/about.png")));
    }

private:
    // Every named control lies inside its parent and clear of its named siblings; a label's
    // or button's text fits its width.
    void CheckTree(QWidget* parent) {
        const QList<QWidget*> children = NamedChildren(parent);
        const QRect inside(QPoint(0, 0), parent->size());
        for (QWidget* child : children) {
            const bool banner = child->objectName() == u"Image1" ||
                                child->objectName() == u"Panel1"; // wider than the window
            if (!banner)
                QVERIFY2(inside.contains(child->geometry()),
                         qPrintable(child->objectName() + " leaves " + parent->objectName()));
            CheckTextFits(child);
            for (QWidget* other : children) {
                if (other != child && other->objectName() > child->objectName())
                    QVERIFY2(!child->geometry().intersects(other->geometry()),
                             qPrintable(child->objectName() + " overlaps " + other->objectName()));
            }
            CheckTree(child);
        }
    }

    // Measured in the control's own font, which grows with the scale factor as the control
    // does: a text that fits at one factor may not at another where fonts round differently.
    static void CheckTextFits(QWidget* control) {
        const QFontMetrics metrics = control->fontMetrics();
        const QString name = control->objectName();
        if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
            const int needed = metrics.horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(name + " clips"));
            QVERIFY2(metrics.height() <= label->height(), qPrintable(name + " clips its height"));
        }
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            QVERIFY2(control->sizeHint().width() <= control->width(), qPrintable(name + " clips"));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
            QVERIFY2(needed <= button->width(), qPrintable(name + " clips"));
            QVERIFY2(metrics.height() <= button->height(), qPrintable(name + " clips its height"));
        }
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            const int needed = metrics.horizontalAdvance(group->title()) + 16;
            QVERIFY2(needed <= group->width(), qPrintable(name + " clips its title"));
        }
    }

    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestLayout)
#include "tst_Layout.moc"
