// DecodeJpeg and the two embedded pictures.

#include "resources/Jpeg.h"
#include "resources/Pictures.h"

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// Chooses the scan layout EncodeJpeg writes, so each colour row runs once per layout.
enum class TScan { Baseline, Progressive };

// A JPEG made by libjpeg's encoder (as every JPEG writer of Qt's is), so the decoder is checked
// against pictures it did not make. Grey images are written with one component.
QByteArray EncodeJpeg(const QImage& image, TScan scan = TScan::Baseline, int quality = 95) {
    // Any format but Grayscale8 becomes RGB888, whose scanlines hold three bytes per pixel to
    // match input_components below; Grayscale8 rows hold one.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates buffer and sets size as compression ends; the bytes are copied out
    // before the compressor is destroyed and buffer is freed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(source.width());
    cinfo.image_height = JDIMENSION(source.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (scan == TScan::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes a non-const row pointer but only reads it; one scanline goes in per call
        // until next_scanline reaches the height.
        JSAMPROW row = const_cast<JSAMPROW>(source.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// A 64 by 48 picture split at x 32 and y 24 into red, blue, green and white quarters; the
// decodesColours sample points sit 16 to 24 pixels from each split, away from blur at the edges.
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
    // The search starts past the two-byte start-of-image marker; C0 is a baseline frame and C2 a
    // progressive one. After the marker pair at i come a two-byte length, the precision at i+4,
    // then height at i+5 and width at i+7, each high byte first.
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
    // Without a frame marker the result is empty, which refusesBadInput then rejects like its
    // empty row.
    return {};
}

// Each channel may be off by at most 39 to absorb JPEG loss; pure red decoded as (230, 20, 10)
// still passes.
bool Near(QColor a, QColor b) {
    const int tolerance = 40;
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance &&
           qAbs(a.blue() - b.blue()) < tolerance;
}

} // namespace

Q_DECLARE_METATYPE(TScan)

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
    QTest::addColumn<TScan>("scan");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    for (const auto& [scan, name] :
         {std::pair{TScan::Baseline, "baseline"}, std::pair{TScan::Progressive, "progressive"}}) {
        QTest::addRow("%s, top left red", name) << scan << QPoint(8, 8) << QColor(Qt::red);
        QTest::addRow("%s, top right blue", name) << scan << QPoint(56, 8) << QColor(Qt::blue);
        QTest::addRow("%s, bottom left green", name) << scan << QPoint(8, 40) << QColor(Qt::green);
        QTest::addRow("%s, bottom right white", name)
            << scan << QPoint(56, 40) << QColor(Qt::white);
    }
}

void TestJpeg::decodesColours() {
    QFETCH(TScan, scan);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QByteArray jpeg = EncodeJpeg(Quadrants(), scan);
    QVERIFY(!jpeg.isEmpty());
    QString error;
    const QImage image = DecodeJpeg(jpeg, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(image.size(), QSize(64, 48));
    // The format is checked as well as the size, so callers can rely on 32-bit pixels.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QVERIFY2(Near(image.pixelColor(at), colour), qPrintable(image.pixelColor(at).name()));
}

void TestJpeg::decodesGrey() {
    QImage grey(40, 20, QImage::Format_Grayscale8);
    grey.fill(200);
    const QImage image = DecodeJpeg(EncodeJpeg(grey));
    QCOMPARE(image.size(), QSize(40, 20));
    QVERIFY(Near(image.pixelColor(20, 10), QColor(200, 200, 200)));
}

void TestJpeg::refusesBadInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Most bad rows are cut or patched from one good baseline encoding, so each fails for a single
    // reason.
    const QByteArray good = EncodeJpeg(Quadrants());

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three bytes") << QByteArray("\xff\xd8\xff");
    QTest::newRow("text") << QByteArray("this is not a picture at all");
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Everything before the first start-of-scan marker: tables and frame header but no image data.
    QTest::newRow("header only") << good.left(good.indexOf("\xff\xda"));
    // Keeps two thirds of the bytes, cutting the scan data part way through.
    QTest::newRow("truncated scan") << good.left(good.size() * 2 / 3);
    // 60000 by 60000 is 3.6 billion pixels; only a null image with an error text passes.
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
    // Samples every fourth pixel in both directions; the 801 by 89 banner gives 201 by 23 samples.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            blue += image.pixelColor(x, y).blue();
            green += image.pixelColor(x, y).green();
        }
    }
    // Blue must exceed green by half again: a green total of 1000 needs blue above 1500.
    QVERIFY(blue > green * 3 / 2);
}

QTEST_MAIN(TestJpeg)
#include "TestJpeg.moc"
