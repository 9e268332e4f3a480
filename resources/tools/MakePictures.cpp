// Draws VEXO's pictures, the main window's banner (801 x 89) and the About window's picture
// (215 x 206), written as JPEG files with libjpeg, and the desktop icon (256 x 256), a PNG
// with a transparent corner. Run by resources/tools/make-pictures; the program embeds the two
// JPEG files, the installation puts the icon where desktops look for it.
//
// Usage: vexo_make_pictures OUTDIR

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// The palette shared by the banner, the About picture and the icon.
const QColor kNavy(0x0B, 0x10, 0x33);
const QColor kIndigo(0x2A, 0x14, 0x58);
const QColor kPurple(0x5B, 0x2A, 0x9A);
const QColor kLavender(0xC9, 0xB8, 0xF0);
const QColor kSilver(0xE4, 0xE2, 0xF2);

// Font() reads this family, so main must settle it before any picture is drawn; it stays the
// default when the bundled font cannot be loaded.
QString g_family = "DejaVu Sans";

// Writes image as a baseline JPEG without chroma subsampling (keeps the purple edges sharp).
bool WriteJpeg(const QImage& source, const QString& path) {
    // RGB888 gives exactly three bytes per pixel in R, G, B order, which matches input_components
    // 3 and JCS_RGB, so image rows can be handed to libjpeg as they are.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    // Returns before libjpeg is set up, so there is nothing to destroy; later libjpeg errors go to
    // the standard error manager, whose error_exit ends the process.
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults bases its choices on in_color_space, so that must be set first; quality
    // and sampling are changed after it, or it would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.optimize_coding = TRUE;
    // The defaults halve chroma in both directions; 1 x 1 on every component keeps full colour
    // resolution.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but jpeg_write_scanlines only reads it.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // A failed final flush at fclose counts as a failed write.
    return std::fclose(file) == 0;
}

