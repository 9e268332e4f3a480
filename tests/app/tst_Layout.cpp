// The window as a user sees it: every control inside its parent, no two controls of one
// parent on top of each other, and a grab of each panel and of the About window saved as a
// picture in the build folder for a look by eye.

#include "AppFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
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
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.pos(), QPoint(100, 160));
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

    static void CheckTextFits(QWidget* control) {
        if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(label->objectName() + " clips"));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 8;
            QVERIFY2(needed <= button->width(), qPrintable(button->objectName() + " clips"));
        }
    }

    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestLayout)
#include "tst_Layout.moc"
