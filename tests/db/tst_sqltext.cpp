// The statement kit: the line builder, the array protocol, and the one rule
// each from a number to text and from a label's text back to a number.

#include "db/dbhelpers.h"
#include "db/sqltext.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestSqlText : public QObject {
    Q_OBJECT

private slots:
    void linesStartWithALineFeedAndEndWithout()
    {
        // A new builder holds no text.
        vel::db::SqlText s;
        QCOMPARE(s.text(), QString());
        // add() returns the builder, so calls chain, and each added line is preceded by an LF.
        s.add(QStringLiteral("SELECT")).add(QStringLiteral("    1"));
        QCOMPARE(s.text(), QStringLiteral("\nSELECT\n    1"));
        // The brace list converts straight to a QString, joining its lines the same way as add().
        const QString listed = vel::db::SqlText{QStringLiteral("UPDATE T"), QStringLiteral("SET a = 1"), QString()};
        QCOMPARE(listed, QStringLiteral("\nUPDATE T\nSET a = 1\n")); // an empty line is still a line
    }

    void statementsQueueByTheArrayProtocol()
    {
        // The array ends with one empty element. queueStatement inserts each statement before it,
        // so {""} becomes {A, B, ""}.
        gSqlArr = QStringList{QString()};
        vel::db::queueStatement(QStringLiteral("\nA"));
        vel::db::queueStatement(QStringLiteral("\nB"));
        QCOMPARE(gSqlArr, QStringList({"\nA", "\nB", ""}));
        gSqlArr.clear(); // a caller that forgot the first element still gets a whole array
        vel::db::queueStatement(QStringLiteral("\nC"));
        QCOMPARE(gSqlArr, QStringList({"\nC", ""}));
        // Cleared so the global does not carry statements into later tests.
        gSqlArr.clear();
    }

    void numberToText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("decimal") << 12.5 << "12.5";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero prints as plain 0.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("no exponent for large") << 1e20 << "100000000000000000000";
        QTest::newRow("no exponent for small") << 0.000001 << "0.000001";
        // The shortest digits that read back as the same double, not a rounded 0.3.
        QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("seven decimals kept") << 1.2345678 << "1.2345678";
        QTest::newRow("no separators") << 1234567.25 << "1234567.25";
        // Non-finite values give an empty string, and the read-back check below skips them.
        QTest::newRow("infinity has no text") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("nan has no text") << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void numberToText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(vel::numberText(value), text);
        if (!text.isEmpty()) // every text it gives reads back as the same number
            QCOMPARE(*vel::readNumber(text), value == 0 ? 0.0 : value);
    }

    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("number");
        QTest::newRow("whole") << "100" << true << 100.0;
        QTest::newRow("decimal") << "12.5" << true << 12.5;
        // Surrounding blanks are ignored, while a blank inside the number makes the text
        // unreadable.
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        // Commas are never taken as separators in either role.
        QTest::newRow("thousands separator") << "1,200" << false << 0.0;
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("blank inside") << "1 200" << false << 0.0;
        QTest::newRow("two signs") << "--3" << false << 0.0;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
        QTest::newRow("not finite") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        // 400 nines lie beyond the largest double, so the text is refused rather than read as
        // infinity.
        QTest::newRow("beyond a double") << QString(400, QLatin1Char('9')) << false << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, number);
        const auto n = vel::readNumber(text);
        // An unreadable text gives an empty optional, and the number column is then ignored.
        QCOMPARE(n.has_value(), readable);
        if (readable)
            QCOMPARE(*n, number);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
