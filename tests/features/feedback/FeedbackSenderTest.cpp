#include <base/Bundle.h>
#include <features/feedback/FeedbackErrors.h>
#include <features/feedback/FeedbackSender.h>
#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>
#include <tests/support/standin/LoopbackServer.h>
#include <tests/support/timing/Caught.h>
#include <tests/support/timing/ManualClock.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class FeedbackSenderTest final : public QObject
{
    Q_OBJECT

private:
    Sandbox m_sandbox;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<FeedbackSender> m_sender;
    ServedAnswer m_answer;
    std::unique_ptr<Caught<void>> m_caught;
    HttpClient::Call m_call;
    const FeedbackReport m_report{u"Hello"_s, {{u"version"_s, u"1.0"_s}}, {}};

    void start(const QString &address)
    {
        m_caught = std::make_unique<Caught<void>>();
        m_call = m_sender->send(m_report, address, m_caught->completion());
        QVERIFY(!m_caught->came());
    }
    void send() { send(m_server->url(u"/reports"_s).toString()); }
    void send(const QString &address)
    {
        start(address);
        QTRY_VERIFY_WITH_TIMEOUT(m_caught->came(), WaitLimit);
    }
    void compareFault(FeedbackFault fault) const
    {
        QVERIFY(!**m_caught);
        QCOMPARE((*m_caught)->error().code, static_cast<int>(fault));
        QVERIFY(!(*m_caught)->error().localizedDescription.isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_answer = {201, {}, "{}"};
        m_server = std::make_unique<LoopbackServer>([this](const ReceivedRequest &) { return m_answer; });
        m_sender = std::make_unique<FeedbackSender>(*m_clock);
    }
    void cleanup()
    {
        m_call.reset();
        m_sender.reset();
        m_server.reset();
    }

    void theReportIsPostedAsJson()
    {
        send();
        QVERIFY(**m_caught);
        QCOMPARE(m_server->requests().size(), 1);
        const ReceivedRequest request = m_server->requests().constFirst();
        QCOMPARE(request.method + ' ' + request.target, "POST /reports");
        QCOMPARE(request.header("Content-Type"), "application/json");
        QCOMPARE(request.body, R"({"parameters":{"version":"1.0"},"text":"Hello"})");
    }

    void answersThatAreNoSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fault");
        const auto row = [](int status, FeedbackFault fault) {
            QTest::addRow("%d", status) << status << static_cast<int>(fault);
        };
        row(302, FeedbackFault::Refused);
        row(307, FeedbackFault::Refused);
        row(400, FeedbackFault::Refused);
        row(404, FeedbackFault::Refused);
        row(413, FeedbackFault::Refused);
        row(429, FeedbackFault::Unavailable);
        row(500, FeedbackFault::Unavailable);
    }
    void answersThatAreNoSuccess()
    {
        QFETCH(const int, status);
        QFETCH(const int, fault);
        m_answer = {status, {{"Location", "/elsewhere"}}, {}};
        send();
        compareFault(static_cast<FeedbackFault>(fault));
        QCOMPARE(m_server->requests().size(), 1);
    }

    void anEndlessAnswerIsRefused()
    {
        m_answer.body = QByteArray(1024 * 1024, 'x');
        send();
        compareFault(FeedbackFault::Refused);
    }

    void aBrokenConnectionIsSentOverOnce()
    {
        m_answer.delivery = Delivery::ClosedBefore;
        send();
        compareFault(FeedbackFault::Unavailable);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void silenceEndsInATimeout()
    {
        m_answer.delivery = Delivery::Silent;
        start(m_server->url(u"/"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, WaitLimit);
        m_clock->advance(60s);
        QTRY_VERIFY_WITH_TIMEOUT(m_caught->came(), WaitLimit);
        compareFault(FeedbackFault::Timeout);
    }

    void anUnknownNameIsOffline()
    {
        send(u"https://feedback.invalid/"_s);
        compareFault(FeedbackFault::Offline);
    }

    void addressesInTheClearAreNotAsked_data()
    {
        QTest::addColumn<QString>("address");
        for (const QString &address : {QString(), u"http://feedback.example/"_s, u"file:///etc/x"_s,
                                       u"http://localhost/"_s, u"https://user:word@feedback.example/"_s})
            QTest::addRow("\"%s\"", qPrintable(address)) << address;
    }
    void addressesInTheClearAreNotAsked()
    {
        QFETCH(const QString, address);
        send(address);
        compareFault(FeedbackFault::ForbiddenAddress);
    }

    void faultsAreToldApartInEveryLanguage()
    {
        QSet<QString> sentences;
        for (const QString &language : {u"en"_s, u"de"_s, u"ja"_s}) {
            Bundle::main().setPreferredLocalizations({language});
            for (int fault = 1; fault <= static_cast<int>(FeedbackFault::Refused); ++fault)
                sentences += feedbackError(static_cast<FeedbackFault>(fault), {}).localizedDescription;
        }
        Bundle::main().setPreferredLocalizations({});
        QCOMPARE(sentences.size(), 3 * static_cast<int>(FeedbackFault::Refused));
    }
};

PLOVENDIX_TEST(FeedbackSenderTest)
#include "FeedbackSenderTest.moc"
