#include <net/EnvironmentProxy.h>
#include <net/HostRules.h>
#include <net/RateLimiter.h>
#include <net/ServiceError.h>
#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>

#include <QNetworkProxy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class NetRulesTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyPermittedAddressesAreAccepted_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("publicly");
        QTest::addColumn<bool>("onLoopback");
        const auto row = [](const char *address, bool publicly, bool onLoopback) {
            QTest::newRow(address) << QString::fromLatin1(address) << publicly << onLoopback;
        };
        row("https://api.opensubtitles.com/x", true, true);
        row("https://API.OpenSubtitles.com/x", true, true);
        row("https://www.opensubtitles.org/x", true, true);
        row("https://opensubtitles.org/x", true, true);
        row("http://api.opensubtitles.com/x", false, false);
        row("https://api.opensubtitles.com.example/x", false, false);
        row("https://evilopensubtitles.org/x", false, false);
        row("https://other.example/x", false, false);
        row("https://user:word@api.opensubtitles.com/x", false, false);
        row("ftp://api.opensubtitles.com/x", false, false);
        row("http://127.0.0.1:8080/x", false, true);
        row("https://127.0.0.1:8080/x", false, true);
        row("http://[::1]:8080/x", false, true);
        row("http://localhost:8080/x", false, false);
        row("http://192.168.1.4/x", false, false);
        row("file:///etc/passwd", false, false);
        row("", false, false);
    }
    void onlyPermittedAddressesAreAccepted()
    {
        QFETCH(const QString, address);
        const QStringList hosts{u"api.opensubtitles.com"_s, u"*.opensubtitles.org"_s};
        QTEST(HostRules(hosts).accepts(QUrl(address)), "publicly");
        QTEST(HostRules(hosts, HostRules::Loopback::Accepted).accepts(QUrl(address)), "onLoopback");
    }

    void originIsSchemeHostAndPort()
    {
        const QUrl one(u"https://a.example/x"_s);
        QVERIFY(HostRules::sameOrigin(one, QUrl(u"https://A.example:443/y"_s)));
        QVERIFY(!HostRules::sameOrigin(one, QUrl(u"https://a.example:444/x"_s)));
        QVERIFY(!HostRules::sameOrigin(one, QUrl(u"http://a.example/x"_s)));
        QVERIFY(!HostRules::sameOrigin(one, QUrl(u"https://b.example/x"_s)));
    }

    void limiterKeepsTheSpan()
    {
        RateLimiter limiter(2, 1000ms);
        QCOMPARE(limiter.wait(5000ms), 0ms);
        limiter.take(5000ms);
        QCOMPARE(limiter.wait(5400ms), 0ms);
        limiter.take(5400ms);
        QCOMPARE(limiter.wait(5500ms), 500ms);
        limiter.take(6000ms);
        QCOMPARE(limiter.wait(6000ms), 400ms);
        // Waking after a long sleep frees everything.
        QCOMPARE(limiter.wait(9'000'000ms), 0ms);
    }

    void limiterPauses()
    {
        RateLimiter limiter(4, 1000ms);
        limiter.pauseUntil(3000ms);
        limiter.pauseUntil(2000ms);
        QCOMPARE(limiter.wait(1000ms), 2000ms);
    }

    void proxyComesFromTheEnvironment()
    {
        const QUrl far(u"https://api.opensubtitles.com/"_s);
        QVERIFY(!EnvironmentProxy::proxyFor(far)); // the desktop may name one
        qputenv("HTTPS_PROXY", "proxy.example:3128");
        QCOMPARE(EnvironmentProxy::proxyFor(far)->type(), QNetworkProxy::HttpProxy);
        QCOMPARE(EnvironmentProxy::proxyFor(far)->hostName(), u"proxy.example"_s);
        QCOMPARE(EnvironmentProxy::proxyFor(far)->port(), 3128);
        QCOMPARE(EnvironmentProxy::proxyFor(QUrl(u"https://127.0.0.1/"_s))->type(), QNetworkProxy::NoProxy);
        qputenv("no_proxy", "other.example, .opensubtitles.com");
        QCOMPARE(EnvironmentProxy::proxyFor(far)->type(), QNetworkProxy::NoProxy);
        qputenv("no_proxy", "*.opensubtitles.com");
        QCOMPARE(EnvironmentProxy::proxyFor(far)->type(), QNetworkProxy::NoProxy);
        qunsetenv("HTTPS_PROXY");
        qunsetenv("no_proxy");
        qputenv("all_proxy", "socks5://proxy.example");
        QCOMPARE(EnvironmentProxy::proxyFor(far)->type(), QNetworkProxy::Socks5Proxy);
        qunsetenv("all_proxy");
    }

    void proxyThatCannotBeReadIsNoReasonToGoWithout_data()
    {
        QTest::addColumn<QByteArray>("value");
        for (const char *value : {"proxy.example:notaport", "http://:3128", "http://", "a b"})
            QTest::newRow(value) << QByteArray(value);
    }
    void proxyThatCannotBeReadIsNoReasonToGoWithout()
    {
        QFETCH(const QByteArray, value);
        qputenv("https_proxy", value);
        const QNetworkProxy proxy =
            EnvironmentProxy::proxyFor(QUrl(u"https://api.opensubtitles.com/"_s)).value();
        qunsetenv("https_proxy");
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    }

    void everyKindHasASentence_data()
    {
        QTest::addColumn<int>("service");
        QTest::newRow("subtitles") << static_cast<int>(ServiceName::Subtitles);
        QTest::newRow("films") << static_cast<int>(ServiceName::Films);
    }
    void everyKindHasASentence()
    {
        QFETCH(const int, service);
        for (int kind = static_cast<int>(ServiceFailure::Offline);
             kind <= static_cast<int>(ServiceFailure::NotFound); ++kind) {
            const base::Error error =
                serviceError(static_cast<ServiceFailure>(kind), static_cast<ServiceName>(service), u"why"_s);
            QVERIFY2(error.localizedDescription.size() > 20, qPrintable(QString::number(kind)));
            QCOMPARE(kindOf(error), static_cast<ServiceFailure>(kind));
        }
        QCOMPARE(kindOf(base::Error{u"Other"_s, 1, {}}), std::nullopt);
    }

    void theStatesHaveSentencesOfTheirOwn()
    {
        QSet<QString> sentences;
        const QList<ServiceFailure> kinds{
            ServiceFailure::Offline,      ServiceFailure::Timeout,      ServiceFailure::Unavailable,
            ServiceFailure::BadAnswer,    ServiceFailure::Insecure,     ServiceFailure::KeyRefused,
            ServiceFailure::LoginRefused, ServiceFailure::LimitReached, ServiceFailure::TooManyRequests};
        for (const ServiceFailure kind : kinds)
            sentences += serviceError(kind, ServiceName::Subtitles, {}).localizedDescription;
        QCOMPARE(sentences.size(), kinds.size());
    }

    void limitSaysWhenItEnds_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("secondsToReset");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("in hours")
            << 20 << 3 * 3600 + 12 * 60
            << u"Daily limit reached: all 20 downloads used. New downloads from %1 (in 3 h 12 min)."_s;
        QTest::newRow("in minutes")
            << 5 << 119 << u"Daily limit reached: all 5 downloads used. New downloads from %1 (in 2 min)."_s;
        QTest::newRow("in the past") << 20 << -60
                                     << u"Daily limit reached: all 20 downloads used. Try again tomorrow."_s;
        QTest::newRow("no count") << 0 << 60
                                  << u"Daily download limit reached. New downloads from %1 (in 1 min)."_s;
        QTest::newRow("nothing known") << 0 << 0 << u"The download limit is reached. Try again tomorrow."_s;
    }
    void limitSaysWhenItEnds()
    {
        QFETCH(const int, allowed);
        QFETCH(const int, secondsToReset);
        QFETCH(QString, sentence);
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale::c());
        const QDateTime now(QDate(2030, 3, 4), QTime(20, 48), Qt::UTC);
        const QDateTime reset = secondsToReset == 0 ? QDateTime() : now.addSecs(secondsToReset);
        const base::Error error = limitError(
            ServiceName::Subtitles, allowed > 0 ? std::optional(allowed) : std::nullopt, reset, now, {});
        const QString local =
            reset.toLocalTime().time().toString(u"HH:mm"_s); // this locale would count seconds
        QCOMPARE(error.localizedDescription, sentence.replace(u"%1"_s, local));
        QCOMPARE(kindOf(error), ServiceFailure::LimitReached);
    }

private:
    Sandbox m_sandbox;
};

PLOVENDIX_TEST(NetRulesTest)
#include "NetRulesTest.moc"
