// The check of an entry against the column it goes to, with the column types
// read from the embedded schema: numbers as the statement writes them,
// texts as the server counts them, the first problem of a plan named.

#include "db/columnlimits.h"

#include <QTest>

using vel::db::ColumnType;
using vel::db::EntryCheck;

// Each test hands one value to EntryCheck and compares the message it builds: the field name, a
// colon, then the reason.
class tst_ColumnLimits : public QObject {
    Q_OBJECT

private slots:
    // The declared types as the schema has them.
    void typesFromTheSchema()
    {
        // The table and column are spelled in other cases here than in check_data, and both
        // resolve, so the lookup does not depend on case.
        const ColumnType mold = vel::db::columnType(QStringLiteral("q_moldtest_result"), QStringLiteral("CYLINDER1"));
        QCOMPARE(int(mold.kind), int(ColumnType::Decimal));
        // NUMERIC(18,3): 18 digits in all, 3 after the point, which leaves 15 before it.
        QCOMPARE(mold.precision, 18);
        QCOMPARE(mold.scale, 3);
        const ColumnType x1 = vel::db::columnType(QStringLiteral("Q_CHOJUNGJONGTEST_RESULT_SUB"), QStringLiteral("x1"));
        QCOMPARE(int(x1.kind), int(ColumnType::Text));
        QCOMPARE(x1.length, 50);
        QVERIFY(x1.national);
        const ColumnType workers =
            vel::db::columnType(QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("employee_Su"));
        QCOMPARE(int(workers.kind), int(ColumnType::Whole));
        // The top of the INT range, 2^31 - 1.
        QCOMPARE(workers.largest, qint64(2147483647));
        // An unknown column logs exactly this warning and comes back as Unknown.
        QTest::ignoreMessage(QtWarningMsg, "column limits: no column P_SANGSAN_MASTER.no_such in the schema");
        QCOMPARE(int(vel::db::columnType(QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("no_such")).kind),
                 int(ColumnType::Unknown));
    }

