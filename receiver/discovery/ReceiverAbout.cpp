// The parsers of the web interface's about answers. Both take any bytes: what a web server
// that is not a receiver sends, broken JSON or XML, keys of the wrong type, huge bodies. A
// receiver is what names its model; everything else is optional.

#include "receiver/discovery/ReceiverAbout.h"

#include "receiver/discovery/FoundReceiver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QXmlStreamReader>

namespace {

// A string value of the object, cleaned; empty when missing or not a string.
QString Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? CleanNetworkText(value.toString()) : QString();
}

QString Joined(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char(' ') + second;
}

// "Brand Model", without saying the brand twice when the model already starts with it.
QString ModelText(const QString& brand, const QString& model) {
    if (!brand.isEmpty() && model.startsWith(brand, Qt::CaseInsensitive))
        return model;
    return Joined(brand, model);
}

// A JSON about answer's model: "model", else "boxtype" (older web interfaces).
QString JsonModel(const QJsonObject& info) {
    const QString model = Text(info, "model");
    return model.isEmpty() ? Text(info, "boxtype") : model;
}

QString JsonImage(const QJsonObject& info) {
    QString distro = Text(info, "imagedistro");
    if (distro.isEmpty())
        distro = Text(info, "friendlyimagedistro");
    return Joined(distro, Text(info, "imagever"));
}

} // namespace

std::optional<TAboutFacts> ParseApiAbout(const QByteArray& body) {
    if (body.size() > kMaxAboutBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue infoValue = document.object().value(QLatin1String("info"));
    if (!infoValue.isObject())
        return std::nullopt;
    const QJsonObject info = infoValue.toObject();
    const QString model = JsonModel(info);
    if (model.isEmpty())
        return std::nullopt;
    return TAboutFacts{Text(info, "hostname"), ModelText(Text(info, "brand"), model),
                       JsonImage(info)};
}

namespace {

// The fields of the first <e2about> element, by name.
struct TXmlAbout {
    bool rootSeen = false;
    QString model, imageVersion, enigmaVersion;
};

void ReadXmlField(QXmlStreamReader& xml, TXmlAbout& about) {
    const auto name = xml.name();
    QString* field = nullptr;
    if (name == QLatin1String("e2model"))
        field = &about.model;
    else if (name == QLatin1String("e2imageversion"))
        field = &about.imageVersion;
    else if (name == QLatin1String("e2enigmaversion"))
        field = &about.enigmaVersion;
    if (field && field->isEmpty())
        *field = CleanNetworkText(xml.readElementText(QXmlStreamReader::SkipChildElements));
}

} // namespace

std::optional<TAboutFacts> ParseWebAbout(const QByteArray& body) {
    if (body.size() > kMaxAboutBytes)
        return std::nullopt;
    QXmlStreamReader xml(body);
    TXmlAbout about;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!about.rootSeen) {
            if (xml.name() != QLatin1String("e2abouts"))
                return std::nullopt;
            about.rootSeen = true;
            continue;
        }
        ReadXmlField(xml, about);
    }
    if (xml.hasError() || about.model.isEmpty())
        return std::nullopt;
    const QString image = about.imageVersion.isEmpty() && !about.enigmaVersion.isEmpty()
                              ? QStringLiteral("enigma2 ") + about.enigmaVersion
                              : about.imageVersion;
    return TAboutFacts{QString(), about.model, image};
}
