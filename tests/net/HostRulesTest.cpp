#include <net/HostRules.h>
#include <tests/support/TestMain.h>

#include <QTest>

using namespace Qt::StringLiterals;

class HostRulesTest final : public QObject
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
        row("https://www.api.opensubtitles.com/x", false, false);
        row("https://api.opensubtitles.com.example/x", false, false);
        row("https://evilopensubtitles.org/x", false, false);
        row("https://other.example/x", false, false);
        row("https://user:word@api.opensubtitles.com/x", false, false);
        row("ftp://api.opensubtitles.com/x", false, false);
        row("http://127.0.0.1:8080/x", false, true);
        row("https://127.0.0.1:8080/x", false, true);
        row("ftp://127.0.0.1/x", false, false);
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

    void serviceIsReachedAtItsAddress_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isAccepted");
        const auto row = [](const char *service, const char *address, bool isAccepted) {
            QTest::addRow("%s, %s", service, address)
                << QString::fromLatin1(service) << QString::fromLatin1(address) << isAccepted;
        };
        row("https://a.example/api", "https://a.example/x", true);
        row("https://a.example/api", "https://other.example/x", true);
        row("https://a.example/api", "https://b.example/x", false);
        row("http://a.example/api", "http://a.example/x", false);
        row("https://a.example/api", "http://127.0.0.1/x", false);
        row("http://127.0.0.1:1/api", "http://127.0.0.1:2/x", true);
        row("http://127.0.0.1:1/api", "https://other.example/x", false);
    }
    void serviceIsReachedAtItsAddress()
    {
        QFETCH(const QString, service);
        QFETCH(const QString, address);
        QTEST(HostRules::of(QUrl(service), {u"other.example"_s}).accepts(QUrl(address)), "isAccepted");
    }

    void originIsSchemeHostAndPort()
    {
        const auto origin = [](const char *url) {
            return HostRules::originOf(QUrl(QString::fromLatin1(url))).toString();
        };
        QCOMPARE(origin("https://A.example:443/x?y#z"), u"https://a.example"_s);
        QCOMPARE(origin("http://a.example:80"), u"http://a.example"_s);
        QCOMPARE(origin("http://a.example:443/"), u"http://a.example:443"_s);
        QCOMPARE(origin("https://user@a.example/"), u"https://user@a.example"_s);
    }
};

PLOVENDIX_PLAIN_TEST(HostRulesTest)
#include "HostRulesTest.moc"
