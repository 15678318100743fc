#include "HttpFixture.h"

#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Method = HttpRequest::Method;

namespace
{
// Made for this test alone; no authority signed it.
const QByteArray Certificate = "-----BEGIN CERTIFICATE-----\n"
                               "MIIBkDCCATagAwIBAgIUU450wjzkLMIHjmL17bh2gYEq5XYwCgYIKoZIzj0EAwIw\n"
                               "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTEyMTA4NDc1OFoYDzIxMjYxMDI4\n"
                               "MDg0NzU4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                               "PQMBBwNCAATZxs31B+d2Yu4EYE9BTDPzAws3fDyEKGOP8hJbDEXYticjBR2TSrTU\n"
                               "0+Wwe4ccwfJaiG9t3BEL0vbzz/PRrcPBo2QwYjAdBgNVHQ4EFgQU4VAVfRU/QIti\n"
                               "DCGakCF29Y1jiCswHwYDVR0jBBgwFoAU4VAVfRU/QItiDCGakCF29Y1jiCswDwYD\n"
                               "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
                               "ICkJjqYj7EcCAUSMJaIiycdaO99i1UGTIvwf6ndTUY+ZAiEAoWIXaVZuK02lJ0zg\n"
                               "/u1XP29krEOSm1VvU5he1twe5go=\n"
                               "-----END CERTIFICATE-----\n";
const QByteArray Key = "-----BEGIN EC PRIVATE KEY-----\n"
                       "MHcCAQEEIJyN92s8znrl63MUA+RmurQvg4bzLmK3AbomXZiYHFXAoAoGCCqGSM49\n"
                       "AwEHoUQDQgAE2cbN9QfndmLuBGBPQUwz8wMLN3w8hChjj/ISWwxF2LYnIwUdk0q0\n"
                       "1NPlsHuHHMHyWohvbdwRC9L288/z0a3DwQ==\n"
                       "-----END EC PRIVATE KEY-----\n";

/// Speaks TLS with that certificate; counts the handshakes and records what is sent.
class UnknownServer final
{
public:
    UnknownServer()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(Certificate));
        configuration.setPrivateKey(QSslKey(Key, QSsl::Ec));
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QSslServer::startedEncryptionHandshake, &m_server,
                         [this] { ++handshakes; });
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                received += socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
            });
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    HttpRequest request() const
    {
        HttpRequest made;
        made.url = QUrl(u"https://127.0.0.1:%1/api"_s.arg(m_server.serverPort()));
        made.setHeader("Api-Key", "abc");
        return made;
    }

    int handshakes = 0;
    QByteArray received;

private:
    QSslServer m_server;
};
} // namespace

/// Which connections a client opens, keeps and trusts.
class HttpConnectionsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m = std::make_unique<HttpFixture>();
        m_client = std::make_unique<HttpClient>(m->clock);
    }
    void cleanup()
    {
        m_client.reset();
        m.reset();
    }

    void connectionsFromBeforeASuspendAreNotUsed_data()
    {
        QTest::addColumn<Method>("method");
        QTest::newRow("GET") << Method::Get;
        QTest::newRow("POST") << Method::Post;
    }
    void connectionsFromBeforeASuspendAreNotUsed()
    {
        QFETCH(const Method, method);
        // The network has forgotten the old connection: requests on it are lost.
        m->served = [this, dead = std::optional<quint16>()](const ReceivedRequest &request) mutable {
            ServedAnswer answer = m->answer;
            if (dead == request.peerPort)
                answer.delivery = Delivery::Silent;
            dead = dead.value_or(request.peerPort);
            return answer;
        };
        QCOMPARE(send()->answer().status, 200);
        m->clock.setDate(m->clock.date().addSecs(3600)); // the monotonic clock stood still
        QCOMPARE(send(method)->answer().status, 200);
    }

    void connectionsAreKeptWhileAwake_data()
    {
        QTest::addColumn<int>("secondsPast");
        QTest::addColumn<int>("secondsTheDateIsSet");
        QTest::newRow("a moment later") << 1 << 0;
        QTest::newRow("a while later") << 60 << 0;
        QTest::newRow("with the date put right") << 1 << 5;
        QTest::newRow("with the date set back") << 1 << -3600;
    }
    void connectionsAreKeptWhileAwake()
    {
        QFETCH(const int, secondsPast);
        QFETCH(const int, secondsTheDateIsSet);
        QCOMPARE(send()->answer().status, 200);
        m->clock.advance(std::chrono::seconds(secondsPast));
        m->clock.setDate(m->clock.date().addSecs(secondsTheDateIsSet));
        QCOMPARE(send()->answer().status, 200);
        QCOMPARE(m->server.requests().constFirst().peerPort, m->server.requests().constLast().peerPort);
    }

    void runningRequestSurvivesASuspend()
    {
        m->answer.body = "slow";
        m->answer.delivery = Delivery::Dripped;
        QByteArray slow;
        HttpCall slowCall = m_client->send(m->request(), HostRules({}, HostRules::Loopback::Accepted),
                                           [&](const HttpResult &outcome) {
                                               slow = outcome ? outcome->body : QByteArray("failed");
                                               slowCall.reset(); // the last user of the old connections
                                           });
        QTRY_COMPARE_WITH_TIMEOUT(m->server.requests().size(), 1, WaitLimit);
        m->clock.setDate(m->clock.date().addSecs(3600));
        m->answer.delivery = Delivery::Whole;
        QCOMPARE(send()->answer().status, 200);
        for (qsizetype i = 0; i < m->answer.body.size(); ++i)
            m->server.drip();
        QTRY_COMPARE_WITH_TIMEOUT(slow, "slow", WaitLimit);
    }

    /// Proves that only the trust is missing in the next test.
    void trustedCertificateIsAccepted()
    {
        UnknownServer server;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        const QSslConfiguration before = configuration;
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        configuration.addCaCertificate(QSslCertificate(Certificate));
        QSslConfiguration::setDefaultConfiguration(configuration);
        QCOMPARE(HttpFixture::send(*m_client, server.request())->answer().body, "{}");
        QVERIFY(server.received.contains("abc"));
    }

    void unknownCertificateIsRefusedOnce()
    {
        UnknownServer server;
        RequestQueue queue(m->clock, {4, 1s});
        QCOMPARE(HttpFixture::send(queue, server.request())->kind(), ServiceFailure::Insecure);
        QCOMPARE(server.handshakes, 1); // not retried
        QCOMPARE(server.received, QByteArray());
    }

    void clearTextWhereTlsIsDueIsInsecure()
    {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            plain.nextPendingConnection()->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        });
        HttpRequest secure;
        secure.url = QUrl(u"https://127.0.0.1:%1/"_s.arg(plain.serverPort()));
        QCOMPARE(HttpFixture::send(*m_client, secure)->kind(), ServiceFailure::Insecure);
    }

private:
    std::shared_ptr<Sent> send(Method method = Method::Get)
    {
        return HttpFixture::send(*m_client, m->request(method));
    }

    Sandbox m_sandbox;
    std::unique_ptr<HttpFixture> m;
    std::unique_ptr<HttpClient> m_client;
};

PLOVENDIX_TEST(HttpConnectionsTest)
#include "HttpConnectionsTest.moc"
