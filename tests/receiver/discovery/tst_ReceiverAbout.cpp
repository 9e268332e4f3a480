// The parsers of the web interface's about answers: what a receiver says (OpenWebif's JSON,
// the older XML), and everything else a web server may send, which must give "not a
// receiver" and never a crash.

#include "receiver/discovery/ReceiverAbout.h"

#include <QTest>

namespace {

const QByteArray kOpenWebif =
    "{\n"
    "  \"info\": {\n"
    "    \"brand\": \"Vu+\", \"model\": \"Uno 4K SE\", \"boxtype\": \"vuuno4kse\", "
    "\"machinebuild\": \"vuuno4kse\",\n"
    "    \"chipset\": \"7252S\", \"friendlychipsettext\": \"Broadcom 7252S\", \"mem1\": \"1024 "
    "MB\",\n"
    "    \"imagedistro\": \"openatv\", \"friendlyimagedistro\": \"openATV\", \"imagever\": "
    "\"7.3\",\n"
    "    \"enigmaver\": \"2023-05-01\", \"kernelver\": \"4.1.20\", \"webifver\": \"OWIF 2.2.0\",\n"
    "    \"ifaces\": [{\"name\": \"eth0\", \"ip\": \"192.168.1.20\", \"mac\": "
    "\"00:1d:ec:01:02:03\"}],\n"
    "    \"hdd\": [{\"model\": \"WDC WD10\", \"capacity\": \"931.5 GB\", \"free\": \"800 GB\"}],\n"
    "    \"tuners\": [{\"name\": \"Tuner A\", \"type\": \"DVB-S2\"}], \"uptime\": \"1d 02:03\"\n"
    "  },\n"
    "  \"service\": {\"name\": \"Das Erste HD\", \"namespace\": \"\", \"aspect\": 3}\n"
    "}";

const QByteArray kWebAbout = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<e2abouts>\n"
                             "  <e2about>\n"
                             "    <e2enigmaversion>2023-05-01</e2enigmaversion>\n"
                             "    <e2imageversion>openpli 9.0</e2imageversion>\n"
                             "    <e2webifversion>OWIF 2.2.0</e2webifversion>\n"
                             "    <e2model>dm920</e2model>\n"
                             "    <e2lanmac>00:09:34:01:02:03</e2lanmac>\n"
                             "  </e2about>\n"
                             "</e2abouts>\n"
                             "";

QByteArray Huge() {
    QByteArray body = "{\"info\": {\"model\": \"dm920\", \"padding\": \"";
    body += QByteArray(kMaxAboutBytes, 'x');
    return body + "\"}}";
}

} // namespace

class TestReceiverAbout : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<bool>("json"); // /api/about, else /web/about
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("hostName");
        QTest::newRow("OpenWebif JSON") << true << kOpenWebif << true << "Vu+ Uno 4K SE"
                                        << "openatv 7.3"
                                        << "";
        QTest::newRow("minimal JSON")
            << true << QByteArray("{\"info\":{\"model\":\"dm920\"}}") << true << "dm920"
            << ""
            << "";
        QTest::newRow("model already names the brand")
            << true
            << QByteArray("{\"info\":{\"brand\":\"Dreambox\",\"model\":\"Dreambox DM920\"}}")
            << true << "Dreambox DM920"
            << ""
            << "";
        QTest::newRow("boxtype only, friendly distro, host name")
            << true
            << QByteArray("{\"info\":{\"boxtype\":\"et10000\",\"friendlyimagedistro\":\"OpenPLi\","
                          "\"imagever\":\"8.3\",\"hostname\":\"living-room\"}}")
            << true << "et10000"
            << "OpenPLi 8.3"
            << "living-room";
        QTest::newRow("control characters cleaned")
            << true << QByteArray("{\"info\":{\"model\":\"\\u001b[2Jbox\\nnine\\u202e\"}}") << true
            << "[2Jbox nine"
            << ""
            << "";
        QTest::newRow("/web/about XML") << false << kWebAbout << true << "dm920"
                                        << "openpli 9.0"
                                        << "";
        QTest::newRow("XML with the enigma version only")
            << false
            << QByteArray("<e2abouts><e2about><e2model>vusolo2</e2model>"
                          "<e2enigmaversion>2019-01-01</e2enigmaversion></e2about></e2abouts>")
            << true << "vusolo2"
            << "enigma2 2019-01-01"
            << "";
        const QByteArray page = "<!DOCTYPE html><html><body><h1>Router</h1></body></html>";
        QTest::newRow("plain web page as JSON") << true << page << false << ""
                                                << ""
                                                << "";
        QTest::newRow("plain web page as XML") << false << page << false << ""
                                               << ""
                                               << "";
        QTest::newRow("invalid JSON")
            << true << QByteArray("{\"info\": {\"model\": \"dm9") << false << ""
            << ""
            << "";
        QTest::newRow("JSON without model")
            << true << QByteArray("{\"info\":{\"brand\":\"Vu+\",\"imagever\":\"7.3\"}}") << false
            << ""
            << ""
            << "";
        QTest::newRow("model not a string")
            << true << QByteArray("{\"info\":{\"model\":920}}") << false << ""
            << ""
            << "";
        QTest::newRow("info not an object")
            << true << QByteArray("{\"info\":[\"model\"]}") << false << ""
            << ""
            << "";
        QTest::newRow("JSON array")
            << true << QByteArray("[{\"info\":{\"model\":\"x\"}}]") << false << ""
            << ""
            << "";
        QTest::newRow("empty body") << true << QByteArray() << false << ""
                                    << ""
                                    << "";
        QTest::newRow("huge JSON body") << true << Huge() << false << ""
                                        << ""
                                        << "";
        QTest::newRow("XML of another root")
            << false << QByteArray("<html><e2model>dm920</e2model></html>") << false << ""
            << ""
            << "";
        QTest::newRow("XML cut short")
            << false << QByteArray("<e2abouts><e2about><e2model>dm920</e2model>") << false << ""
            << ""
            << "";
    }
    void parse() {
        QFETCH(bool, json);
        QFETCH(QByteArray, body);
        QFETCH(bool, receiver);
        const std::optional<TAboutFacts> facts = json ? ParseApiAbout(body) : ParseWebAbout(body);
        QCOMPARE(facts.has_value(), receiver);
        if (!receiver)
            return;
        QTEST(facts->model, "model");
        QTEST(facts->image, "image");
        QTEST(facts->hostName, "hostName");
    }
};

QTEST_GUILESS_MAIN(TestReceiverAbout)
#include "tst_ReceiverAbout.moc"
