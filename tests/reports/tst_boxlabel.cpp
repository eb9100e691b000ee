// Box labels as the label printer receives them: the terminal writes to one
// end of a pseudo-terminal pair made by socat (LABELPORT), the test reads
// the other end and compares every byte with the label it builds from the
// printer template. Refused labels send no byte; a port that fails mid-label
// is closed and the next label goes through.

#include "dbrows.h"
#include "plantfixture.h"
#include "plantrows.h"
#include "ptypair.h"

#include "common/busycursor.h"
#include "db/sqltext.h"
#include "reports/boxlabel.h"
#include "reports/labelport.h"
#include "startup/config.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

using namespace vel::reports;
using vel::test::PlantFixture;

namespace {

// The template's fixed lines 1-24.
QList<QByteArray> fixedLines()
{
    return {QByteArray("\x10"
                       "CT~~CD,~CC^~CT~"),
            "^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ",
            "^XA",
            "^MMT",
            "^PW799",
            "^LL0759",
            "^LS0",
            "^FO22,30^GB765,715,8^FS",
            "^FT44,99^A0N,73,72^FH\\^FDZUN CORP^FS",
            "^FO25,112^GB755,0,3^FS",
            "^FO25,467^GB755,0,3^FS",
            "^FO25,522^GB755,0,3^FS",
            "^FO25,678^GB550,0,3^FS",
            "^FO25,181^GB755,0,3^FS",
            "^FT55,367^A0N,34,33^FH\\^FDNO^FS",
            "^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS",
            "^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS",
            "^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS",
            "^FT39,316^A0N,34,33^FH\\^FDPART^FS",
            "^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS",
            "^FO123,184^GB0,286,3^FS",
            "^FO303,115^GB0,67,3^FS",
            "^FO183,682^GB0,59,3^FS",
            "^FO575,470^GB0,267,3^FS"};
}

// Korean names in CP949, as iconv(1) gives them.
const QByteArray kGloveBox = QByteArray::fromHex("b1dbb7cebaea20b9dabdba20b5b5beee");         // 글로브 박스 도어
const QByteArray kBumper = QByteArray::fromHex("c7c1b7d0c6ae20b9fcc6db20baeab6f3c4cf204c48"); // 프론트 범퍼 브라켓 LH
const QByteArray kTtom = QByteArray::fromHex("8c63b9e6b0a2c7cf");                             // 똠방각하

// The whole label of record 20261212001 (product PS), small pack, 3 copies
// of 24.
QList<QByteArray> smallLabelOfPS()
{
    return fixedLines()
        + QList<QByteArray>{"^BY4,3,92^FT270,380^BCN,,N,N",
                            "^FD>;20261212001^FS",
                            "^FT325,165^A0N,50,35^FH\\^FD84510-SK000^FS",
                            "^FT230,255^A0N,70,50^FH\\^FD84510SK000^FS",
                            "^FT385,450^A0N,80,45^FH\\^FD" + kGloveBox + "^FS",
                            "^FT95,630^A0N,90,50^FH\\^FD2612120^FS",
                            "^FT335,720^A0N,35,35^FH\\^FD24^FS",
                            "^PQ3,0,1,Y^XZ"};
}

QString product(const char *code, const QString &name, const QString &pumbun, const std::optional<QString> &ship)
{
    return QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, culha_pumbun, car_code) "
                          "VALUES ('%1', '%2', '%3', %4, 'K1')")
        .arg(QLatin1String(code), gfSqlStr(name), gfSqlStr(pumbun),
             ship ? QLatin1Char('\'') + gfSqlStr(*ship) + QLatin1Char('\'') : QStringLiteral("NULL"));
}

QString record(const char *number, const char *productCode, const std::optional<QString> &lot)
{
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Product_Code, Qty, lot_no) "
                          "VALUES ('%1', '%1', '%2', 50, %3)")
        .arg(QLatin1String(number), QLatin1String(productCode),
             lot ? QLatin1Char('\'') + gfSqlStr(*lot) + QLatin1Char('\'') : QStringLiteral("NULL"));
}

