// gfGetLocalIP: the last IPv4 address of the host's own list, loopback
// skipped, the interfaces as fall-back, and the two failure messages; the
// address a site configured (conf.ini, [TERMINAL] TERMINALIP) in their place.

#include "db/localip.h"
#include "startup/config.h"

#include "common/apptitle.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QHostAddress>
#include <QtTest>

using namespace vel;
using namespace vel::db;

namespace {

quint32 ip(const char *text) { return QHostAddress(QString::fromLatin1(text)).toIPv4Address(); }

// The public fields set what each of the three queries returns. askedFor records the name passed
// to addressesOf, so a test can tell whether a lookup happened and for which name; it stays empty
// when none did.
class FakeResolver : public HostResolver {
public:
    bool nameFails = false;
    int nameError = 0;
    QString name = QStringLiteral("panel-07");
    bool lookupFails = false;
    QList<quint32> addresses;
    QList<quint32> interfaces;
    QString askedFor;

    // On failure the error code goes out through errorCode and there is no name. On success the
    // name is returned exactly as stored, untrimmed, so hostNameIsTrimmedBeforeTheLookup can see
    // that gfGetLocalIP trims it.
    std::optional<QString> localHostName(int &errorCode) override
    {
        if (nameFails) {
            errorCode = nameError;
            return std::nullopt;
        }
        return name;
    }
    // The name is recorded before lookupFails is checked, so a failing lookup still shows up as
    // asked.
    std::optional<QList<quint32>> addressesOf(const QString &hostName) override
    {
        askedFor = hostName;
        if (lookupFails)
            return std::nullopt;
        return addresses;
    }
    QList<quint32> interfaceAddresses() override { return interfaces; }
};

} // namespace

// init builds a fresh folder, message sink and resolver for each slot, and cleanup undoes them, so
// no slot sees another slot's state.
class TestLocalIp : public QObject {
    Q_OBJECT

private:
    test::TestFolder *m_folder = nullptr;
    test::RecordingMessageSink *m_sink = nullptr;
    FakeResolver *m_resolver = nullptr;

private Q_SLOTS:
    void init()
    {
        m_folder = new test::TestFolder;
        m_sink = new test::RecordingMessageSink;
        m_resolver = new FakeResolver;
        // The fake is installed before every slot, so gfGetLocalIP never reaches the system
        // resolver unless systemResolver removes it.
        setHostResolver(m_resolver);
    }

    void cleanup()
    {
        // The configured address is cleared first, so a value set in one slot cannot answer for
        // the next one. The resolver is unregistered before it is deleted.
        setConfiguredAddress(QString());
        setHostResolver(nullptr);
        delete m_resolver;
        delete m_sink;
        delete m_folder;
    }

    void address_data()
    {
        QTest::addColumn<QList<quint32>>("addresses");
        QTest::addColumn<QList<quint32>>("interfaces");
        QTest::addColumn<QString>("expected");
        // Expected answers across the rows: the last non-loopback entry of the host's list; if
        // that list has only loopback, the last non-loopback interface; if neither has one, the
        // host's list answer itself.
        QTest::newRow("one adapter") << QList<quint32>{ip("192.168.0.21")} << QList<quint32>{} << "192.168.0.21";
        QTest::newRow("two adapters: the last")
            << QList<quint32>{ip("192.168.0.21"), ip("10.20.30.4")} << QList<quint32>{} << "10.20.30.4";
        QTest::newRow("no leading zeros") << QList<quint32>{ip("10.0.5.9")} << QList<quint32>{} << "10.0.5.9";
        QTest::newRow("loopback last is skipped")
            << QList<quint32>{ip("172.16.3.2"), ip("127.0.1.1")} << QList<quint32>{} << "172.16.3.2";
        QTest::newRow("loopback only: the interfaces' last non-loopback")
            << QList<quint32>{ip("127.0.1.1")}
            << QList<quint32>{ip("127.0.0.1"), ip("192.168.7.7"), ip("192.168.9.1"), ip("127.0.0.1")} << "192.168.9.1";
        QTest::newRow("no network at all: the resolver's answer")
            << QList<quint32>{ip("127.0.1.1")} << QList<quint32>{ip("127.0.0.1")} << "127.0.1.1";
    }
    void address()
    {
        QFETCH(QList<quint32>, addresses);
        QFETCH(QList<quint32>, interfaces);
        QFETCH(QString, expected);
        m_resolver->addresses = addresses;
        m_resolver->interfaces = interfaces;
        QCOMPARE(gfGetLocalIP(), expected);
        // A successful answer must not raise any message box.
        QVERIFY(m_sink->shown().isEmpty());
    }

