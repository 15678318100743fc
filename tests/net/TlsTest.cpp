#include <net/HttpClient.h>
#include <net/Transport.h>
#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>
#include <tests/support/timing/Caught.h>
#include <tests/support/timing/ManualClock.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{
// Made for this test alone: nobody vouches for it.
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

/// Speaks TLS under a certificate of its own making, and counts who gets as far as asking.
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
                         [this] { ++greeted; });
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                asked += socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
            });
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    QUrl url() const { return QUrl(u"https://127.0.0.1:%1/api"_s.arg(m_server.serverPort())); }

    int greeted = 0;
    QByteArray asked;

private:
    QSslServer m_server;
};

const HostRules Here({}, HostRules::Loopback::Accepted);
} // namespace

/// A connection that is not private is none.
class TlsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QSslSocket::supportsSsl()); }

    /// The server itself is in order: who trusts it, is answered.
    void trustedCertificateIsAccepted()
    {
        UnknownServer server;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        const QSslConfiguration before = configuration;
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        configuration.addCaCertificate(QSslCertificate(Certificate));
        QSslConfiguration::setDefaultConfiguration(configuration);
        const auto caught = ask(server);
        QVERIFY2(*caught, *caught ? "" : qPrintable(caught->error().detail));
        QVERIFY(server.asked.contains("abc"));
    }

    void unknownCertificateIsRefusedOnce()
    {
        UnknownServer server;
        const auto caught = ask(server);
        QVERIFY(!*caught);
        QCOMPARE(kindOf(caught->error()), ServiceFailure::Insecure);
        QVERIFY(caught->error().localizedDescription.contains(u"No private connection"_s));
        // Neither hidden by trying again, nor told anything.
        QCOMPARE(server.greeted, 1);
        QCOMPARE(server.asked, QByteArray());
    }

private:
    static Result<HttpAnswer> never() { return base::Error{u"test"_s, 1, u"never answered"_s}; }

    std::unique_ptr<Result<HttpAnswer>> ask(const UnknownServer &server)
    {
        ManualClock clock;
        Transport transport(clock, ServiceName::Subtitles, RateLimiter(4, std::chrono::seconds(1)));
        HttpRequest request;
        request.url = server.url();
        request.setHeader("Api-Key", "abc");
        Caught<HttpAnswer> caught;
        const auto call = transport.send(request, Here, caught.completion());
        const bool came = QTest::qWaitFor([&] { return caught.came(); }, WaitLimit);
        return std::make_unique<Result<HttpAnswer>>(came ? *caught : never());
    }

    Sandbox m_sandbox;
};

PLOVENDIX_TEST(TlsTest)
#include "TlsTest.moc"
