// The shell's controls: banner, purple strip with the banner label, the Control Panel and the
// Network panel. Every control carries its form name as object name.

#include "app/Anchors.h"
#include "app/Branding.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/platform/PeriodicTimer.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <limits>

namespace {

// 180000 ms is three minutes between ticks. Each tick sends one NOOP on every session the
// keep-alive mode leaves idle.
constexpr int kKeepAliveIntervalMs = 180000;

const QColor kStripPurple(128, 0, 128);

// Wide enough for a maximised window on a large screen.
constexpr int kWidestBanner = 3840;

// The banner picture continued to the right with its own last column, so a wider window
// shows no gap beside it.
QImage WidenedBanner(const QImage& banner) {
    // A null image, or one already at least 3840 pixels wide, is returned unchanged.
    if (banner.isNull() || banner.width() >= kWidestBanner)
        return banner;
    // Format_RGB32 has no alpha, and the two draws below cover the full width, so no pixel is left
    // unpainted. For example, with a banner 801 pixels wide, columns 0 to 800 are copied and
    // column 800 is stretched over the remaining 3039 pixels.
    QImage wide(kWidestBanner, banner.height(), QImage::Format_RGB32);
    QPainter painter(&wide);
    painter.drawImage(0, 0, banner);
    const QImage lastColumn = banner.copy(banner.width() - 1, 0, 1, banner.height());
    // Drawing into the wider rectangle scales the one-pixel column horizontally across the gap.
    painter.drawImage(QRect(banner.width(), 0, kWidestBanner - banner.width(), banner.height()),
                      lastColumn);
    return wide;
}

// Sets the form name and returns the same pointer, so a control is created and named in one
// expression. Control<T>() and findChild look controls up by these names.
template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void TMainWindow::BuildShell() {
    // Set before any child exists, so every control created afterwards inherits the 8-point font.
    QFont formFont = font();
    formFont.setPointSize(8);
    setFont(formFont);
    // The starting size is the smallest: every control has its place there, and a larger
    // window gives the panels and their lists more room.
    setMinimumSize(MainWindowGeometry::kClientSize);
    resize(MainWindowGeometry::kClientSize);
    move(MainWindowGeometry::kPosition);
    setWindowIcon(QIcon(QPixmap::fromImage(Branding::AboutImage())));
    // The timer is only created here. ConnectShellHandlers connects its Tick and the creation
    // steps start it.
    m_keepAliveTimer = Named(new TPeriodicTimer(kKeepAliveIntervalMs, this), "Timer");
    BuildBanner();
    BuildControlPanel();
    BuildNetworkPanel();
}

void TMainWindow::BuildBanner() {
    m_banner = Named(new QLabel(this), "Image1");
    m_banner->setGeometry(MainWindowGeometry::kBanner);
    m_banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Aligned left and top, so a wider window reveals more of the continued last column rather
    // than moving the picture.
    m_banner->setPixmap(QPixmap::fromImage(WidenedBanner(Branding::BannerImage())));
    SetAnchor(m_banner, Anchor::kStretchRight);

    m_bannerStrip = Named(new QWidget(this), "Panel1");
    m_bannerStrip->setGeometry(MainWindowGeometry::kStrip);
    // Without autoFillBackground, the palette's Window colour would not be painted and the strip
    // would show the window behind it.
    m_bannerStrip->setAutoFillBackground(true);
    QPalette strip = m_bannerStrip->palette();
    strip.setColor(QPalette::Window, kStripPurple);
    m_bannerStrip->setPalette(strip);
    SetAnchor(m_bannerStrip, Anchor::kStretchRight);

    m_bannerTitle = Named(new QLabel(m_bannerStrip), "Label4");
    QFont bannerFont(QStringLiteral("Verdana"));
    bannerFont.setPointSize(12);
    bannerFont.setBold(true);
    m_bannerTitle->setFont(bannerFont);
    // Inset 8 pixels on each side at the strip's starting size, giving 784 x 30. The text is
    // filled in later by ShowTitleTexts.
    m_bannerTitle->setGeometry(8, 0, MainWindowGeometry::kStrip.width() - 16,
                               MainWindowGeometry::kStrip.height());
    m_bannerTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TMainWindow::BuildControlPanel() {
    m_controlPanel = Named(new QGroupBox(QStringLiteral("Control Panel"), this), "GroupBox1");
    m_controlPanel->setGeometry(MainWindowGeometry::kControlPanel);
    UseClassicGroupBox(m_controlPanel);
    SetAnchor(m_controlPanel, Anchor::kStretchDown);
    // The order of this array sets the top-to-bottom order of the buttons. Each entry points at
    // the member that receives the new button.
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&m_telnetButton, "Button1"},   {&m_ftpClientButton, "Button2"},
        {&m_settingsButton, "Button3"}, {&m_mediaButton, "Button4"},
        {&m_hddButton, "Button5"},      {&m_webControlButton, "Button15"},
        {&m_channelButton, "Button17"}, {&m_ipkButton, "Button19"},
        {&m_networkButton, "Button7"},  {&m_aboutButton, "Button6"},
        {&m_webSiteButton, "Button28"},
    };
    // Captions are matched to buttons by index, so both arrays must keep the same length and
    // order.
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
    // Each button sits 29 pixels below the previous one: the first at 18, the eleventh at 18 + 10
    // × 29 = 308, ending at 328 inside the 340-pixel panel.
    int top = MainWindowGeometry::kControlButtonTop;
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = Named(new QPushButton(captions[i], m_controlPanel), buttons[i].second);
        button->setGeometry(QRect(QPoint(MainWindowGeometry::kControlButtonLeft, top),
                                  MainWindowGeometry::kControlButtonSize));
        FitCaption(button);
        *buttons[i].first = button;
        top += MainWindowGeometry::kControlButtonStep;
    }
}