// Stars from a fixed-seed generator, so every run draws the same sky; none behind text.
void DrawStars(QPainter& p, const QRectF& area, int count, unsigned seed,
               const QList<QRectF>& keepClear = {}) {
    // A linear congruential step that keeps 16 bits of the new state: from seed 1 the state
    // becomes 1103527590 and the result is (1103527590 >> 8) & 0xFFFF = 50814. Dividing by 65535
    // below maps a result onto the area's width or height.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    p.setPen(Qt::NoPen);
    // Each star draws four numbers, hidden or not, so the keep-clear boxes never shift where later
    // stars land.
    for (int i = 0; i < count; ++i) {
        const qreal x = area.left() + area.width() * next() / 65535.0;
        const qreal y = area.top() + area.height() * next() / 65535.0;
        // Alpha ranges from 60 to 219.
        const int alpha = 60 + int(next() % 160);
        // Roughly one star in five gets the larger radius.
        const qreal r = (next() % 5 == 0) ? 1.3 : 0.7;
        // A star is dropped when its centre lies in any keep-clear box; an empty list hides none.
        const bool hidden = std::any_of(keepClear.begin(), keepClear.end(),
                                        [&](const QRectF& box) { return box.contains(x, y); });
        if (hidden)
            continue;
        p.setBrush(QColor(255, 255, 255, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// A parabolic dish on a short mast, facing `angle` degrees (0 = right, counter-clockwise).
void DrawDish(QPainter& p, QPointF base, qreal radius, qreal angle) {
    // save and restore keep the translation and rotation from leaking into later drawing.
    p.save();
    p.translate(base);
    // Mast and foot.
    p.setPen(QPen(QColor(0x9A, 0x92, 0xC0), radius * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, radius * 0.9));
    p.drawLine(QPointF(-radius * 0.45, radius * 0.9), QPointF(radius * 0.45, radius * 0.9));

    // The rotation comes after the mast, so the mast stays upright; it is negated because Qt turns
    // clockwise on a screen whose y axis points down, while angle counts counter-clockwise.
    p.rotate(-angle);
    // The bowl: a flattened ellipse seen from the side, lit from the upper left.
    QRadialGradient bowl(QPointF(-radius * 0.2, -radius * 0.4), radius * 1.4);
    bowl.setColorAt(0, kSilver);
    bowl.setColorAt(0.6, QColor(0xA8, 0x9C, 0xD8));
    bowl.setColorAt(1, QColor(0x4A, 0x3C, 0x80));
    p.setPen(QPen(QColor(0xF2, 0xEE, 0xFF), 1.2));
    p.setBrush(bowl);
    // The ellipse is narrow along x and tall along y, so after the rotation the bowl's rim lies
    // across the facing direction.
    p.drawEllipse(QPointF(0, 0), radius * 0.32, radius);
    // Feed arm to the LNB at the focus.
    const QPointF focus(radius * 1.05, 0);
    p.setPen(QPen(QColor(0xD8, 0xD0, 0xF4), radius * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(radius * 0.1, radius * 0.55), focus);
    p.drawLine(QPointF(radius * 0.1, -radius * 0.55), focus);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF0, 0xFF));
    p.drawRoundedRect(
        QRectF(focus.x() - radius * 0.05, -radius * 0.11, radius * 0.3, radius * 0.22), 2, 2);
    p.restore();
}

// Signal waves: concentric arcs around `from`, opening towards `angle` degrees.
void DrawWaves(QPainter& p, QPointF from, qreal first, qreal step, int count, qreal angle) {
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Radii grow evenly; the banner dish's call gives 14, 23, 32 and 41.
        const qreal r = first + i * step;
        // Each arc is fainter than the last: alpha 200, 155, 110 and 65 for four arcs.
        p.setPen(QPen(QColor(0xE0, 0x9C, 0xFF, 200 - i * 45), 1.6, Qt::SolidLine, Qt::RoundCap));
        // drawArc takes sixteenths of a degree counter-clockwise from three o'clock, so this spans
        // 56 degrees, from angle - 28 to angle + 28.
        p.drawArc(QRectF(from.x() - r, from.y() - r, 2 * r, 2 * r), int((angle - 28) * 16),
                  int(56 * 16));
    }
}

// A small satellite: body and two solar wings, tilted by `angle` degrees.
void DrawSatellite(QPainter& p, QPointF centre, qreal size, qreal angle) {
    p.save();
    p.translate(centre);
    // Positive angles turn clockwise here, unlike DrawDish's angle.
    p.rotate(angle);
    const qreal wingW = size * 1.3, wingH = size * 0.55;
    QLinearGradient wing(0, -wingH / 2, 0, wingH / 2);
    wing.setColorAt(0, QColor(0x5E, 0x7C, 0xE8));
    wing.setColorAt(1, QColor(0x2A, 0x3A, 0x9A));
    p.setPen(QPen(QColor(0xB8, 0xC8, 0xFF), 0.8));
    p.setBrush(wing);
    for (const qreal side : {-1.0, 1.0}) {
        // The panels start 0.45 size from the centre, the body's half-width, so each wing meets
        // the body's edge.
        const QRectF panel(side < 0 ? -size * 0.45 - wingW : size * 0.45, -wingH / 2, wingW, wingH);
        p.drawRect(panel);
        // Three lines split each panel into four cells.
        for (int i = 1; i < 4; ++i) {
            const qreal x = panel.left() + panel.width() * i / 4;
            p.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
        }
    }
    p.setBrush(kSilver);
    p.setPen(QPen(QColor(0x80, 0x78, 0xB0), 0.8));
    p.drawRoundedRect(QRectF(-size * 0.45, -size * 0.4, size * 0.9, size * 0.8), 2, 2);
    p.setPen(QPen(kSilver, 1.0));
    // The antenna hangs below the body and ends in a small ball.
    p.drawLine(QPointF(0, size * 0.4), QPointF(0, size * 0.75));
    p.setBrush(kSilver);
    p.drawEllipse(QPointF(0, size * 0.8), size * 0.12, size * 0.12);
    p.restore();
}

// Text with a soft purple glow under it.
void DrawGlowText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font,
                  const QColor& colour) {
    p.setFont(font);
    // The text is drawn twelve times in translucent purple, offset 3, 2 and 1 pixels in four
    // directions, so the overlaps build a glow; the real text goes on top last.
    for (int d = 3; d >= 1; --d) {
        p.setPen(QColor(0xB0, 0x60, 0xFF, 40));
        for (const QPointF offset : {QPointF(d, 0), QPointF(-d, 0), QPointF(0, d), QPointF(0, -d)})
            p.drawText(box.translated(offset), flags, text);
    }
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// A spacing of 0 leaves the font's own letter spacing; hinting is turned off so the letter shapes
// do not depend on the platform's hinting.
QFont Font(int pixelSize, bool bold, qreal spacing = 0) {
    QFont font(g_family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage Banner() {
    // QImage leaves its pixels uninitialised, so the sky gradient must cover the whole rectangle
    // before anything else is drawn.
    QImage image(801, 89, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 801, 0);
    sky.setColorAt(0, kNavy);
    sky.setColorAt(0.35, kIndigo);
    sky.setColorAt(0.7, QColor(0x46, 0x1C, 0x78));
    sky.setColorAt(1, QColor(0x16, 0x0E, 0x3C));
    p.fillRect(image.rect(), sky);
    // A translucent purple glow centred behind the title, fading to nothing at radius 220.
    QRadialGradient glow(QPointF(230, 44), 220);
    glow.setColorAt(0, QColor(0x9A, 0x5C, 0xE8, 90));
    glow.setColorAt(1, QColor(0x9A, 0x5C, 0xE8, 0));
    p.fillRect(image.rect(), glow);
    // The fixed seed gives the same sky on every run; the two boxes keep stars off the title and
    // subtitle and off the keyword line.
    DrawStars(p, QRectF(0, 0, 801, 89), 90, 2024,
              {QRectF(115, 0, 310, 84), QRectF(325, 24, 290, 26)});

    // An orbit line across the right half.
    p.setPen(QPen(QColor(0xD0, 0xB8, 0xFF, 70), 1.0));
    p.setBrush(Qt::NoBrush);
    // The ellipse's centre lies below the image (y 120 against a height of 89), so only its upper
    // arc shows.
    p.drawEllipse(QPointF(640, 120), 260, 90);

    // The dish faces 28 degrees and its waves open at the same angle from a point up and to the
    // right of the dish.
    DrawDish(p, QPointF(52, 44), 30, 28);
    DrawWaves(p, QPointF(84, 26), 14, 9, 4, 28);
    DrawSatellite(p, QPointF(720, 34), 16, -18);
    // The satellite's waves open at 205 degrees, down and to the left, back towards the dish.
    DrawWaves(p, QPointF(720, 34), 20, 8, 3, 205);

    DrawGlowText(p, QRectF(118, 2, 260, 64), Qt::AlignLeft | Qt::AlignVCenter, "VEXO",
                 Font(52, true, 3), Qt::white);
    p.setFont(Font(13, true, 2.5));
    p.setPen(kLavender);
    p.drawText(QRectF(122, 58, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "SATELLITE RECEIVER MANAGER");
    p.setFont(Font(11, false, 1));
    p.setPen(QColor(0xB8, 0xA8, 0xE0));
    p.drawText(QRectF(330, 22, 330, 30), Qt::AlignLeft | Qt::AlignVCenter,
               "backup  \u00b7  recordings  \u00b7  channels  \u00b7  telnet");

    QLinearGradient rule(0, 0, 801, 0);
    rule.setColorAt(0, QColor(0xE0, 0x60, 0xFF));
    rule.setColorAt(1, QColor(0x50, 0xC8, 0xFF));
    // A 3-pixel rule across the bottom rows, 86 to 88.
    p.fillRect(QRectF(0, 86, 801, 3), rule);
    return image;
}

// The receiver box with its front display.
void DrawReceiver(QPainter& p, const QRectF& box) {
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, QColor(0x3A, 0x3C, 0x58));
    body.setColorAt(0.5, QColor(0x1C, 0x1D, 0x2E));
    body.setColorAt(1, QColor(0x0E, 0x0E, 0x18));
    p.setPen(QPen(QColor(0x8C, 0x84, 0xC0), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(box, 5, 5);

    // The display sits 14 pixels in from the left and 9 pixels from the top and bottom.
    const QRectF display(box.left() + 14, box.top() + 9, 70, box.height() - 18);
    p.setPen(QPen(QColor(0x40, 0x40, 0x60), 1.0));
    p.setBrush(QColor(0x06, 0x10, 0x14));
    p.drawRoundedRect(display, 2, 2);
    p.setFont(Font(15, true, 3));
    p.setPen(QColor(0x5C, 0xF0, 0xE8));
    p.drawText(display, Qt::AlignCenter, "VEXO");

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0xFF, 0x80));
    p.drawEllipse(QPointF(box.right() - 14, box.top() + 10), 2.2, 2.2);
    p.setBrush(QColor(0x60, 0x5C, 0x90));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(box.right() - 52 + i * 12, box.bottom() - 11), 3.2, 3.2);
    p.setBrush(QColor(0x24, 0x24, 0x36));
    p.drawRect(QRectF(box.left() + 96, box.top() + 10, 18, 3)); // card slot
}

QImage AboutPicture() {
    // Same size as AboutImage's picture; the sky fill below again covers every uninitialised pixel
    // first.
    QImage image(215, 206, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient sky(QPointF(107, 80), 170);
    sky.setColorAt(0, kPurple);
    sky.setColorAt(0.55, QColor(0x22, 0x14, 0x52));
    sky.setColorAt(1, kNavy);
    p.fillRect(image.rect(), sky);
    // Stars only in the top 130 rows, above the receiver and the name.
    DrawStars(p, QRectF(0, 0, 215, 130), 45, 77);

    DrawSatellite(p, QPointF(178, 28), 11, -25);
    DrawWaves(p, QPointF(178, 28), 16, 8, 3, 215);
    DrawDish(p, QPointF(78, 66), 36, 32);
    DrawWaves(p, QPointF(116, 42), 12, 9, 3, 32);

    // The reflection below starts at y 160, where this 40-pixel-high box ends.
    DrawReceiver(p, QRectF(27, 118, 161, 40));
    // A faint reflection under the box.
    QLinearGradient shine(0, 160, 0, 172);
    shine.setColorAt(0, QColor(0xB0, 0x90, 0xFF, 60));
    shine.setColorAt(1, QColor(0xB0, 0x90, 0xFF, 0));
    p.fillRect(QRectF(32, 160, 151, 12), shine);

    DrawGlowText(p, QRectF(0, 168, 215, 26), Qt::AlignCenter, "VEXO", Font(24, true, 4), Qt::white);
    p.setFont(Font(9, false, 1.5));
    p.setPen(kLavender);
    p.drawText(QRectF(0, 191, 215, 13), Qt::AlignCenter, "RECEIVER MANAGER");
    return image;
}

// The desktop icon: the night sky in a rounded square, the dish sending to a satellite, and
// the name; kept bold and simple, so it still reads at 32 pixels.
QImage Icon() {
    // Premultiplied ARGB filled with transparent, so everything outside the rounded tile stays
    // transparent in the PNG.
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QRadialGradient sky(QPointF(110, 90), 230);
    sky.setColorAt(0, kPurple);
    sky.setColorAt(0.6, kIndigo);
    sky.setColorAt(1, kNavy);
    p.fillPath(tile, sky);
    // Clipping to the tile after filling it cuts off stars and shapes at the rounded corners.
    p.setClipPath(tile);
    DrawStars(p, QRectF(8, 8, 240, 150), 40, 31);
    DrawSatellite(p, QPointF(196, 56), 16, -25);
    DrawDish(p, QPointF(84, 104), 52, 32);
    DrawWaves(p, QPointF(140, 70), 18, 14, 3, 32);
    DrawGlowText(p, QRectF(8, 170, 240, 60), Qt::AlignCenter, "VEXO", Font(54, true, 4), Qt::white);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QGuiApplication exists, so the tool runs without a
    // display; the application object is still needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication, which removes the Qt options it recognises from argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexo_make_pictures OUTDIR\n");
        return 2;
    }
    // Only the bold file's id is used to learn the family; the regular file's result is not
    // checked.
    const int id =
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (id >= 0)
        g_family = QFontDatabase::applicationFontFamilies(id).value(0, g_family);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // && stops at the first failure, so the files after it are not written.
    const bool ok = WriteJpeg(Banner(), out.filePath("banner.jpg")) &&
                    WriteJpeg(AboutPicture(), out.filePath("about.jpg")) &&
                    Icon().save(out.filePath("vexo.png"), "PNG");
    if (!ok) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
