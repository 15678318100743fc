#include <features/updates/UpdateErrors.h>
#include <features/updates/UpdateFeed.h>
#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>
#include <tests/support/standin/LoopbackServer.h>
#include <tests/support/standin/Packing.h>
#include <tests/support/timing/Caught.h>
#include <tests/support/timing/ManualClock.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace
{
const QByteArray Feed =
    "<rss xmlns:u=\"https://www.quorvane.example/xml/updates/1\"><channel><item><u:version>1.1</u:version>"
    "</item></channel></rss>";
}

class UpdateFeedTest final : public QObject
{
    Q_OBJECT

private:
    Sandbox m_sandbox;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<UpdateFeed> m_feed;
    ServedAnswer m_answer;
    std::unique_ptr<Caught<AppcastFeed>> m_caught;
    HttpClient::Call m_call;

    void start(const QString &address)
    {
        m_caught = std::make_unique<Caught<AppcastFeed>>();
        m_call = m_feed->fetch(address, m_caught->completion());
        QVERIFY(!m_caught->came());
    }
    void fetch() { fetch(m_server->url(u"/appcast.xml"_s).toString()); }
    void fetch(const QString &address)
    {
        start(address);
        QTRY_VERIFY_WITH_TIMEOUT(m_caught->came(), WaitLimit);
    }
    void compareFault(UpdateFault fault) const
    {
        QVERIFY(!**m_caught);
        QCOMPARE((*m_caught)->error().code, static_cast<int>(fault));
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_answer = {200, {{"Content-Type", "application/rss+xml"}}, Feed};
        m_server = std::make_unique<LoopbackServer>([this](const ReceivedRequest &) { return m_answer; });
        m_feed = std::make_unique<UpdateFeed>(*m_clock);
    }
    void cleanup()
    {
        m_call.reset();
        m_feed.reset();
        m_server.reset();
    }

    void theFeedIsFetchedAndRead()
    {
        fetch();
        QVERIFY(**m_caught);
        QCOMPARE((***m_caught).items.constFirst().version, u"1.1"_s);
        const ReceivedRequest request = m_server->requests().constFirst();
        QCOMPARE(request.method + ' ' + request.target, "GET /appcast.xml");
        QCOMPARE(request.header("User-Agent"), "Plovendix v1.0.0");
        QVERIFY(request.header("Cookie").isEmpty());
    }

    void statusesThatAreNoAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fault");
        const auto row = [](int status, UpdateFault fault) {
            QTest::addRow("%d", status) << status << static_cast<int>(fault);
        };
        row(400, UpdateFault::NoFeed);
        row(403, UpdateFault::NoFeed);
        row(404, UpdateFault::NoFeed);
        row(429, UpdateFault::Unavailable);
        row(500, UpdateFault::Unavailable);
        row(503, UpdateFault::Unavailable);
        row(304, UpdateFault::NoFeed);
    }
    void statusesThatAreNoAnswer()
    {
        QFETCH(const int, status);
        QFETCH(const int, fault);
        m_answer.status = status;
        if (status == 304)
            m_answer.body.clear();
        fetch();
        compareFault(static_cast<UpdateFault>(fault));
    }

    void bodiesThatAreNoFeed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("fault");
        const auto row = [](const char *name, const QByteArray &body, UpdateFault fault) {
            QTest::newRow(name) << body << static_cast<int>(fault);
        };
        row("nothing", {}, UpdateFault::CutShort);
        row("half", Feed.left(Feed.size() / 2), UpdateFault::CutShort);
        row("text", "hello", UpdateFault::NoFeed);
        row("portal", "<!DOCTYPE html><html><body>Sign in</body></html>", UpdateFault::WebPage);
        row("declarations", "<!DOCTYPE rss [<!ENTITY a \"b\">]>" + Feed, UpdateFault::Declarations);
        row("too large", Feed + QByteArray(Appcast::MaxBytes, ' '), UpdateFault::TooLarge);
        row("beyond all bounds", QByteArray(5 * Appcast::MaxBytes, ' '), UpdateFault::WebPage);
    }
    void bodiesThatAreNoFeed()
    {
        QFETCH(const QByteArray, body);
        QFETCH(const int, fault);
        m_answer.body = body;
        fetch();
        compareFault(static_cast<UpdateFault>(fault));
    }

    void aPackedBombIsRefused()
    {
        m_answer.body = gzipped(QByteArray(32 * 1024 * 1024, ' '));
        m_answer.setHeader("Content-Encoding", "gzip");
        fetch();
        compareFault(UpdateFault::WebPage);
    }

    void brokenConnections_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::newRow("closed before") << static_cast<int>(Delivery::ClosedBefore);
        QTest::newRow("shorter than its length") << static_cast<int>(Delivery::LengthTooLong);
        QTest::newRow("without the last chunk") << static_cast<int>(Delivery::ChunkedWithoutEnd);
    }
    void brokenConnections()
    {
        QFETCH(const int, delivery);
        m_answer.delivery = static_cast<Delivery>(delivery);
        fetch();
        compareFault(UpdateFault::Unavailable);
    }

    void aServerThatIsNotThereIsUnavailable()
    {
        m_server->stop();
        fetch();
        compareFault(UpdateFault::Unavailable);
    }

    void anUnknownNameIsOffline()
    {
        fetch(u"https://updates.invalid/feed.xml"_s);
        compareFault(UpdateFault::Offline);
    }

    void silenceEndsInATimeout()
    {
        m_answer.delivery = Delivery::StalledAfterHeaders;
        start(m_server->url(u"/"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, WaitLimit);
        m_clock->advance(30s);
        QTRY_VERIFY_WITH_TIMEOUT(m_caught->came(), WaitLimit);
        compareFault(UpdateFault::Timeout);
    }

    void addressesThatAreNotAsked_data()
    {
        QTest::addColumn<QString>("address");
        const auto row = [](const QString &address) {
            QTest::addRow("\"%s\"", qPrintable(address)) << address;
        };
        row({});
        row(u"feed.xml"_s);
        row(u"http://updates.example/feed.xml"_s);
        row(u"http://localhost/feed.xml"_s);
        row(u"file:///etc/passwd"_s);
        row(u"ftp://updates.example/feed.xml"_s);
        row(u"https://user:word@updates.example/feed.xml"_s);
        row(u"https://"_s);
        row(u"https://a b/"_s);
    }
    void addressesThatAreNotAsked()
    {
        QFETCH(const QString, address);
        fetch(address);
        compareFault(UpdateFault::ForbiddenAddress);
    }

    void redirectsToOtherHostsAreNotFollowed()
    {
        LoopbackServer other([](const ReceivedRequest &) { return ServedAnswer{200, {}, Feed}; });
        for (const QByteArray &target :
             {other.url(u"/"_s).toEncoded(), QByteArray("http://portal.example/login")}) {
            m_answer = {302, {{"Location", target}}, {}};
            fetch();
            compareFault(UpdateFault::WebPage);
        }
        QCOMPARE(other.requests().size(), 0);
    }

    void whatWasLetGoIsNeverAnswered()
    {
        m_answer.delivery = Delivery::Silent;
        start(m_server->url(u"/"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, WaitLimit);
        m_call.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, WaitLimit);
        QVERIFY(!m_caught->came());
    }
};

PLOVENDIX_TEST(UpdateFeedTest)
#include "UpdateFeedTest.moc"