void TMainWindow::BuildNetworkPanel() {
    // Unlike AddFeaturePanel, this panel is neither hidden nor disabled here. It is registered
    // first, and the creation steps then show it.
    m_networkPanel = Named(new QWidget(this), "NetworkPanel");
    m_networkPanel->setGeometry(MainWindowGeometry::kFeaturePanel);
    SetAnchor(m_networkPanel, Anchor::kStretch);
    m_featurePanels << m_networkPanel;

    auto* network = Named(new QGroupBox(QStringLiteral("Network"), m_networkPanel), "GroupBox2");
    // The Network group is 250 pixels wide. The Information group starts at 256, leaving a 6-pixel
    // gap, and takes the remaining 672 − 256 = 416 pixels.
    network->setGeometry(0, 0, 250, MainWindowGeometry::kFeaturePanel.height());
    UseClassicGroupBox(network);
    SetAnchor(network, Anchor::kStretchDown);
    const std::tuple<const char*, const char*, QString, QLineEdit**> rows[] = {
        {"Label1", "Edit1", QStringLiteral("IP Address:"), &m_ipAddressEdit},
        {"Label2", "Edit2", QStringLiteral("Username:"), &m_userNameEdit},
        {"Label3", "Edit3", QStringLiteral("Password:"), &m_passwordEdit},
        {"Label5", "Edit4", QStringLiteral("WebControl Port:"), &m_webControlPortEdit},
        {"Label6", "Edit5", QStringLiteral("FTP Port:"), &m_ftpPortEdit},
        {"Label9", "Edit6", QStringLiteral("Telnet Port:"), &m_telnetPortEdit},
    };
    // Rows are 32 pixels apart: the edits sit at 28, 60, 92, 124, 156 and 188, so top ends at 220.
    // Connect is placed at 224 and the receiver controls start at 258. Each label is 3 pixels
    // lower so it lines up with its 21-pixel edit.
    int top = 28;
    for (const auto& [labelName, editName, caption, edit] : rows) {
        NewLabel(network, labelName, caption, QPoint(12, top + 3));
        *edit = Named(new QLineEdit(network), editName);
        (*edit)->setGeometry(116, top, 120, 21);
        // A line edit cuts its text at 32767 characters by default; the settings file's lines
        // go back whole at close, and the key filters limit what is typed.
        (*edit)->setMaxLength(std::numeric_limits<int>::max());
        top += 32;
    }
    // These are the defaults the fields hold when the window is built.
    m_userNameEdit->setText(QStringLiteral("root"));
    m_webControlPortEdit->setText(QStringLiteral("80"));
    m_ftpPortEdit->setText(QStringLiteral("21"));
    m_telnetPortEdit->setText(QStringLiteral("23"));
    m_connectButton = Named(new QPushButton(QStringLiteral("Connect"), network), "Button12");
    m_connectButton->setGeometry(116, top + 4, 120, 25);
    BuildReceiverControls(network, top + 38);

    auto* information =
        Named(new QGroupBox(QStringLiteral("Information"), m_networkPanel), "GroupBox3");
    information->setGeometry(256, 0, MainWindowGeometry::kFeaturePanel.width() - 256,
                             MainWindowGeometry::kFeaturePanel.height());
    UseClassicGroupBox(information);
    SetAnchor(information, Anchor::kStretch);
    m_informationList = Named(new QListWidget(information), "ListBox1");
    // Inset 8 pixels at the sides and bottom and 20 at the top below the caption, giving 400 x 323
    // at the starting size.
    m_informationList->setGeometry(8, 20, information->width() - 16, information->height() - 28);
    SetAnchor(m_informationList, Anchor::kStretch);
}
