// The parsers of the web interface's about answers: what a receiver says (OpenWebif's JSON,
// the older XML), and everything else a web server may send, which must give "not a
// receiver" and never a crash.

#include "receiver/discovery/ReceiverAbout.h"

#include <QTest>

namespace {

// A full OpenWebif answer: the parser must join brand and model into "Vu+ Uno 4K SE" and
// imagedistro with imagever into "openatv 7.3", while the interface, disk, tuner and service
// fields only have to be tolerated.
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

// An older /web/about answer: the model comes from e2model and the image from e2imageversion as
// written.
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

// The padding alone is kMaxAboutBytes long, so with its wrapper the body exceeds the cap although
// it is otherwise a valid answer with a model.
QByteArray Huge() {
    QByteArray body = "{\"info\": {\"model\": \"dm920\", \"padding\": \"";
    body += QByteArray(kMaxAboutBytes, 'x');
    return body + "\"}}";
}

// Values follow parse_data's column order: json, body, receiver, model, image, hostName.
void Receiver(const char* name, bool json, const QByteArray& body, const QString& model,
              const QString& image, const QString& hostName = {}) {
    QTest::newRow(name) << json << body << true << model << image << hostName;
}

// The expected texts stay empty because parse returns before comparing them.
void NotReceiver(const char* name, bool json, const QByteArray& body) {
    QTest::newRow(name) << json << body << false << QString() << QString() << QString();
}

// The answers of receivers, rows of the parse table.
void ReceiverRows() {
    Receiver("OpenWebif JSON", true, kOpenWebif, "Vu+ Uno 4K SE", "openatv 7.3");
    Receiver("minimal JSON", true, "{\"info\":{\"model\":\"dm920\"}}", "dm920", "");
    // The brand is not prefixed again when the model already starts with it.
    Receiver("model already names the brand", true,
             "{\"info\":{\"brand\":\"Dreambox\",\"model\":\"Dreambox DM920\"}}", "Dreambox DM920",
             "");
    // Without a model, boxtype stands in; friendlyimagedistro joins imagever as "OpenPLi 8.3", and
    // hostname is taken.
    Receiver("boxtype only, friendly distro, host name", true,
             "{\"info\":{\"boxtype\":\"et10000\",\"friendlyimagedistro\":\"OpenPLi\","
             "\"imagever\":\"8.3\",\"hostname\":\"living-room\"}}",
             "et10000", "OpenPLi 8.3", "living-room");
    // The escape and the right-to-left override vanish and the newline becomes a space, leaving
    // "[2Jbox nine".
    Receiver("control characters cleaned", true,
             "{\"info\":{\"model\":\"\\u001b[2Jbox\\nnine\\u202e\"}}", "[2Jbox nine", "");
    Receiver("/web/about XML", false, kWebAbout, "dm920", "openpli 9.0");
    // Without e2imageversion the image is built as "enigma2 " plus the enigma version.
    Receiver("XML with the enigma version only", false,
             "<e2abouts><e2about><e2model>vusolo2</e2model>"
             "<e2enigmaversion>2019-01-01</e2enigmaversion></e2about></e2abouts>",
             "vusolo2", "enigma2 2019-01-01");
}

// What is not a receiver's answer.
void OtherRows() {
    // The same HTML page goes to both parsers.
    const QByteArray page = "<!DOCTYPE html><html><body><h1>Router</h1></body></html>";
    NotReceiver("plain web page as JSON", true, page);
    NotReceiver("plain web page as XML", false, page);
    NotReceiver("invalid JSON", true, "{\"info\": {\"model\": \"dm9");
    // Neither model nor boxtype is present, so brand and version alone do not make a receiver.
    NotReceiver("JSON without model", true, "{\"info\":{\"brand\":\"Vu+\",\"imagever\":\"7.3\"}}");
    // A numeric model is rejected, not converted.
    NotReceiver("model not a string", true, "{\"info\":{\"model\":920}}");
    NotReceiver("info not an object", true, "{\"info\":[\"model\"]}");
    // The top level must be an object, even when the array holds a valid answer.
    NotReceiver("JSON array", true, "[{\"info\":{\"model\":\"x\"}}]");
    NotReceiver("empty body", true, QByteArray());
    NotReceiver("huge JSON body", true, Huge());
    NotReceiver("XML of another root", false, "<html><e2model>dm920</e2model></html>");
    // Well-formed XML is required: the closing tags are missing here.
    NotReceiver("XML cut short", false, "<e2abouts><e2about><e2model>dm920</e2model>");
}

} // namespace

class TestReceiverAbout : public QObject {
    Q_OBJECT
private slots:
    // Each row fills these six columns in this order, through Receiver and NotReceiver.
    void parse_data() {
        QTest::addColumn<bool>("json"); // /api/about, else /web/about
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("hostName");
        ReceiverRows();
        OtherRows();
    }
    void parse() {
        QFETCH(bool, json);
        QFETCH(QByteArray, body);
        QFETCH(bool, receiver);
        const std::optional<TAboutFacts> facts = json ? ParseApiAbout(body) : ParseWebAbout(body);
        // Presence is compared first; returning for non-receivers keeps an empty facts from being
        // dereferenced.
        QCOMPARE(facts.has_value(), receiver);
        if (!receiver)
            return;
        // QTEST compares against the current row's column of that name.
        QTEST(facts->model, "model");
        QTEST(facts->image, "image");
        QTEST(facts->hostName, "hostName");
    }
};

QTEST_GUILESS_MAIN(TestReceiverAbout)
#include "tst_ReceiverAbout.moc"
