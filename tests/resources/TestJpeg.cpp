// DecodeJpeg and the two embedded pictures.

#include "resources/Jpeg.h"
#include "resources/Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

namespace {

// A JPEG made by Qt's own writer, so the decoder is checked against a second encoder.
QByteArray EncodeWithQt(const QImage& image, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

QImage Quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32, bottom = y >= 24;
            image.setPixelColor(
                x, y, right ? (bottom ? Qt::white : Qt::blue) : (bottom ? Qt::green : Qt::red));
        }
    }
    return image;
}

// Sets the height and width in the first start-of-frame marker.
QByteArray WithFrameSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return {};
}

bool Near(QColor a, QColor b) {
    const int tolerance = 40;
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance &&
           qAbs(a.blue() - b.blue()) < tolerance;
}

} // namespace

class TestJpeg : public QObject {
    Q_OBJECT

private slots:
    void decodesColours_data();
    void decodesColours();
    void decodesGrey();
    void refusesBadInput_data();
    void refusesBadInput();
    void embeddedPictures_data();
    void embeddedPictures();
};

void TestJpeg::decodesColours_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("top left red") << QPoint(8, 8) << QColor(Qt::red);
    QTest::newRow("top right blue") << QPoint(56, 8) << QColor(Qt::blue);
    QTest::newRow("bottom left green") << QPoint(8, 40) << QColor(Qt::green);
    QTest::newRow("bottom right white") << QPoint(56, 40) << QColor(Qt::white);
}

void TestJpeg::decodesColours() {
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QByteArray jpeg = EncodeWithQt(Quadrants());
    QVERIFY(!jpeg.isEmpty());
    QString error;
    const QImage image = DecodeJpeg(jpeg, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(image.size(), QSize(64, 48));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QVERIFY2(Near(image.pixelColor(at), colour), qPrintable(image.pixelColor(at).name()));
}

void TestJpeg::decodesGrey() {
    QImage grey(40, 20, QImage::Format_Grayscale8);
    grey.fill(200);
    const QImage image = DecodeJpeg(EncodeWithQt(grey));
    QCOMPARE(image.size(), QSize(40, 20));
    QVERIFY(Near(image.pixelColor(20, 10), QColor(200, 200, 200)));
}

void TestJpeg::refusesBadInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = EncodeWithQt(Quadrants());

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three bytes") << QByteArray("\xff\xd8\xff");
    QTest::newRow("text") << QByteArray("this is not a picture at all");
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("header only") << good.left(good.indexOf("\xff\xda"));
    QTest::newRow("truncated scan") << good.left(good.size() * 2 / 3);
    QTest::newRow("oversized frame") << WithFrameSize(good, 60000, 60000);
    QTest::newRow("zero width") << WithFrameSize(good, 0, 48);
}

void TestJpeg::refusesBadInput() {
    QFETCH(QByteArray, bytes);
    QString error;
    const QImage image = DecodeJpeg(bytes, &error);
    QVERIFY(image.isNull());
    QVERIFY(!error.isEmpty());
}

void TestJpeg::embeddedPictures_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QSize>("size");
    QTest::newRow("banner") << BannerJpeg().toByteArray() << QSize(801, 89);
    QTest::newRow("about") << AboutJpeg().toByteArray() << QSize(215, 206);
}

void TestJpeg::embeddedPictures() {
    QFETCH(QByteArray, jpeg);
    QFETCH(QSize, size);
    QVERIFY(jpeg.startsWith("\xff\xd8\xff"));
    QString error;
    const QImage image = DecodeJpeg(jpeg, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), size);
    // The palette is navy and purple: blue outweighs green across the picture.
    qint64 blue = 0, green = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            blue += image.pixelColor(x, y).blue();
            green += image.pixelColor(x, y).green();
        }
    }
    QVERIFY(blue > green * 3 / 2);
}

QTEST_MAIN(TestJpeg)
#include "TestJpeg.moc"