    void hostNameIsTrimmedBeforeTheLookup()
    {
        // The blanks around the name must be gone before the name reaches addressesOf, as askedFor
        // shows.
        m_resolver->name = QStringLiteral("  panel-07 ");
        m_resolver->addresses = {ip("192.168.0.21")};
        QCOMPARE(gfGetLocalIP(), QStringLiteral("192.168.0.21"));
        QCOMPARE(m_resolver->askedFor, QStringLiteral("panel-07"));
    }

    void unresolvedHostName()
    {
        m_resolver->lookupFails = true;
        QCOMPARE(gfGetLocalIP(), QString());
        // A failed lookup gives an empty string and exactly one box: no icon, an OK button, and
        // the application title as its caption.
        QCOMPARE(m_sink->shown().size(), 1);
        const MessageRequest r = m_sink->shown().first();
        QCOMPARE(r.text, QStringLiteral("Winsock.dll is not responding."));
        QCOMPARE(r.icon, MsgIcon::None);
        QCOMPARE(r.buttons, MsgButtons::Ok);
        QCOMPARE(r.caption, appTitle());
    }

    void emptyAddressList()
    {
        // An empty address list is treated like a failed lookup: an empty answer and the same
        // message.
        m_resolver->addresses = {};
        QCOMPARE(gfGetLocalIP(), QString());
        QCOMPARE(m_sink->texts(), QStringList{"Winsock.dll is not responding."});
    }

    void noHostName()
    {
        m_resolver->nameFails = true;
        // The error code from localHostName appears in the message text, here 22, and no address
        // lookup is made.
        m_resolver->nameError = 22;
        QCOMPARE(gfGetLocalIP(), QString());
        QCOMPARE(m_sink->shown().size(), 1);
        QCOMPARE(m_sink->shown().first().text, QStringLiteral("Windows Sockets Error 22"));
        QCOMPARE(m_sink->shown().first().caption, appTitle());
        QVERIFY(m_resolver->askedFor.isEmpty());
    }

    // A configured address is the answer whatever the resolver would say, and
    // the resolver is not asked; without one the resolver answers as before.
    void configuredAddressFirst_data()
    {
        QTest::addColumn<QString>("configured");
        // This column only sets the fake's flags in configuredAddressFirst; it is not passed to
        // the code under test.
        QTest::addColumn<QString>("resolver"); // "works", "no name", "no lookup"
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("configured, resolver works") << "10.1.2.3"
                                                    << "works"
                                                    << "10.1.2.3" << none;
        QTest::newRow("configured, no host name") << "10.1.2.3"
                                                  << "no name"
                                                  << "10.1.2.3" << none;
        QTest::newRow("configured, host name unresolved") << "10.1.2.3"
                                                          << "no lookup"
                                                          << "10.1.2.3" << none;
        QTest::newRow("configured loopback") << "127.0.0.1"
                                             << "works"
                                             << "127.0.0.1" << none;
        QTest::newRow("not configured: the resolver's") << ""
                                                        << "works"
                                                        << "10.20.30.4" << none;
        QTest::newRow("not configured, unresolved: message and empty")
            << ""
            << "no lookup"
            << "" << QStringList{"Winsock.dll is not responding."};
        QTest::newRow("not configured, no host name: message and empty")
            << ""
            << "no name"
            << "" << QStringList{"Windows Sockets Error 22"};
    }
    // The final check expects a lookup only when nothing is configured and the host name was
    // found. For example, "not configured, unresolved" asks and fails, so askedFor is not empty.
    void configuredAddressFirst()
    {
        QFETCH(QString, configured);
        QFETCH(QString, resolver);
        QFETCH(QString, expected);
        QFETCH(QStringList, messages);
        m_resolver->addresses = {ip("192.168.0.21"), ip("10.20.30.4")};
        m_resolver->nameFails = resolver == QLatin1String("no name");
        m_resolver->nameError = 22;
        m_resolver->lookupFails = resolver == QLatin1String("no lookup");
        setConfiguredAddress(configured);
        // The configured value, including empty, must read back unchanged before it is used.
        QCOMPARE(configuredAddress(), configured);
        QCOMPARE(gfGetLocalIP(), expected);
        QCOMPARE(m_sink->texts(), messages);
        QCOMPARE(m_resolver->askedFor.isEmpty(), !configured.isEmpty() || resolver == QLatin1String("no name"));
    }

