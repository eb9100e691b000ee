// Judging on the self-inspection screen, driven offscreen on a fresh plant:
// one table of limits and entries (keypad touches on x1..x3, the grid's own
// edits of hidden columns), stored results loaded first, and what the
// screen then shows: the first item's "판정" and which of its cells are red,
// the verdict option and the input-complete option.

#include "inspectionplant.h"
#include "plantrows.h"
#include "screencase.h"

#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"

#include <QRadioButton>
#include <QTest>

using namespace inspectionplant;
using vel::test::ModalDriver;

namespace {

// Passed to ScreenCase as the screen's time: the same day as the job's date and one day after the
// date the stored header and line rows carry.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 30, 0));

// Product PA with standard QS-PA: item QS-PA-01 (전장 길이, its limits set
// by each case) and item QS-PA-02 (외관 상태, no limits); work order W1.
QStringList plantRows()
{
    QStringList s = vel::test::plant::masterRows({"PA"}, {}, {"E01"});
    // Both items start with no limits; each case writes those of QS-PA-01 in judging(). Sortby 1
    // and 2 give the order the cases assume: row 1 is QS-PA-01 and row 2 is QS-PA-02. The items
    // name list codes L02 and L01, which testLists() supplies.
    s << testLists() << standard("QS-PA", "PA") << item("QS-PA", {"QS-PA-01", "L02", "412.0 ± 0.5", "", "", "mm", 3, 1})
      << item("QS-PA", {"QS-PA-02", "L01", "미성형 없을 것", "", "", "", 3, 2}) << workOrder("W1", "PA", "E01");
    return s;
}

} // namespace

