/*
 * Builds the About window as a fixed-size window of the main window, with a picture and five
 * centred labels whose texts come from Branding. TAboutFeature opens it from Button6, starts the
 * tune and disables the button. Closing stops the tune and enables the button again, and
 * WA_DeleteOnClose then deletes the window.
 */
#include "features/about/AboutWindow.h"

#include "app/Branding.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/MusicPlayer.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

namespace {

constexpr QSize kClientSize{372, 355};
constexpr QPoint kPosition{320, 250};
constexpr QRect kGroup{17, 17, 337, 321};
constexpr QRect kPicture{65, 11, 215, 206};

// Mode flags of the player: the module lies in memory; without the stop-at-end flag the tune
// repeats until stopped.
constexpr int kModuleInMemory = 1;

// Where a label goes and whether its font is bold; only the point's y is kept, as x is recomputed
// to centre the label.
struct TLabelPlace {
    const char* name;
    QPoint at;
    bool bold;
};

constexpr TLabelPlace kLabels[] = {
    {"Label1", {44, 223}, true},  {"Label2", {98, 242}, true},  {"Label3", {85, 261}, false},
    {"Label4", {40, 280}, false}, {"Label5", {73, 299}, false},
};

} // namespace

// The flags leave out the maximize button, and setFixedSize below stops any resizing.
TAboutWindow::TAboutWindow(QWidget* mainWindow, TMusicPlayer& music, QAbstractButton* aboutButton)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
    , m_music(music)
    , m_aboutButton(aboutButton) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont formFont = font();
    formFont.setPointSize(8);
    setFont(formFont);
    setFixedSize(kClientSize);
    move(kPosition);
    BuildControls();
}

void TAboutWindow::BuildControls() {
    setWindowTitle(Branding::AboutCaption());
    auto* group = NewControl<QGroupBox>(this, "GroupBox1", kGroup, QStringLiteral("About"));
    UseClassicGroupBox(group);
    auto* picture = NewControl<QLabel>(group, "Image1", kPicture);
    picture->setPixmap(QPixmap::fromImage(Branding::AboutImage()));
    const QStringList texts = Branding::AboutLabelTexts();
    for (qsizetype i = 0; i < std::ssize(kLabels); ++i) {
        QLabel* label = NewLabel(group, kLabels[i].name, texts.value(i), kLabels[i].at);
        if (kLabels[i].bold) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            // Bolding widens the text, so the label is resized before centring reads its width; in
            // the group's 337 pixels, a 201-pixel label goes to x = 68.
            label->adjustSize();
        }
        // The places were chosen to centre the lines under the picture; with this system's
        // fonts the same is done by measuring.
        label->move((group->width() - label->width()) / 2, label->y());
    }
}

void TAboutWindow::closeEvent(QCloseEvent* event) {
    m_music.Stop();
    // The button may be null, and the window still closes without one.
    if (m_aboutButton)
        m_aboutButton->setEnabled(true);
    event->accept();
}

TAboutFeature::TAboutFeature(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button6")),
                 [this] { OnAboutClicked(); });
}

void TAboutFeature::OnAboutClicked() {
    auto* button = m_window.Control<QPushButton>(QStringLiteral("Button6"));
    // The window is parented to the main window and deletes itself on close, so the feature keeps
    // no pointer to it.
    auto* about = new TAboutWindow(&m_window, m_window.Music(), button);
    about->show();
    const QByteArrayView module = Branding::MusicModule();
    m_window.Music().Start(reinterpret_cast<const unsigned char*>(module.data()),
                           static_cast<std::size_t>(module.size()), kModuleInMemory);
    // The button stays disabled while the window is open, so no second click can open another
    // window or restart the tune.
    button->setEnabled(false);
}
