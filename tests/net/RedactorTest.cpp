#include <net/Redactor.h>
#include <net/ServiceError.h>
#include <tests/support/TestMain.h>

#include <QTest>

using namespace Qt::StringLiterals;

class RedactorTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secretsAreHidden_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("header") << u"Api-Key: s3cr3tvalue"_s;
        QTest::newRow("authorization") << u"Authorization: Bearer s3cr3tvalue"_s;
        QTest::newRow("bearer") << u"sent Bearer s3cr3tvalue to it"_s;
        QTest::newRow("json password") << uR"({"username":"me","password":"s3cr3tvalue"})"_s;
        QTest::newRow("json token") << uR"({"token" : "s3cr3tvalue", "status":200})"_s;
        QTest::newRow("query") << u"https://a.example/3/find/tt1?api_key=s3cr3tvalue&language=en"_s;
        QTest::newRow("json password of words") << uR"({"password":"two s3cr3tvalue words"})"_s;
        QTest::newRow("json password with a quote") << u"{\"password\":\"a\\\"s3cr3tvalue\"}"_s;
        QTest::newRow("basic") << u"Authorization: Basic s3cr3tvalue"_s;
        QTest::newRow("proxy") << u"http://me:s3cr3tvalue@proxy.example:3128"_s;
        QTest::newRow("link") << u"https://www.example/download/s3cr3tvalue/subfile/film.srt"_s;
    }
    void secretsAreHidden()
    {
        QFETCH(const QString, text);
        QVERIFY2(!redacted(text).contains(u"s3cr3tvalue"_s), qPrintable(redacted(text)));
        QVERIFY(redacted(text).contains(u"(hidden)"_s));
    }

    /// A server chooses what its messages hold, and a person reads the log in a terminal.
    void messagesStartNoEscapeSequence()
    {
        QCOMPARE(redacted(u"status 500: \u001b]0;x\u0007\u009b2J\u202egone\r\nagain"_s),
                 u"status 500: ]0;x2Jgone  again"_s);
    }

    void theRestStays()
    {
        const QString text = u"api.opensubtitles.com answered 503 to /api/v1/subtitles?languages=en"_s;
        QCOMPARE(redacted(text), text);
        QVERIFY(redacted(u"https://a.example/?api_key=abcdef&language=en"_s).endsWith(u"&language=en"_s));
        QVERIFY(redacted(u"/download/abc/subfile/film.srt"_s).endsWith(u"/subfile/film.srt"_s));
    }

    void knownSecretsAreHiddenEverywhere()
    {
        hideSecret(u"pass word"_s);
        hideSecret(u"abc"_s);
        QVERIFY(!redacted(u"no such user: pass word!"_s).contains(u"pass word"_s));
        QVERIFY(!redacted(u"?q=pass%20word"_s).contains(u"pass%20word"_s));
        QVERIFY(!redacted(u"q=pass+word"_s).contains(u"pass+word"_s));
        hideSecret(u"a\"b\\c"_s);
        QVERIFY(!redacted(u"sent: a\\\"b\\\\c"_s).contains(u"b\\"_s));
        QCOMPARE(redacted(u"abc"_s), u"abc"_s);
    }

    void secretThatBeginsLikeAnotherIsHiddenWhole()
    {
        hideSecret(u"corr"_s);
        hideSecret(u"correct-horse"_s);
        hideSecret(u"correct"_s);
        QCOMPARE(redacted(u"sent: correct-horse"_s), u"sent: (hidden)"_s);
        QCOMPARE(redacted(u"sent: corrupt"_s), u"sent: (hidden)upt"_s);
    }

    void errorsCarryNone()
    {
        hideSecret(u"hush-hush"_s);
        const base::Error error = serviceError(ServiceFailure::BadAnswer, ServiceName::Subtitles,
                                               u"it said hush-hush, token=xyz123"_s);
        QVERIFY(!error.detail.contains(u"hush"_s));
        QVERIFY(!error.detail.contains(u"xyz123"_s));
    }
};

PLOVENDIX_PLAIN_TEST(RedactorTest)
#include "RedactorTest.moc"