// One screen test, run once per data row of judging(), each row on a freshly seeded plant.
class tst_InspectionJudge : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // Every case sees the same time, so dates written by the screen do not depend on when the test
    // runs.
    tst_InspectionJudge() : ScreenCase(kNow) {}

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    // Each data row gets its own plant from plantRows(). A failed seed fails that row before the
    // screen opens.
    void init() { QVERIFY(startTest(plantRows())); }
    void cleanup() { endTest(); }

    // In the red column each character stands for one cell. For example, "R--R" means x1 and 판정
    // are red while x2 and x3 are not.
    void judging_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        // Stored first item "x1|x2|x3|판정|입력완료" under a stored header; empty: none.
        QTest::addColumn<QString>("stored");
        // On the first item ("2." before it: the second): "x1=value" touches
        // the cell and answers the keypad (an empty value cancels it),
        // "column:value" types the value into the cell.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("judgement"); // the first item's "판정"
        QTest::addColumn<QString>("red");       // x1, x2, x3, 판정 of the first item: R red, - not
        QTest::addColumn<QString>("verdict");   // the option selected
        QTest::addColumn<bool>("complete");

        const QString pass = QStringLiteral("합격");
        const QString fail = QStringLiteral("불합격");
        // Both limits.
        QTest::newRow("both: upper limit passes") << "10"
                                                  << "20"
                                                  << "" << QStringList{"x1=20"} << pass << "----" << pass << false;
        QTest::newRow("both: lower limit passes") << "10"
                                                  << "20"
                                                  << "" << QStringList{"x1=10"} << pass << "----" << pass << false;
        // Limits 10 and 20 with x1=20.01: only x1 is beyond max, so x1 and 판정 turn red and the
        // verdict fails. The keypad takes 20.01 on its digit and point keys.
        QTest::newRow("both: above fails") << "10"
                                           << "20"
                                           << "" << QStringList{"x1=20.01"} << fail << "R--R" << fail << false;
        QTest::newRow("both: below fails") << "10"
                                           << "20"
                                           << "" << QStringList{"x1=9.99"} << fail << "R--R" << fail << false;
        // The failed x1 keeps the item failed even though x2=15 lies within the limits. Only x1 is
        // red.
        QTest::newRow("both: failed then passed stays failed")
            << "10"
            << "20"
            << "" << QStringList{"x1=25", "x2=15"} << fail << "R--R" << fail << false;
        // "-5" does not start with a digit, so answerKeypad sets it straight into the keypad's
        // display rather than pressing keys.
        QTest::newRow("both: signed number") << "-10"
                                             << "0"
                                             << "" << QStringList{"x1=-5"} << pass << "----" << pass << false;
        // One limit.
        QTest::newRow("max only: equal passes") << ""
                                                << "20"
                                                << "" << QStringList{"x1=20"} << pass << "----" << pass << false;
        QTest::newRow("min only: equal passes") << "10"
                                                << ""
                                                << "" << QStringList{"x1=10"} << pass << "----" << pass << false;
        QTest::newRow("min only: below fails") << "10"
                                               << ""
                                               << "" << QStringList{"x1=9.5"} << fail << "R--R" << fail << false;
        QTest::newRow("max only: failed then passed stays failed")
            << ""
            << "20"
            << "" << QStringList{"x1=25", "x2=15"} << fail << "R--R" << fail << false;
        // The order is reversed here, so the failing cell is x2 and its mark moves to the second
        // place.
        QTest::newRow("max only: passed then failed")
            << ""
            << "20"
            << "" << QStringList{"x1=15", "x2=25"} << fail << "-R-R" << fail << false;
        // "약 10" is not a number, so only the upper limit of 20 applies and 3 passes.
        QTest::newRow("limit text not a number: ignored")
            << "약 10"
            << "20"
            << "" << QStringList{"x1=3"} << pass << "----" << pass << false;
        // No limits: results, and numbers where none is expected.
        QTest::newRow("none: a number fails") << ""
                                              << ""
                                              << "" << QStringList{"x1=5"} << fail << "R--R" << fail << false;
        QTest::newRow("none: OK passes") << ""
                                         << ""
                                         << "" << QStringList{"x1=OK"} << pass << "----" << pass << false;
        // "ok" is not "OK", so it is typed into the display rather than pressed on the OK key, and
        // it still passes.
        QTest::newRow("none: ok in lower case passes") << ""
                                                       << ""
                                                       << "" << QStringList{"x1=ok"} << pass << "----" << pass << false;
        QTest::newRow("none: 양호 passes") << ""
                                           << ""
                                           << "" << QStringList{"x1=양호"} << pass << "----" << pass << false;
        QTest::newRow("none: NG fails") << ""
                                        << ""
                                        << "" << QStringList{"x1=OK", "x2=NG"} << fail << "-R-R" << fail << false;
        QTest::newRow("none: 불량 fails") << ""
                                          << ""
                                          << "" << QStringList{"x3=불량"} << fail << "--RR" << fail << false;
        QTest::newRow("none: X fails") << ""
                                       << ""
                                       << "" << QStringList{"x1=X"} << fail << "R--R" << fail << false;
        // "1.2.3" matches the digit-and-point pattern, so it goes in on the keys. It still reads
        // as text, not a number.
        QTest::newRow("1.2.3 is a text and fails") << "1"
                                                   << "2"
                                                   << "" << QStringList{"x1=1.2.3"} << fail << "R--R" << fail << false;
        // "." does not start with a digit, so it goes into the display as text.
        QTest::newRow("a lone point is a text and fails")
            << "0"
            << "20"
            << "" << QStringList{"x1=."} << fail << "R--R" << fail << false;
        // Input complete: every item with all three measurements.
        QTest::newRow("first item complete, second empty")
            << "10"
            << "20"
            << "" << QStringList{"x1=11", "x2=12", "x3=13"} << pass << "----" << pass << false;
        // x3=21 exceeds 20, so the first item fails with x3 and 판정 red. Both items have three
        // entries each, so input complete is ticked.
        QTest::newRow("every item complete")
            << "10"
            << "20"
            << "" << QStringList{"x1=11", "x2=12", "x3=21", "2.x1=OK", "2.x2=OK", "2.x3=OK"} << fail << "--RR" << fail
            << true;
        // The NG on row 2 fails the verdict while the first item's 판정 stays empty.
        QTest::newRow("other item judged, this one not") << "10"
                                                         << "20"
                                                         << "" << QStringList{"2.x1=NG"} << ""
                                                         << "----" << fail << false;
        // An empty value presses the cancel key and never the confirm key. With no entries the
        // verdict shows pass.
        QTest::newRow("cancelled keypad changes nothing") << "10"
                                                          << "20"
                                                          << "" << QStringList{"x1="} << ""
                                                          << "----" << pass << false;
        // Stored results: shown as stored, judged again only by a change.
        QTest::newRow("stored fail: red, fail selected")
            << "10"
            << "20"
            << "25|15||불합격|0" << QStringList{} << fail << "---R" << fail << false;
        QTest::newRow("stored pass: pass selected, complete ticked")
            << "10"
            << "20"
            << "25|15|15|합격|1" << QStringList{} << pass << "----" << pass << true;
        // Only x4 is typed, through the grid's own edit. That edit makes the screen judge again
        // from x1..x3, and x1=25 now fails and turns red.
        QTest::newRow("x4 changed: judged again from x1..x3")
            << "10"
            << "20"
            << "25|15|15|합격|1" << QStringList{"x4:1"} << fail << "R--R" << fail << true;
        // An edit of 검사확인 keeps everything as stored.
        QTest::newRow("검사확인 changed: nothing judged")
            << "10"
            << "20"
            << "25|15|15|합격|1" << QStringList{"검사확인:OK"} << pass << "----" << pass << true;
        // Emptying x3 does not untick input complete.
        QTest::newRow("emptied cell leaves input complete")
            << "10"
            << "20"
            << "15|15|15|합격|1" << QStringList{"x3:"} << pass << "----" << pass << true;
    }
    void judging()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, judgement);
        QFETCH(QString, red);
        QFETCH(QString, verdict);
        QFETCH(bool, complete);

        // Both limits are written quoted, so an empty limit is stored as an empty string rather
        // than NULL.
        vel::test::execSql(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_STD_SUB SET spec_min = %1, spec_max = %2 "
                                          "WHERE process_test_num_sub = 'QS-PA-01'")
                               .arg(q(min), q(max)));
        // Stored fields: the first three fill x1..x3, the fourth is the line's judgement and the
        // fifth is the header's check. The header's result stays at its default "1".
        if (!stored.isEmpty()) {
            const QStringList f = stored.split(QLatin1Char('|'));
            Header h;
            h.seq = QStringLiteral("W1");
            h.product = QStringLiteral("PA");
            h.standard = QStringLiteral("QS-PA");
            h.number = QStringLiteral("20261211001");
            h.tester = QStringLiteral("E01");
            h.check = f.at(4);
            vel::test::execSql(header(h));
            // The header and the line share seq W1 and number 20261211001. line() pads the three x
            // values to nine columns.
            vel::test::execSql(line({"W1", "PA", "QS-PA", "20261211001", "QS-PA-01", f.mid(0, 3), f.at(3)}));
        }

        frm_S_jajutest s;
        // The job is for work order W1 of PA, with the default juya 주간.
        s.lsOpen(job("W1", "PA"));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // There is one grid row per item of standard QS-PA.
        QCOMPARE(s.ss->maxRows(), 2);
        // A trace of "2.x1=OK": the row is 2, the entry is "x1=OK", the separator is '=', the
        // column is x1 and the value is OK. "x3:" yields column x3 with an empty value that is
        // typed in.
        for (const QString &e : entries) {
            const int row = e.startsWith(QLatin1String("2.")) ? 2 : 1;
            const QString entry = e.mid(row == 2 ? 2 : 0);
            const QChar how = entry.at(entry.indexOf(QRegularExpression(QStringLiteral("[=:]"))));
            const QString column = entry.section(how, 0, 0);
            const QString value = entry.section(how, 1);
            if (how == QLatin1Char('=')) {
                // keyIn queues the keypad answer before the touch, so the answer is ready when the
                // touch opens the keypad.
                keyIn(&s, row, column, value);
                QVERIFY(ModalDriver::finish());
            } else {
                QVERIFY(typeIn(&s, row, column, value));
            }
        }

        QCOMPARE(cellOf(&s, 1, QStringLiteral("판정")), judgement);
        QString shownRed;
        // The marks are built in the same order as the red column: x1, x2, x3, 판정.
        for (const char *id : {"x1", "x2", "x3", "판정"})
            shownRed += isRed(&s, 1, QString::fromUtf8(id)) ? QLatin1Char('R') : QLatin1Char('-');
        QCOMPARE(shownRed, red);
        // Exactly one of the two verdict options must be selected.
        QVERIFY(s.optPass->isChecked() != s.optNotpass->isChecked());
        QCOMPARE(s.optPass->isChecked() ? QStringLiteral("합격") : QStringLiteral("불합격"), verdict);
        // optCheck is the input-complete option.
        QCOMPARE(s.optCheck->isChecked(), complete);
    }
};

QTEST_MAIN(tst_InspectionJudge)
#include "tst_inspectionjudge.moc"
