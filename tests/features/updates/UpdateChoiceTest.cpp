#include <features/updates/AppcastSignature.h>
#include <features/updates/UpdateChoice.h>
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
    InstalledProgram m_installed;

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
    /// The version chosen; "none", or the beginning of the sentence that refuses.
    QString chosen(const QList<AppcastItem> &items) const
    {
        const auto choice = chooseUpdate(items, m_installed);
        if (!choice)
            return choice.error().localizedDescription;
        return *choice ? (*choice)->version : u"none"_s;
    }

private Q_SLOTS:
    void init() { m_installed = {u"com.quorvane.Plovendix"_s, u"1.5"_s, m_pair.publicKey}; }

    void newestIsChosen()
    {
        QCOMPARE(chosen({item(u"1.6"_s), item(u"1.10"_s), item(u"1.9"_s)}), u"1.10"_s);
        QCOMPARE(chosen({}), u"none"_s);
        QCOMPARE(chosen({item(u"1.5"_s), item(u"1.5.0"_s), item(u"1.4"_s), item(u"1.5-rc1"_s)}), u"none"_s);
        QCOMPARE(chosen({item(u"newest"_s)}), u"none"_s);
    }

    void preReleasesAreOfferedToPreReleases()
    {
        QCOMPARE(chosen({item(u"2.0-beta"_s)}), u"none"_s);
        m_installed.version = u"2.0-alpha"_s;
        QCOMPARE(chosen({item(u"2.0-beta"_s), item(u"1.9"_s)}), u"2.0-beta"_s);
        QCOMPARE(chosen({item(u"2.0-beta"_s), item(u"2.0"_s)}), u"2.0"_s);
    }

    void newerVersionsMustBeSigned()
    {
        const QString notSigned = u"A new version is announced, but it is not signed"_s;
        QVERIFY(chosen({unsignedItem(u"1.6"_s)}).startsWith(notSigned));
        AppcastItem forged = item(u"1.6"_s);
        forged.signature =
            AppcastSignature::sign(m_installed.identifier, forged, AppcastSignature::makeKeyPair().secretKey);
        QVERIFY(chosen({forged}).startsWith(notSigned));
        QVERIFY(chosen({unsignedItem(u"1.7"_s), item(u"1.6"_s, {})}).startsWith(notSigned)); // the newest's
        QCOMPARE(chosen({unsignedItem(u"99.0"_s), item(u"1.6"_s)}), u"1.6"_s);
        QCOMPARE(chosen({unsignedItem(u"1.4"_s)}), u"none"_s);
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
        QVERIFY(chosen({item(u"1.6"_s, link)})
                    .startsWith(u"A new version is announced, but at an address that is not secure."_s));
    }

    void copyWithoutItsDataIsDamaged_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("no version") << QString() << u"i"_s << m_pair.publicKey;
        QTest::newRow("no identifier") << u"1.0"_s << QString() << m_pair.publicKey;
        QTest::newRow("no key") << u"1.0"_s << u"i"_s << QByteArray();
        QTest::newRow("half a key") << u"1.0"_s << u"i"_s << m_pair.publicKey.left(16);
    }
    void copyWithoutItsDataIsDamaged()
    {
        QFETCH(const QString, version);
        QFETCH(const QString, identifier);
        QFETCH(const QByteArray, key);
        m_installed = {identifier, version, key};
        const QString damaged = u"This copy of Plovendix is damaged"_s;
        QVERIFY(chosen({item(u"1.6"_s)}).startsWith(damaged));
        QVERIFY(checkedDate({}, m_installed, {}).error().localizedDescription.startsWith(damaged));
    }
};

PLOVENDIX_TEST(UpdateChoiceTest)
#include "UpdateChoiceTest.moc"