    void check_data()
    {
        // "number" converts the text to a double before the check, "entry" hands over the raw
        // text, anything else is checked as text.
        QTest::addColumn<QString>("how"); // number, entry, text
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: it fits
        const QString mold = QStringLiteral("Q_MOLDTEST_RESULT");
        const QString line = QStringLiteral("Q_CHOJUNGJONGTEST_RESULT_SUB");
        const QString record = QStringLiteral("P_SANGSAN_MASTER");
        // Every refusal starts with "HN", the field name check() passes.
        const QString large = QStringLiteral("HN: 값이 너무 큽니다.");
        // NUMERIC(18,3): fifteen digits before the point, after rounding to three decimals.
        QTest::newRow("decimal") << "number" << mold << "cylinder1"
                                 << "230.5"
                                 << "";
        // Fifteen nines fill the room before the point exactly.
        QTest::newRow("fifteen digits") << "number" << mold << "cylinder1"
                                        << "999999999999999"
                                        << "";
        // 1e15 has sixteen digits before the point, one more than NUMERIC(18,3) leaves.
        QTest::newRow("sixteen digits") << "number" << mold << "cylinder1"
                                        << "1000000000000000" << large;
        // The sign is not counted: minus sixteen digits is refused like plus.
        QTest::newRow("negative sixteen digits") << "number" << mold << "cylinder1"
                                                 << "-1000000000000000" << large;
        QTest::newRow("twenty digits") << "number" << mold << "cylinder1"
                                       << "99999999999999999999" << large;
        // 0.123456789 rounds to 0.123, which fits, so extra decimals pass.
        QTest::newRow("many decimals are rounded, not refused") << "number" << mold << "cylinder1"
                                                                << "0.123456789"
                                                                << "";
        // Typed 999999999999999.999 is the double 1e15, which the statement writes as sixteen digits.
        QTest::newRow("fifteen nines and decimals, as written") << "number" << mold << "cylinder1"
                                                                << "999999999999999.999" << large;
        // A blank entry counts as no value and passes.
        QTest::newRow("entry empty: no value") << "entry" << mold << "cylinder1"
                                               << " "
                                               << "";
        // Text that does not parse as a number gets its own message rather than the size one.
        QTest::newRow("entry no number") << "entry" << mold << "cylinder1"
                                         << "NG"
                                         << "HN: 숫자가 아닙니다.";
        // As an entry the twenty digits do parse, and are then refused for size.
        QTest::newRow("entry twenty digits") << "entry" << mold << "cylinder1"
                                             << "12345678901234567890" << large;
        // Leading zeros are accepted: 007.5 is read as 7.5.
        QTest::newRow("entry fits") << "entry" << mold << "cylinder1"
                                    << "007.5"
                                    << "";
        // INT
        QTest::newRow("int largest") << "number" << record << "employee_Su"
                                     << "2147483647"
                                     << "";
        // One past the INT maximum is refused, though a double holds it exactly.
        QTest::newRow("int beyond") << "number" << record << "employee_Su"
                                    << "2147483648" << large;
        QTest::newRow("int smallest") << "number" << record << "employee_Su"
                                      << "-2147483648"
                                      << "";
        // The INT range is lopsided: -2147483648 fits, one lower does not.
        QTest::newRow("int below") << "number" << record << "employee_Su"
                                   << "-2147483649" << large;
        // NVARCHAR(50): characters; VARCHAR(20): bytes of the Korean code page.
        QTest::newRow("fifty characters") << "text" << line << "x1" << QString(50, QLatin1Char('9')) << "";
        // Fifty-three characters exceed the fifty; the message names the declared length.
        QTest::newRow("fifty-three characters")
            << "text" << line << "x1" << QString(53, QLatin1Char('1')) << "HN: 50자를 넘을 수 없습니다.";
        // In x1 a Korean syllable counts as one character, so fifty fit.
        QTest::newRow("fifty Korean characters") << "text" << line << "x1" << QString(50, QChar(0xAC00)) << "";
        QTest::newRow("fifty-one Korean characters")
            << "text" << line << "x1" << QString(51, QChar(0xAC00)) << "HN: 50자를 넘을 수 없습니다.";
        // Fifty single-byte letters fill lot_no exactly.
        QTest::newRow("varchar of fifty ASCII") << "text" << record << "lot_no" << QString(50, QLatin1Char('L')) << "";
        // In lot_no each Korean character counts two: 26 × 2 = 52 is over the 50, while 25 × 2 =
        // 50 fits; the message still says 50자.
        QTest::newRow("varchar of Korean counts two each")
            << "text" << record << "lot_no" << QString(26, QChar(0xAC00)) << "HN: 50자를 넘을 수 없습니다.";
        QTest::newRow("varchar of Korean within") << "text" << record << "lot_no" << QString(25, QChar(0xAC00)) << "";
    }
    void check()
    {
        QFETCH(QString, how);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // The field name each expected message begins with.
        const QString field = QStringLiteral("HN");
        EntryCheck c;
        if (how == QLatin1String("number"))
            c.number(field, value.toDouble(), table, column);
        else if (how == QLatin1String("entry"))
            c.numberEntry(field, value, table, column);
        else
            c.text(field, value, table, column);
        QCOMPARE(c.message(), message);
        // ok() must agree with the message: true exactly when the message is empty.
        QCOMPARE(c.ok(), message.isEmpty());
    }

    // A plan's checks in screen order: the first value that does not fit is named.
    void firstProblemNamed()
    {
        EntryCheck c;
        // The calls chain on one check; the 201-character remark is the first to fail, so the
        // later 1e12 worker count and refuseTooLarge leave its message in place.
        c.number(QStringLiteral("양품 수량"), 5, QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("Qty"))
            .text(QStringLiteral("외관 비고"), QString(201, QLatin1Char('x')), QStringLiteral("P_BADQTY"),
                  QStringLiteral("Bigo"))
            .number(QStringLiteral("작업 인원"), 1e12, QStringLiteral("P_SANGSAN_MASTER"),
                    QStringLiteral("employee_Su"))
            .refuseTooLarge(QStringLiteral("소포장"));
        // The limit named is 200, so 201 characters are one over.
        QCOMPARE(c.message(), QStringLiteral("외관 비고: 200자를 넘을 수 없습니다."));
        QVERIFY(!c.ok());
        EntryCheck own;
        // refuseTooLarge takes only a field name and sets the too-large message for it.
        own.refuseTooLarge(QStringLiteral("작업 인원"));
        QCOMPARE(own.message(), QStringLiteral("작업 인원: 값이 너무 큽니다."));
    }
};

QTEST_GUILESS_MAIN(tst_ColumnLimits)
#include "tst_columnlimits.moc"
