// The shell's controls: banner, purple strip with the banner label, the Control Panel and the
// Network panel. Every control carries its form name as object name.

#include "app/Branding.h"
#include "app/Controls.h"
#include "app/Form1.h"
#include "app/FormGeometry.h"
#include "app/platform/PeriodicTimer.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// 180000 ms is three minutes between keep-alive ticks.
constexpr int kKeepAliveIntervalMs = 180000;

// RGB 128,0,128, painted behind the banner label.
const QColor kStripPurple(128, 0, 128);

// The object name is what Control<T> and findChild search for; returning the widget lets creation
// and assignment share one line.
template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void TForm1::BuildShell() {
    QFont formFont = font();
    // The 8-point font is set before any child exists, so every child inherits it unless it sets
    // its own, as Label4 does.
    formFont.setPointSize(8);
    setFont(formFont);
    // A fixed size means the window cannot be resized, so its controls use absolute geometry.
    setFixedSize(FormGeometry::kClientSize);
    move(FormGeometry::kPosition);
    setWindowIcon(QIcon(QPixmap::fromImage(Branding::AboutImage())));
    // The timer is a child of the window and is deleted with it.
    Timer = Named(new TPeriodicTimer(kKeepAliveIntervalMs, this), "Timer");
    BuildBanner();
    BuildControlPanel();
    BuildNetworkPanel();
}

void TForm1::BuildBanner() {
    Image1 = Named(new QLabel(this), "Image1");
    Image1->setGeometry(FormGeometry::kBanner);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel does not scale the pixmap, so a picture larger than kBanner shows only its top-left
    // part.
    Image1->setPixmap(QPixmap::fromImage(Branding::BannerImage()));

    Panel1 = Named(new QWidget(this), "Panel1");
    Panel1->setGeometry(FormGeometry::kStrip);
    // Without autoFillBackground the palette's Window color is never painted, and the strip would
    // not be purple.
    Panel1->setAutoFillBackground(true);
    QPalette strip = Panel1->palette();
    strip.setColor(QPalette::Window, kStripPurple);
    Panel1->setPalette(strip);

    Label4 = Named(new QLabel(Panel1), "Label4");
    QFont bannerFont(QStringLiteral("Verdana"));
    bannerFont.setPointSize(12);
    bannerFont.setBold(true);
    Label4->setFont(bannerFont);
    // An 8-pixel margin on each side, hence the width minus 16.
    Label4->setGeometry(8, 0, FormGeometry::kStrip.width() - 16, FormGeometry::kStrip.height());
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TForm1::BuildControlPanel() {
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Control Panel"), this), "GroupBox1");
    GroupBox1->setGeometry(FormGeometry::kControlPanel);
    UseClassicGroupBox(GroupBox1);
    // The order of this array is the top-to-bottom order of the buttons; captions must match it
    // index by index, 11 entries each.
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&Button1, "Button1"},   {&Button2, "Button2"},   {&Button3, "Button3"},
        {&Button4, "Button4"},   {&Button5, "Button5"},   {&Button15, "Button15"},
        {&Button17, "Button17"}, {&Button19, "Button19"}, {&Button7, "Button7"},
        {&Button6, "Button6"},   {&Button28, "Button28"},
    };
    const QString captions[] = {
        QStringLiteral("Telnet"),
        QStringLiteral("FTP"),
        QStringLiteral("Settings Backup"),
        QStringLiteral("Media Files Manager"),
        QStringLiteral("HDD Manager"),
        QStringLiteral("WebControl"),
        QStringLiteral("Upload Channel List"),
        QStringLiteral("IPK Installer"),
        QStringLiteral("Network"),
        QStringLiteral("ABOUT"),
        Branding::WebSiteCaption(),
    };
    // The first button sits at kControlButtonTop, and each next one sits kControlButtonStep lower,
    // at the same left and size.
    int top = FormGeometry::kControlButtonTop;
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = Named(new QPushButton(captions[i], GroupBox1), buttons[i].second);
        button->setGeometry(
            QRect(QPoint(FormGeometry::kControlButtonLeft, top), FormGeometry::kControlButtonSize));
        // FitCaption measures against the button's width, so it must come after setGeometry; long
        // captions such as "Media Files Manager" may be narrowed.
        FitCaption(button);
        *buttons[i].first = button;
        top += FormGeometry::kControlButtonStep;
    }
}

void TForm1::BuildNetworkPanel() {
    NetworkPanel = Named(new QWidget(this), "NetworkPanel");
    NetworkPanel->setGeometry(FormGeometry::kFeaturePanel);
    // Listing the panel lets ShowPanel hide it for another panel; unlike AddFeaturePanel, it
    // starts enabled and not hidden.
    m_featurePanels << NetworkPanel;

    auto* network = Named(new QGroupBox(QStringLiteral("Network"), NetworkPanel), "GroupBox2");
    // The Network box is 250 wide, and the Information box starts at 256, leaving a 6-pixel gap.
    network->setGeometry(0, 0, 250, FormGeometry::kFeaturePanel.height());
    UseClassicGroupBox(network);
    const std::tuple<const char*, const char*, QString, QLineEdit**> rows[] = {
        {"Label1", "Edit1", QStringLiteral("IP Address:"), &Edit1},
        {"Label2", "Edit2", QStringLiteral("Username:"), &Edit2},
        {"Label3", "Edit3", QStringLiteral("Password:"), &Edit3},
        {"Label5", "Edit4", QStringLiteral("WebControl Port:"), &Edit4},
        {"Label6", "Edit5", QStringLiteral("FTP Port:"), &Edit5},
        {"Label9", "Edit6", QStringLiteral("Telnet Port:"), &Edit6},
    };
    // Rows start at 28 and are 32 apart, so the sixth edit sits at 188, and Connect at 28 + 6*32 +
    // 4 = 224.
    int top = 28;
    for (const auto& [labelName, editName, caption, edit] : rows) {
        // The label is 3 pixels lower than its 21-high edit, so the two texts line up.
        NewLabel(network, labelName, caption, QPoint(12, top + 3));
        *edit = Named(new QLineEdit(network), editName);
        (*edit)->setGeometry(116, top, 120, 21);
        top += 32;
    }
    // "root" has four characters, enough for the user-name length test of the field check.
    Edit2->setText(QStringLiteral("root"));
    Edit4->setText(QStringLiteral("80"));
    Edit5->setText(QStringLiteral("21"));
    Edit6->setText(QStringLiteral("23"));
    Button12 = Named(new QPushButton(QStringLiteral("Connect"), network), "Button12");
    Button12->setGeometry(116, top + 4, 120, 25);

    auto* information =
        Named(new QGroupBox(QStringLiteral("Information"), NetworkPanel), "GroupBox3");
    information->setGeometry(256, 0, FormGeometry::kFeaturePanel.width() - 256,
                             FormGeometry::kFeaturePanel.height());
    UseClassicGroupBox(information);
    ListBox1 = Named(new QListWidget(information), "ListBox1");
    // The list is inset 8 pixels left and right, 20 at the top below the caption and 8 at the
    // bottom, hence the height minus 28.
    ListBox1->setGeometry(8, 20, information->width() - 16, information->height() - 28);
}