QStringList plantRows()
{
    QStringList rows = vel::test::plant::masterRows({}, {}, {});
    rows << product("PS", QStringLiteral("글로브 박스 도어"), QStringLiteral("84510-SK000"),
                    QStringLiteral("84510SK000"))
         << product("PL", QStringLiteral("프론트 범퍼 브라켓 LH"), QStringLiteral("86513-HV000"),
                    QStringLiteral("86513HV00"))
         << product("PI", QStringLiteral("A^B~C\\D"), QStringLiteral("X") + QChar(1) + QStringLiteral("Y\tZ"),
                    std::nullopt)
         << product("PK", QStringLiteral("똠방각하😀"), QString(), QStringLiteral("가나다라마바사아자차"))
         << record("20261212001", "PS", QStringLiteral("2612120ABCDE")) << record("20261212002", "PL", std::nullopt)
         << record("20261212003", "PI", QStringLiteral("L~1")) << record("20261212004", "PK", QStringLiteral("26121"));
    return rows;
}

// Every descriptor of this process whose target is `device`.
int descriptorsOn(const QString &device)
{
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::AllEntries))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            ++n;
    return n;
}

// A serial port that delegates to the real one and fails its `failAt`-th
// write (from 1) without writing; it records the writes it passed on. The
// real port lives on with the test, so only a close() can free its device.
class FailingPort : public LabelPort {
public:
    FailingPort(std::shared_ptr<LabelPort> real, int failAt, std::shared_ptr<QList<QByteArray>> writes)
        : m_real(std::move(real))
        , m_failAt(failAt)
        , m_writes(std::move(writes))
    {}
    bool open(const QString &device, const SerialSettings &s) override { return m_real->open(device, s); }
    bool write(const QByteArray &bytes, int timeoutMs) override
    {
        if (++m_count == m_failAt)
            return false;
        m_writes->append(bytes);
        return m_real->write(bytes, timeoutMs);
    }
    bool close() override { return m_real->close(); }

private:
    std::shared_ptr<LabelPort> m_real;
    int m_failAt;
    int m_count = 0;
    std::shared_ptr<QList<QByteArray>> m_writes;
};

} // namespace