    // The address comes from conf.ini through the start-up's reader of
    // [TERMINAL]; a value that is no address leaves the answer to the resolver.
    void configuredFromConfIni_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("expected");
        // The section and key are matched without regard to case, and blanks around the value are
        // trimmed. A missing, empty or host-name value falls back to the resolver's 10.20.30.4.
        QTest::newRow("set") << QByteArray("[TERMINAL]\r\nTERMINALIP=172.16.5.40\r\n") << "172.16.5.40";
        QTest::newRow("set, blanks around")
            << QByteArray("[terminal]\r\n terminalip =  172.16.5.40 \r\n") << "172.16.5.40";
        QTest::newRow("missing") << QByteArray("[TERMINAL]\r\nDBENGINE=EMBEDDED\r\n") << "10.20.30.4";
        QTest::newRow("empty") << QByteArray("[TERMINAL]\r\nTERMINALIP=\r\n") << "10.20.30.4";
        QTest::newRow("a host name") << QByteArray("[TERMINAL]\r\nTERMINALIP=panel-07\r\n") << "10.20.30.4";
        QTest::newRow("no conf.ini") << QByteArray() << "10.20.30.4";
    }
    void configuredFromConfIni()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QString, expected);
        m_resolver->addresses = {ip("192.168.0.21"), ip("10.20.30.4")};
        // A value read at an earlier start does not linger.
        setConfiguredAddress(QStringLiteral("10.99.99.99"));
        // The "no conf.ini" row uses a null QByteArray, so no file is written; every other row has
        // data.
        if (!conf.isNull()) {
            QFile f(m_folder->file(QStringLiteral("conf.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conf);
        }
        // The terminal settings are read from the conf.ini written into the slot's test folder.
        vel::startup::gsReadTerminalSettings();
        QCOMPARE(gfGetLocalIP(), expected);
        QVERIFY(m_sink->shown().isEmpty());
    }

    // Only four ASCII decimal parts from 0 to 255 are accepted. A part may not be empty, have
    // leading zeros or more than three digits, or carry a sign, blanks, letters, a port or IPv6
    // text.
    void parseDottedQuadText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("zero") << "0.0.0.0" << true;
        QTest::newRow("plain") << "192.168.0.21" << true;
        QTest::newRow("all ones") << "255.255.255.255" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("three parts") << "192.168.0" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("empty part") << "1..3.4" << false;
        QTest::newRow("trailing dot") << "1.2.3.4." << false;
        QTest::newRow("above 255") << "192.168.0.256" << false;
        QTest::newRow("four digits") << "1.2.3.0004" << false;
        // "010" is refused for its leading zero, while a lone "0", as in the zero row, is
        // accepted.
        QTest::newRow("leading zero") << "192.168.010.7" << false;
        QTest::newRow("sign") << "+1.2.3.4" << false;
        QTest::newRow("blank") << "1.2.3.4 " << false;
        QTest::newRow("letters") << "a.b.c.d" << false;
        QTest::newRow("host name") << "panel-07" << false;
        // U+FF14 is the full-width digit four, and it is refused: only ASCII digits count.
        QTest::newRow("full-width digit") << QStringLiteral("1.2.3.\uFF14") << false;
        QTest::newRow("with port") << "10.0.0.1:80" << false;
        QTest::newRow("IPv6") << "::1" << false;
    }
    void parseDottedQuadText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<quint32> parsed = parseDottedQuad(text);
        QCOMPARE(parsed.has_value(), valid);
        // Valid text must round-trip: the parsed value equals QHostAddress's value, and dottedQuad
        // prints the same text back. This works because no valid row has leading zeros.
        if (valid) {
            QCOMPARE(*parsed, ip(qPrintable(text)));
            QCOMPARE(dottedQuad(*parsed), text);
        }
    }

    void dottedQuadText_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << quint32(0) << "0.0.0.0";
        // 0xC0A80015 splits into C0=192, A8=168, 00=0 and 15=21, with the most significant byte
        // printed first.
        QTest::newRow("bytes in network order") << quint32(0xC0A80015) << "192.168.0.21";
        QTest::newRow("all ones") << quint32(0xFFFFFFFF) << "255.255.255.255";
    }
    void dottedQuadText()
    {
        QFETCH(quint32, address);
        QFETCH(QString, text);
        QCOMPARE(dottedQuad(address), text);
    }

    // This machine's own answer, through the system resolver: an IPv4 text
    // that is not loopback whenever the machine has a network address.
    void systemResolver()
    {
        // With the fake removed, the built-in system resolver answers, and hostResolver() still
        // returns a usable resolver for the interface scan below.
        setHostResolver(nullptr);
        const QString a = gfGetLocalIP();
        // An empty answer is accepted only when it comes with exactly one message box.
        if (a.isEmpty()) {
            QCOMPARE(m_sink->shown().size(), 1);
            return;
        }
        QHostAddress parsed;
        QVERIFY2(parsed.setAddress(a), qPrintable(a));
        QCOMPARE(parsed.protocol(), QAbstractSocket::IPv4Protocol);
        // The text must equal QHostAddress's own canonical form, so there is no padding and no
        // IPv6 form.
        QCOMPARE(parsed.toString(), a);
        bool networked = false;
        // Loopback is rejected only when at least one interface has a non-loopback address.
        for (quint32 i : hostResolver().interfaceAddresses())
            networked = networked || !isLoopback(i);
        if (networked)
            QVERIFY2(!isLoopback(parsed.toIPv4Address()), qPrintable(a));
    }
};

QTEST_MAIN(TestLocalIp)
#include "tst_localip.moc"
