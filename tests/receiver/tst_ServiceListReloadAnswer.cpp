// The receiver's answer to the channel list reload, read without a network: the XML result's
// e2state and e2statetext, and answers that hold no result.

#include "receiver/ServiceListReload.h"

#include <QtTest>

class TestServiceListReloadAnswer : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the body, whether a result is expected and, only when it is, the expected
    // state and text; rows without a result carry false and "" that parse never reads.
    void parse_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<bool>("state");
        QTest::addColumn<QString>("text");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        QTest::newRow("True") << head + "<e2simplexmlresult>\n\t<e2state>True</e2state>\n\t"
                                        "<e2statetext>reloading services</e2statetext>\n"
                                        "</e2simplexmlresult>\n"
                              << true << true << "reloading services";
        // The spaces around " no list " are expected to be trimmed from the text.
        QTest::newRow("False with a reason")
            << head + "<e2simplexmlresult><e2state>False</e2state><e2statetext> no list "
                      "</e2statetext></e2simplexmlresult>"
            << true << false << "no list";
        // Expects e2state to be read without regard to case or surrounding spaces, and a missing
        // e2statetext to give empty text.
        QTest::newRow("lower case, spaces")
            << QByteArray("<r><e2state> true </e2state></r>") << true << true << "";
        QTest::newRow("no e2state")
            << QByteArray("<r><e2statetext>x</e2statetext></r>") << false << false << "";
        // A result is expected only when e2state reads True or False; any other word gives none.
        QTest::newRow("neither True nor False")
            << QByteArray("<r><e2state>maybe</e2state></r>") << false << false << "";
        QTest::newRow("an HTML page")
            << QByteArray("<html><body>It works!</body></html>") << false << false << "";
        // Truncated XML is expected to give no result rather than a partial one.
        QTest::newRow("cut short") << QByteArray("<r><e2state>Tr") << false << false << "";
        QTest::newRow("empty") << QByteArray() << false << false << "";
    }
    void parse() {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasResult);
        const std::optional<TSimpleXmlResult> result = ParseSimpleXmlResult(body);
        QCOMPARE(result.has_value(), hasResult);
        // Stops here because rows without a result have no state or text to compare.
        if (!result)
            return;
        QFETCH(bool, state);
        QFETCH(QString, text);
        QCOMPARE(result->state, state);
        QCOMPARE(result->text, text);
    }
};

QTEST_GUILESS_MAIN(TestServiceListReloadAnswer)
#include "tst_ServiceListReloadAnswer.moc"