class tst_BoxLabel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir; // for ports that are not there
    vel::test::PtyPair m_pty;
    std::unique_ptr<PlantFixture> m_plant;

    QByteArray received(qsizetype expected = 0, int quietMs = 300) { return m_pty.received(expected, quietMs); }

    QStringList shown() const
    {
        QStringList out;
        for (const auto &r : m_plant->sink().shown())
            out << QStringLiteral("%1|%2|%3").arg(r.text, r.caption).arg(int(r.icon));
        return out;
    }

    static QString box(const QString &text, const QString &caption, vel::MsgIcon icon)
    {
        return QStringLiteral("%1|%2|%3").arg(text, caption).arg(int(icon));
    }
    static QString printerBox()
    {
        return box(QStringLiteral("프린터의 연결상태를 확인하세요!!"), QStringLiteral("Velmorak"),
                   vel::MsgIcon::Information);
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(m_pty.start(why), qPrintable(why));
        // Printing reads the plant and never writes it: one for all tests.
        m_plant = PlantFixture::open(plantRows());
        QVERIFY(m_plant);
    }

    void cleanupTestCase()
    {
        m_plant.reset();
        m_pty.stop();
    }

    void init()
    {
        QVERIFY(m_plant);
        m_plant->sink().clear();
        auto &t = vel::startup::terminalSettings();
        t.LABELPORT = m_pty.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        received(); // nothing left over from an earlier test
    }

    void cleanup() { setLabelPortFactory({}); }

    // The whole label, byte for byte, for both pack sizes: the Korean names
    // in CP949, the shorter field positions for texts of up to 9 characters,
    // "NULL" for an empty master value, the lot cut to 7 characters, and in
    // the "^FH\" fields every "^", "~", "\" and control character as \XX.
    // The port is closed afterwards.
    void exactBytes_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("recordNo");
        QTest::addColumn<QString>("productCode");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QList<QByteArray>>("lines"); // lines 25-32

        QTest::newRow("small, long shipping part number") << false << "20261212001"
                                                          << "PS"
                                                          << "3"
                                                          << "24" << smallLabelOfPS().mid(24);
        QTest::newRow("large, long name, no lot, typed count")
            << true << "20261212002"
            << "PL"
            << " 2.0 "
            << ""
            << QList<QByteArray>{"^BY4,3,92^FT230,380^BCN,,N,N",
                                 "^FD>;20261212002^FS",
                                 "^FT325,165^A0N,50,35^FH\\^FD86513-HV000^FS",
                                 "^FT290,255^A0N,80,60^FH\\^FD86513HV00^FS",
                                 "^FT210,450^A0N,80,35^FH\\^FD" + kBumper + "^FS",
                                 "^FT95,630^A0N,90,50^FH\\^FD^FS",
                                 "^FT335,720^A0N,35,35^FH\\^FD^FS",
                                 "^PQ2,0,1,Y^XZ"};
        QTest::newRow("command characters escaped, no shipping part number")
            << false << "20261212003"
            << "PI"
            << "99999999"
            << "1^XZ"
            << QList<QByteArray>{"^BY4,3,92^FT270,380^BCN,,N,N",
                                 "^FD>;20261212003^FS",
                                 "^FT325,165^A0N,50,35^FH\\^FDX\\01Y\\09Z^FS",
                                 "^FT290,255^A0N,80,60^FH\\^FDNULL^FS",
                                 "^FT385,450^A0N,80,45^FH\\^FDA\\5EB\\7EC\\5CD^FS",
                                 "^FT95,630^A0N,90,50^FH\\^FDL\\7E1^FS",
                                 "^FT335,720^A0N,35,35^FH\\^FD1\\5EXZ^FS",
                                 "^PQ99999999,0,1,Y^XZ"};
        // A character CP949 lacks is one "?"; ten characters are long.
        QTest::newRow("large, outside CP949, no part number")
            << true << "20261212004"
            << "PK"
            << "1"
            << "10"
            << QList<QByteArray>{"^BY4,3,92^FT230,380^BCN,,N,N",
                                 "^FD>;20261212004^FS",
                                 "^FT325,165^A0N,50,35^FH\\^FDNULL^FS",
                                 "^FT230,255^A0N,70,50^FH\\^FD"
                                     + QByteArray::fromHex("b0a1b3aab4d9b6f3b8b6b9d9bbe7bec6c0dac2f7") + "^FS",
                                 "^FT385,450^A0N,80,45^FH\\^FD" + kTtom + "?^FS",
                                 "^FT95,630^A0N,90,50^FH\\^FD26121^FS",
                                 "^FT335,720^A0N,35,35^FH\\^FD10^FS",
                                 "^PQ1,0,1,Y^XZ"};
    }
    void exactBytes()
    {
        QFETCH(bool, large);
        QFETCH(QString, recordNo);
        QFETCH(QString, productCode);
        QFETCH(QString, count);
        QFETCH(QString, pack);
        QFETCH(QList<QByteArray>, lines);

        const QByteArray expected = (fixedLines() + lines).join();
        QCOMPARE(fixedLines().size() + lines.size(), 32);
        const BoxLabelInput row{count, pack, recordNo, productCode};
        QVERIFY(printBoxLabel(large ? PackSize::Large : PackSize::Small, row, nullptr));
        const QByteArray got = received(expected.size());
        QCOMPARE(got.toHex(' '), expected.toHex(' '));
        QCOMPARE(shown(), QStringList());
        QCOMPARE(descriptorsOn(m_pty.device()), 0);
        QVERIFY(!vel::isHourglass());
    }

    // A count that is not a whole number from 1 to 99,999,999 and a record
    // number that is not digits alone (the barcode's subset takes digit
    // pairs) are refused with the box of the pack type before anything is
    // read or sent; a count beyond the largest says so and names it.
    void refusedWithoutAByte_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("recordNo");
        QTest::addColumn<QString>("message");
        const QString small = QStringLiteral("출력할 수 없습니다.\n소포장출력수가 0 입니다.");
        const QString big = QStringLiteral("출력할 수 없습니다.\n대포장출력수가 0 입니다.");
        const QString notDigits = QStringLiteral("출력할 수 없습니다.\n생산실적번호가 숫자가 아닙니다.");
        QTest::newRow("empty") << false << ""
                               << "20261212001" << small;
        QTest::newRow("zero") << false << "0"
                              << "20261212001" << small;
        QTest::newRow("letters") << true << "abc"
                                 << "20261212001" << big;
        QTest::newRow("a half") << true << "0.5"
                                << "20261212001" << big;
        QTest::newRow("negative") << false << "-2"
                                  << "20261212001" << small;
        QTest::newRow("too many") << true << "100000000"
                                  << "20261212001"
                                  << QStringLiteral(
                                         "출력할 수 없습니다.\n대포장출력수가 너무 큽니다 (최대 99,999,999).");
        QTest::newRow("too many, small") << false << "100000000"
                                         << "20261212001"
                                         << QStringLiteral(
                                                "출력할 수 없습니다.\n소포장출력수가 너무 큽니다 (최대 99,999,999).");
        QTest::newRow("thousands separator") << false << "1,000"
                                             << "20261212001" << small;
        QTest::newRow("record with a dash") << true << "2"
                                            << "20261212-001" << notDigits;
        QTest::newRow("record with letters") << false << "2"
                                             << "WO261212-06" << notDigits;
        QTest::newRow("no record") << false << "2"
                                   << "" << notDigits;
    }
    void refusedWithoutAByte()
    {
        QFETCH(bool, large);
        QFETCH(QString, count);
        QFETCH(QString, recordNo);
        QFETCH(QString, message);
        const BoxLabelInput row{count, QStringLiteral("24"), recordNo, QStringLiteral("PS")};
        QVERIFY(!printBoxLabel(large ? PackSize::Large : PackSize::Small, row, nullptr));
        QCOMPARE(shown(), QStringList{box(message, QStringLiteral("오류"), vel::MsgIcon::Critical)});
        QCOMPARE(received().toHex(' '), QByteArray());
    }

    // No printer to reach, or no product to print: the printer message and
    // no byte on the printer's line.
    void printerMessage_data()
    {
        QTest::addColumn<QString>("port"); // "-": the pair's own end
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("productCode");
        QTest::newRow("missing device") << "missing"
                                        << "9600,n,8,1"
                                        << "PS";
        QTest::newRow("no port set") << ""
                                     << "9600,n,8,1"
                                     << "PS";
        QTest::newRow("a folder") << "."
                                  << "9600,n,8,1"
                                  << "PS";
        QTest::newRow("unknown product") << "-"
                                         << "9600,n,8,1"
                                         << "NOPE";
        QTest::newRow("unreadable settings") << "-"
                                             << "fast"
                                             << "PS";
    }
    void printerMessage()
    {
        QFETCH(QString, port);
        QFETCH(QString, settings);
        QFETCH(QString, productCode);
        auto &t = vel::startup::terminalSettings();
        t.LABELPORT = port == QLatin1String("-") ? m_pty.writeEnd() : port.isEmpty() ? QString() : m_dir.filePath(port);
        t.LABELSETTINGS = settings;
        const BoxLabelInput row{QStringLiteral("1"), QStringLiteral("24"), QStringLiteral("20261212001"), productCode};
        QVERIFY(!printBoxLabel(PackSize::Small, row, nullptr));
        QCOMPARE(shown(), QStringList{printerBox()});
        QCOMPARE(received().toHex(' '), QByteArray());
        QCOMPARE(descriptorsOn(m_pty.device()), 0);
    }

    // A port that fails mid-label: the lines before it reached the printer,
    // one write each, the message is shown, the device is closed (the port
    // object itself is still alive), and the next label goes through whole.
    void failureMidLabel_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::newRow("first line") << 1;
        QTest::newRow("tenth line") << 10;
        QTest::newRow("last line") << 32;
    }
    void failureMidLabel()
    {
        QFETCH(int, failAt);
        std::shared_ptr<LabelPort> real = makeSerialLabelPort();
        auto writes = std::make_shared<QList<QByteArray>>();
        setLabelPortFactory([&] { return std::make_unique<FailingPort>(real, failAt, writes); });
        const BoxLabelInput row{QStringLiteral("3"), QStringLiteral("24"), QStringLiteral("20261212001"),
                                QStringLiteral("PS")};

        QVERIFY(!printBoxLabel(PackSize::Small, row, nullptr));
        QCOMPARE(shown(), QStringList{printerBox()});
        const QList<QByteArray> label = smallLabelOfPS();
        const QList<QByteArray> before = label.mid(0, failAt - 1);
        QCOMPARE(*writes, before);
        QCOMPARE(received(before.join().size()).toHex(' '), before.join().toHex(' '));
        QCOMPARE(descriptorsOn(m_pty.device()), 0);
        QVERIFY(!vel::isHourglass());

        m_plant->sink().clear();
        setLabelPortFactory({});
        QVERIFY(printBoxLabel(PackSize::Small, row, nullptr));
        QCOMPARE(received(label.join().size()).toHex(' '), label.join().toHex(' '));
        QCOMPARE(shown(), QStringList());
        QCOMPARE(descriptorsOn(m_pty.device()), 0);
    }
};

QTEST_GUILESS_MAIN(tst_BoxLabel)
#include "tst_boxlabel.moc"
