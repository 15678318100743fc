#include <features/updates/AppcastSignature.h>
#include <features/updates/UpdateChoice.h>
#include <features/updates/UpdateErrors.h>
#include <tests/support/Sandbox.h>
#include <tests/support/TestMain.h>

#include <QTest>

using namespace Qt::StringLiterals;

class UpdateChoiceTest final : public QObject
{
    Q_OBJECT

private:
    Sandbox m_sandbox;
    AppcastSignature::KeyPair m_pair = AppcastSignature::makeKeyPair();
    InstalledProgram m_installed{u"com.quorvane.Plovendix"_s, u"1.5"_s, m_pair.publicKey};

    AppcastItem item(const QString &version, const QString &link = u"https://get.example/"_s) const
    {
        AppcastItem item{version, link, u"Notes"_s, {}};
        item.signature = AppcastSignature::sign(m_installed.identifier, item, m_pair.secretKey);
        return item;
    }
    AppcastItem unsignedItem(const QString &version) const
    {
        return {version, u"https://get.example/"_s, {}, {}};
    }
    void verifyFault(const QList<AppcastItem> &items, UpdateFault fault) const
    {
        const auto choice = chooseUpdate(items, m_installed);
        QVERIFY(!choice);
        QCOMPARE(choice.error().code, static_cast<int>(fault));
        QVERIFY(!choice.error().localizedDescription.isEmpty());
    }

private Q_SLOTS:
    void theNewestIsChosen()
    {
        const auto choice = chooseUpdate({item(u"1.6"_s), item(u"1.10"_s), item(u"1.9"_s)}, m_installed);
        QCOMPARE((*choice)->version, u"1.10"_s);
    }

    void theSameAndOlderAreNoUpdates()
    {
        const auto choice = chooseUpdate(
            {item(u"1.5"_s), item(u"1.5.0"_s), item(u"1.4"_s), item(u"0.9"_s), item(u"1.5-rc1"_s)},
            m_installed);
        QVERIFY(choice);
        QVERIFY(!choice->has_value());
        QVERIFY(!chooseUpdate({}, m_installed)->has_value());
    }

    void olderOnesNeedNoSignature()
    {
        QVERIFY(!chooseUpdate({unsignedItem(u"1.4"_s)}, m_installed)->has_value());
    }

    void preReleasesAreForThoseWhoHaveOne()
    {
        QVERIFY(!chooseUpdate({item(u"2.0-beta"_s)}, m_installed)->has_value());
        InstalledProgram tester = m_installed;
        tester.version = u"2.0-alpha"_s;
        QCOMPARE((*chooseUpdate({item(u"2.0-beta"_s), item(u"1.9"_s)}, tester))->version, u"2.0-beta"_s);
        QCOMPARE((*chooseUpdate({item(u"2.0-beta"_s), item(u"2.0"_s)}, tester))->version, u"2.0"_s);
    }

    void unsignedOnesAreRefused() { verifyFault({unsignedItem(u"1.6"_s)}, UpdateFault::NotSigned); }

    void onesSignedByOthersAreRefused()
    {
        AppcastItem forged = item(u"1.6"_s);
        forged.signature =
            AppcastSignature::sign(m_installed.identifier, forged, AppcastSignature::makeKeyPair().secretKey);
        verifyFault({forged}, UpdateFault::NotSigned);
    }

    void aSignedOneIsOfferedDespiteABiggerForgery()
    {
        const auto choice = chooseUpdate({unsignedItem(u"99.0"_s), item(u"1.6"_s)}, m_installed);
        QCOMPARE((*choice)->version, u"1.6"_s);
    }

    void onlySecureLinksAreOffered_data()
    {
        QTest::addColumn<QString>("link");
        for (const QString &link :
             {QString(), u"http://get.example/"_s, u"http://127.0.0.1/"_s, u"file:///usr/bin/x"_s,
              u"javascript:alert(1)"_s, u"https:///x"_s, u"https://user:word@get.example/"_s,
              u"https://get example/"_s, u"get.example"_s})
            QTest::addRow("\"%s\"", qPrintable(link)) << link;
    }
    void onlySecureLinksAreOffered()
    {
        QFETCH(const QString, link);
        verifyFault({item(u"1.6"_s, link)}, UpdateFault::LinkNotSecure);
    }

    void versionsThatAreNoneAreLeftOut()
    {
        QVERIFY(!chooseUpdate({item(u"newest"_s)}, m_installed)->has_value());
    }

    void aCopyThatDoesNotKnowItselfIsDamaged_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("no version") << QString() << u"i"_s << m_pair.publicKey;
        QTest::newRow("no identifier") << u"1.0"_s << QString() << m_pair.publicKey;
        QTest::newRow("no key") << u"1.0"_s << u"i"_s << QByteArray();
        QTest::newRow("half a key") << u"1.0"_s << u"i"_s << m_pair.publicKey.left(16);
    }
    void aCopyThatDoesNotKnowItselfIsDamaged()
    {
        QFETCH(const QString, version);
        QFETCH(const QString, identifier);
        QFETCH(const QByteArray, key);
        m_installed = {identifier, version, key};
        verifyFault({item(u"1.6"_s)}, UpdateFault::DamagedCopy);
        m_installed = {u"com.quorvane.Plovendix"_s, u"1.5"_s, m_pair.publicKey};
    }
};

PLOVENDIX_TEST(UpdateChoiceTest)
#include "UpdateChoiceTest.moc"
