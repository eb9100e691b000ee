// The self-inspection screen (frm_S_jajutest) opened as a run screen opens
// it and driven offscreen on fresh embedded plants: what it loads for a
// work order and shift, the records a save inserts and updates (items the
// standard gained since under the stored inspection number), the saves it
// refuses (a stored header under another standard, a quantity that is no
// number, an inspection without a measurement, an entry too long for its
// column), a quote in a product code, the inspector picker and its empty
// list, the work order's employee as the inspector saved, the hidden delete,
// and the demo plant's road: a stored pass kept, a one-sided limit failed.

#include "dbrows.h"
#include "inspectionplant.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantrows.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"

#include "common/clock.h"
#include "db/demodata.h"
#include "db/errorlog.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_004.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jaju_employee.h"
#include "quality/frm_s_jajutest.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "ui/imageviewer.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace inspectionplant;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryCells;
using vel::test::queryLines;
using vel::test::queryValue;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 30, 0));
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kFailed = QStringLiteral("저장 실패");
const QString kQuoted = QStringLiteral("P'A");

// Products PA (standard QS-PA: 외관 상태 without limits, 전장 길이 411.5 to
// 412.5, 중량 385 at most), PB (no standard) and P'A (standard QS-Q, one
// item). Work orders, all of the day shift:
//   W1  PA, employee E01, nothing stored
//   W2  PA, employee E02, stored 20261211005 under QS-PA by E03: a pass of
//       quantity 5 with the lines of the first two items only
//   W3  PA, stored 20261211006 under another standard QS-OLD
//   W4  P'A, nothing stored
//   W5  PB, no standard
//   W9  PB, today's inspection 20261212007
QStringList plantRows()
{
    QStringList s = vel::test::plant::masterRows({"PA", "PB"}, {}, {"E01", "E02", "E03"});
    s << testLists() << standard("QS-PA", "PA")
      << item("QS-PA", {"QS-PA-01", "L01", "미성형 없을 것", "", "", "", 3, 1})
      << item("QS-PA", {"QS-PA-02", "L02", "412.0 ± 0.5", "411.5", "412.5", "mm", 5, 2})
      << item("QS-PA", {"QS-PA-03", "L03", "385 이하", "", "385", "g", 4, 3});
    s << QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code) "
                        "VALUES ('P''A', '커버', 'CV-1', '완제품', 'K1', 'EA')")
      << standard("QS-Q", kQuoted) << item("QS-Q", {"QS-Q-01", "L01", "", "", "", "", 2, 1});
    s << workOrder("W1", "PA", "E01") << workOrder("W2", "PA", "E02") << workOrder("W3", "PA", "E01")
      << workOrder("W4", kQuoted, "E01") << workOrder("W5", "PB", "E01") << workOrder("W9", "PB", "E01");

    Header w2;
    w2.seq = QStringLiteral("W2");
    w2.product = QStringLiteral("PA");
    w2.standard = QStringLiteral("QS-PA");
    w2.number = QStringLiteral("20261211005");
    w2.tester = QStringLiteral("E03");
    s << header(w2)
      << line({"W2", "PA", "QS-PA", "20261211005", "QS-PA-01", {"OK", "OK", "OK"}, QStringLiteral("합격")})
      << line({"W2", "PA", "QS-PA", "20261211005", "QS-PA-02", {"412.1", "411.9", "412.0"}, QStringLiteral("합격")});
    Header w3 = w2;
    w3.seq = QStringLiteral("W3");
    w3.standard = QStringLiteral("QS-OLD");
    w3.number = QStringLiteral("20261211006");
    s << header(w3)
      << line({"W3", "PA", "QS-OLD", "20261211006", "QS-PA-01", {"OK", "OK", "OK"}, QStringLiteral("합격")});
    Header w9 = w2;
    w9.seq = QStringLiteral("W9");
    w9.product = QStringLiteral("PB");
    w9.standard = QString();
    w9.number = QStringLiteral("20261212007");
    w9.date = QStringLiteral("2026-12-12");
    s << header(w9);
    return s;
}

// A statement's lines as sent: a line feed before each.
QString lines(const QStringList &l) { return QLatin1Char('\n') + l.join(QLatin1Char('\n')); }

QString headerOf(const QString &seq)
{
    return queryLines(QStringLiteral("SELECT prod_no, seq, product_code, process_test_num, process_test_check, "
                                     "process_test_result, process_test_select, process_test_su, process_tester_id, "
                                     "lot_no, process_test_date, process_pass_su, process_bad_su, process_num, "
                                     "process_juya, bigo, last_date, last_time, user_id FROM "
                                     "Q_CHOJUNGJONGTEST_RESULT WHERE seq = ")
                      + q(seq))
        .join(QLatin1Char('\n'));
}

QStringList linesOf(const QString &seq)
{
    return queryLines(QStringLiteral("SELECT process_test_num_sub, seq, process_test_num, process_test_date, "
                                     "product_code, process_num, x1, x2, x3, x4, x9, process_check, "
                                     "process_test_result_sub, process_juya, contents_sub, last_date, last_time, "
                                     "time, user_id FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = ")
                      + q(seq) + QStringLiteral(" ORDER BY process_test_num_sub"));
}

// Both result tables whole, to show that nothing changed.
QString results()
{
    return queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT ORDER BY seq, process_num")) + "#"
        + queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB ORDER BY seq, process_test_num_sub"));
}

QByteArray monthLog()
{
    QFile f(vel::db::errorLogPath(vel::now()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int rowOf(frm_S_jajutest *s, const QString &itemLine)
{
    return vel::test::rowWith(s->ss, QStringLiteral("세부출하검사번호"), itemLine);
}

// Touches the cell of `id` on the row of `itemLine` and answers the keypad.
void enter(frm_S_jajutest *s, const QString &itemLine, const QString &id, const QString &value)
{
    const int row = rowOf(s, itemLine);
    QVERIFY2(row > 0, qPrintable(itemLine));
    keyIn(s, row, id, value);
}

// Presses "등록" and gives the notice it shows.
QString saveNotice(frm_S_jajutest *s)
{
    QString text = QStringLiteral("<no notice>");
    ModalDriver::onNext<frm_MSG_001>([&text](frm_MSG_001 *d) {
        text = d->Lb_msg->text();
        press(d, QStringLiteral("Command14"));
    });
    press(s, QStringLiteral("btn_Savejaju"));
    return text;
}

// Picks `employeeNo` on the inspector picker.
void pickInspector(frm_S_jajutest *s, const QString &employeeNo)
{
    ModalDriver::onNext<frm_S_jaju_employee>([employeeNo](frm_S_jaju_employee *d) {
        QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("사번"), employeeNo, QStringLiteral("작업자명")));
        press(d, QStringLiteral("cmdSave"));
    });
    vel::test::clickLabel(s->lbl_employee);
}

// The x1, x2, x3 and "판정" of the row of `itemLine`, joined with '|'.
QString rowShown(frm_S_jajutest *s, const QString &itemLine)
{
    const int row = rowOf(s, itemLine);
    QStringList out;
    for (const char *id : {"x1", "x2", "x3", "판정"})
        out << cellOf(s, row, QString::fromUtf8(id));
    return out.join(QLatin1Char('|'));
}

QString verdictOf(frm_S_jajutest *s)
{
    if (s->optPass->isChecked() == s->optNotpass->isChecked())
        return QStringLiteral("<both or neither>");
    return s->optPass->isChecked() ? QStringLiteral("합격") : QStringLiteral("불합격");
}

} // namespace

class tst_SelfInspection : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_SelfInspection() : ScreenCase(kNow) {}

private:
    // Opens the screen for `j` through open() and runs `action` on it; what
    // open() returned. The action must close the screen (a save or "취소").
    bool drive(const vel::quality::QualityJob &j, std::function<void(frm_S_jajutest *)> action)
    {
        ModalDriver::onNext<frm_S_jajutest>(action);
        const bool saved = frm_S_jajutest::open(j, nullptr);
        [] { QVERIFY(ModalDriver::finish()); }();
        return saved;
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init()
    {
        QVERIFY(startTest(plantRows()));
        gUserID = QStringLiteral("U07");
        ModalDriver::watch();
    }
    void cleanup() { endTest(); }

    // A stored inspection as loaded: the header labels, the list statement
    // as sent, the items in order with their stored results, the inspector,
    // the options; the grid's columns and its two header rows.
    void loadsTheStoredInspection()
    {
        QVERIFY(!drive(job("W2", "PA"), [](frm_S_jajutest *s) {
            QCOMPARE(gSql,
                     lines({
                         "Select ",
                         "    Q_SSS.process_test_num_sub As [세부출하검사번호],",
                         "    B_TLT.testlist_type_name As [유형명],",
                         "    B_TL.testlist_code As [검사항목코드],",
                         "    B_TL.testlist_name As [항목명],",
                         "    Q_SSS.spec_std As [기준],",
                         "    Q_SSS.spec_min As [MIN],",
                         "    Q_SSS.spec_max As [MAX],",
                         "    Q_SSS.spec_unit As [단위],",
                         "    Q_SSS.process_test_gu As [검사구],",
                         "    Q_SSS.process_siryo_su As [시료수],",
                         "    ISNULL(Q_SRS.x1,'') As [x1],",
                         "    ISNULL(Q_SRS.x2,'') As [x2],",
                         "    ISNULL(Q_SRS.x3,'') As [x3],",
                         "    ISNULL(Q_SRS.x4,'') As [x4],",
                         "    ISNULL(Q_SRS.x5,'') As [x5],",
                         "    ISNULL(Q_SRS.x6,'') As [x6],",
                         "    ISNULL(Q_SRS.x7,'') As [x7],",
                         "    ISNULL(Q_SRS.x8,'') As [x8],",
                         "    ISNULL(Q_SRS.x9,'') As [x9],",
                         "    ISNULL(Q_SRS.process_check,'') As [검사확인],",
                         "    ISNULL(Q_SRS.process_test_result_sub,'') As [판정],",
                         "    ISNULL(Q_SRS.contents_sub,'') As [비고],",
                         "    ISNULL(Q_SR.process_tester_id,'') As [검사자사번],",
                         "    CONVERT(varchar,ISNULL(process_test_check,'0')) As [등록완료유무],",
                         "    ISNULL(B_EM.employee_name,B_EM2.employee_name) As [검사자]",
                         "From B_PRODUCT_MASTER B_PM",
                         "join B_CAR B_C On B_PM.car_code = B_C.car_code",
                         "JOIN Q_CHOJUNGJONGTEST_STD Q_SS On B_PM.product_code = Q_SS.product_code",
                         "JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num ",
                         "LEFT JOIN Q_CHOJUNGJONGTEST_RESULT Q_SR On b_pm.product_code = Q_SR.product_code --AND "
                         "Q_SR.process_test_date = '2026-12-12'",
                         "AND Q_SR.process_juya = '1' AND Q_SR.seq = 'W2'",
                         "JOIN B_JAKUPJISI_MASTER B_JM On B_JM.product_code = B_PM.product_code",
                         "AND B_JM.seq = 'W2'",
                         "LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SSS.process_test_num_sub = "
                         "Q_SRS.process_test_num_sub",
                         "and Q_SR.process_num = Q_SRS.process_num AND q_srs.seq = 'W2'",
                         "JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code",
                         "JOIN B_TESTLIST_TYPE B_TLT On B_TL.testlist_type_code = B_TLT.testlist_type_code",
                         "LEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = Q_SR.process_tester_id",
                         "LEFT JOIN B_EMPLOYEE B_EM2 ON B_EM2.employee_no = B_JM.employee_no",
                         "where 1=1",
                         "AND Q_SS.product_code = 'PA'",
                         "and q_ss.reg_yn = '1'",
                         "Order By Q_SSS.sortby",
                     }));
            QCOMPARE(s->lbl_seq->text(), QStringLiteral("W2"));
            QCOMPARE(s->lblproduct_code->text(), QStringLiteral("PA"));
            QCOMPARE(s->lblpumbun->text(), QStringLiteral("86513-HV000"));
            QCOMPARE(s->lbltest_num->text(), QStringLiteral("QS-PA"));
            QCOMPARE(s->lbl_jaju_num->text(), QStringLiteral("20261211005"));
            QCOMPARE(s->lblipha_su->text(), QStringLiteral("5"));
            QCOMPARE(s->lbljuya->text(), QStringLiteral("주간"));
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("박지훈"));
            QCOMPARE(s->lblemployee_no->text(), QStringLiteral("E03"));
            for (QDateEdit *d : {s->dtpSt_date, s->dtptest_date}) {
                QCOMPARE(d->date(), kNow.date());
                QVERIFY(!d->isEnabled());
            }
            QCOMPARE(column(s->ss, QStringLiteral("세부출하검사번호")),
                     (QStringList{"QS-PA-01", "QS-PA-02", "QS-PA-03"}));
            QCOMPARE(column(s->ss, QStringLiteral("항목명")), (QStringList{"외관 상태", "전장 길이", "중량"}));
            QCOMPARE(rowShown(s, "QS-PA-02"), QStringLiteral("412.1|411.9|412.0|합격"));
            QCOMPARE(rowShown(s, "QS-PA-03"), QStringLiteral("|||"));
            QVERIFY(s->optCheck->isChecked());
            QCOMPARE(verdictOf(s), QStringLiteral("합격"));

            // Shown columns, what may be edited, and the two header rows.
            vel::grid::SpreadModel *m = s->ss->spreadModel();
            QCOMPARE(s->ss->maxCols(), 25);
            QCOMPARE(m->colHeaderRows(), 2);
            QStringList shown, editable, top, second;
            for (int c = 1; c <= 25; ++c) {
                if (!s->ss->colHidden(c)) {
                    shown << s->ss->colId(c);
                    top << m->headerText(c, 0);
                    second << m->headerText(c, 1);
                }
                if (!s->ss->isLocked(c, 1))
                    editable << s->ss->colId(c);
            }
            QCOMPARE(
                shown,
                (QStringList{"유형명", "항목명", "기준", "MIN", "MAX", "단위", "시료수", "x1", "x2", "x3", "판정"}));
            QCOMPARE(editable,
                     (QStringList{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "검사확인", "비고",
                                  "검사자사번", "등록완료유무", "검사자"}));
            QCOMPARE(top.at(0), QStringLiteral("검사항목"));
            QCOMPARE(top.at(2), QStringLiteral("SPEC"));
            QCOMPARE(top.mid(6), (QStringList{"시료수", "초물", "중물", "종물", "판정"}));
            QCOMPARE(second.mid(0, 6), (QStringList{"유형명", "항목명", "기준", "MIN", "MAX", "단위"}));
            QVERIFY(!s->btn_deletejaju->button(0)->isVisible());
            press(s, QStringLiteral("btnExit"));
        }));
    }

    // Saving a loaded inspection untouched keeps its verdict and counts
    // (the verdict option follows the stored judgements).
    void loadThenSaveKeepsTheVerdict_data()
    {
        QTest::addColumn<QString>("stored"); // "result|second item's 판정"
        QTest::addColumn<QString>("counts"); // "result|pass|bad" after the save
        QTest::newRow("pass") << "1|합격"
                              << "1|5|0";
        QTest::newRow("fail") << "0|불합격"
                              << "0|0|5";
    }
    void loadThenSaveKeepsTheVerdict()
    {
        QFETCH(QString, stored);
        QFETCH(QString, counts);
        const QString result = stored.section(QLatin1Char('|'), 0, 0);
        vel::test::execSql(
            QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT SET process_test_result = %1, "
                           "process_pass_su = %2, process_bad_su = %3 WHERE seq = 'W2'")
                .arg(q(result), counts.section(QLatin1Char('|'), 1, 1), counts.section(QLatin1Char('|'), 2, 2)));
        vel::test::execSql(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB SET process_test_result_sub = %1 "
                                          "WHERE seq = 'W2' AND process_test_num_sub = 'QS-PA-02'")
                               .arg(q(stored.section(QLatin1Char('|'), 1))));
        QString notice;
        QVERIFY(drive(job("W2", "PA"), [&](frm_S_jajutest *s) { notice = saveNotice(s); }));
        QCOMPARE(notice, kSaved);
        QCOMPARE(queryLines("SELECT process_test_result, process_pass_su, process_bad_su, process_tester_id FROM "
                            "Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'W2'"),
                 QStringList{counts + QStringLiteral("|E03")});
        QCOMPARE(queryValue("SELECT process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = 'W2' AND "
                            "process_test_num_sub = 'QS-PA-02'"),
                 stored.section(QLatin1Char('|'), 1));
    }

    // A first save: the header and one line per item in one batch, under the
    // date's next inspection number; the screen closes.
    void firstSaveInserts_data()
    {
        QTest::addColumn<QString>("juya");
        QTest::addColumn<bool>("othersToday"); // W9's inspection of today stays
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shift");
        QTest::newRow("after the date's 007") << "주간" << true << "20261212008"
                                              << "1";
        QTest::newRow("first of the date") << "주간" << false << "20261212001"
                                           << "1";
        QTest::newRow("night shift") << "야간" << true << "20261212008"
                                     << "0";
    }
    void firstSaveInserts()
    {
        QFETCH(QString, juya);
        QFETCH(bool, othersToday);
        QFETCH(QString, number);
        QFETCH(QString, shift);
        if (!othersToday)
            vel::test::execSql(QStringLiteral("DELETE FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'W9'"));
        QString notice;
        QStringList shownBefore;
        QVERIFY(drive(job("W1", "PA", juya), [&](frm_S_jajutest *s) {
            QCOMPARE(s->lbl_jaju_num->text(), QString());
            QCOMPARE(s->lblipha_su->text(), QStringLiteral("5")); // the largest sample count
            for (const char *x : {"x1", "x2", "x3"})
                enter(s, "QS-PA-01", x, "OK");
            enter(s, "QS-PA-02", "x1", "412.0");
            enter(s, "QS-PA-02", "x2", "412.6");
            enter(s, "QS-PA-02", "x3", "412.1");
            enter(s, "QS-PA-03", "x1", "380");
            enter(s, "QS-PA-03", "x2", "381");
            QVERIFY(!s->optCheck->isChecked());
            enter(s, "QS-PA-03", "x3", "382");
            QVERIFY(s->optCheck->isChecked());
            pickInspector(s, "E02");
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("이서연"));
            notice = saveNotice(s);
        }));
        QCOMPARE(notice, kSaved);
        const QString h =
            QStringLiteral("|W1|PA|QS-PA|1|0|0|5|E02||2026-12-12|0|5|%1|%2||2026-12-12|093000|U07").arg(number, shift);
        QCOMPARE(headerOf("W1"), h);
        const QString l = QStringLiteral("W1|QS-PA|2026-12-12|PA|%1|%2||||%3|%4||2026-12-12|093000||U07");
        QCOMPARE(linesOf("W1"),
                 (QStringList{
                     "QS-PA-01|" + l.arg(number, "OK|OK|OK", "합격", shift),
                     "QS-PA-02|" + l.arg(number, "412.0|412.6|412.1", "불합격", shift),
                     "QS-PA-03|" + l.arg(number, "380|381|382", "합격", shift),
                 }));
        // Reopened, the screen shows what was saved.
        QVERIFY(!drive(job("W1", "PA", juya), [&](frm_S_jajutest *s) {
            QCOMPARE(s->lbl_jaju_num->text(), number);
            QCOMPARE(rowShown(s, "QS-PA-02"), QStringLiteral("412.0|412.6|412.1|불합격"));
            QVERIFY(isRed(s, rowOf(s, "QS-PA-02"), QStringLiteral("판정")));
            QCOMPARE(verdictOf(s), QStringLiteral("불합격"));
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("이서연"));
            press(s, QStringLiteral("btnExit"));
        }));
    }

    // A save of a stored inspection updates the header and its lines, and
    // writes the item the standard gained since under the stored inspection
    // number, where the list finds it; the next save only updates.
    void saveUpdatesAndAddsNewItems()
    {
        QVERIFY(drive(job("W2", "PA"), [](frm_S_jajutest *s) {
            enter(s, "QS-PA-02", "x2", "413");
            enter(s, "QS-PA-03", "x1", "390");
            QCOMPARE(saveNotice(s), kSaved);
        }));
        QCOMPARE(headerOf("W2"),
                 QStringLiteral("|W2|PA|QS-PA|1|0|0|5|E03||2026-12-11|0|5|20261211005|1||2026-12-12|093000|U07"));
        QCOMPARE(linesOf("W2"),
                 (QStringList{
                     "QS-PA-01|W2|QS-PA|2026-12-11|PA|20261211005|OK|OK|OK||||합격|1||2026-12-12|093000||U07",
                     "QS-PA-02|W2|QS-PA|2026-12-11|PA|20261211005|412.1|413|412.0||||불합격|1||2026-12-12|093000||U07",
                     "QS-PA-03|W2|QS-PA|2026-12-12|PA|20261211005|390||||||불합격|1||2026-12-12|093000||U07",
                 }));

        m_clock.set(kNow.addSecs(60));
        QStringList sent;
        QVERIFY(drive(job("W2", "PA"), [&](frm_S_jajutest *s) {
            QCOMPARE(rowShown(s, "QS-PA-03"), QStringLiteral("390|||불합격"));
            enter(s, "QS-PA-03", "x2", "380");
            QCOMPARE(saveNotice(s), kSaved);
            sent = gSqlArr;
        }));
        QCOMPARE(sent.size(), 4);
        for (const QString &statement : sent)
            QVERIFY2(statement.startsWith(QStringLiteral("\nUPDATE ")), qPrintable(statement));
        QCOMPARE(queryValue("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = 'W2'"), QStringLiteral("3"));
        QCOMPARE(queryLines("SELECT x1, x2, last_time FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = 'W2' AND "
                            "process_test_num_sub = 'QS-PA-03'"),
                 QStringList{"390|380|093100"});
    }

    // A stored header under another standard: the save is refused whole
    // ("저장 실패", nothing written, the error log names both standards) and
    // the screen stays for closing.
    void headerUnderAnotherStandardRefused()
    {
        const QString before = results();
        QString notice;
        bool openAfter = false;
        QVERIFY(!drive(job("W3", "PA"), [&](frm_S_jajutest *s) {
            QCOMPARE(s->lbltest_num->text(), QStringLiteral("QS-PA"));
            enter(s, "QS-PA-01", "x1", "NG");
            notice = saveNotice(s);
            openAfter = s->isVisible();
            press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(notice, kFailed);
        QVERIFY(openAfter);
        QCOMPARE(results(), before);
        const QByteArray log = monthLog();
        QVERIFY2(log.contains("\"QS-OLD\"") && log.contains("\"QS-PA\""), log.constData());
    }

    // A quantity that is no number: refused before anything is written.
    void badQuantityRefused()
    {
        const QString before = results();
        QString notice;
        QVERIFY(!drive(job("W1", "PA"), [&](frm_S_jajutest *s) {
            enter(s, "QS-PA-01", "x1", "OK");
            s->lblipha_su->setText(QStringLiteral("5개"));
            notice = saveNotice(s);
            press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(notice, kFailed);
        QCOMPARE(results(), before);
        QVERIFY2(monthLog().contains("\"5개\""), monthLog().constData());
    }

    // An inspection without a single measurement would be saved as passed,
    // the whole sample with it: refused with its notice, nothing written,
    // the screen stays for the measurements.
    void emptyInspectionRefused()
    {
        const QString before = results();
        QString notice;
        bool openAfter = false;
        QVERIFY(!drive(job("W1", "PA"), [&](frm_S_jajutest *s) {
            QCOMPARE(verdictOf(s), QStringLiteral("합격"));
            typeIn(s, rowOf(s, "QS-PA-01"), QStringLiteral("비고"), QStringLiteral("측정 전"));
            notice = saveNotice(s);
            openAfter = s->isVisible();
            press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(notice, QStringLiteral("측정값을 하나 이상 입력한 후 등록하십시오."));
        QVERIFY(openAfter);
        QCOMPARE(results(), before);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // An entry longer than its column is named before anything is sent: a
    // measurement typed into the keypad's display, a check typed into its
    // hidden cell; nothing written, no server message, the screen stays.
    void refusesWhatItCannotStore_data()
    {
        QTest::addColumn<QString>("seq"); // W1: a first save (inserts), W2: stored (updates)
        QTest::addColumn<QString>("itemLine");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("notice");
        QTest::newRow("53 characters measured, first save")
            << "W1"
            << "QS-PA-02"
            << "x1" << QString(53, QLatin1Char('1')) << QStringLiteral("전장 길이 초물: 50자를 넘을 수 없습니다.");
        QTest::newRow("51 Korean characters measured, stored")
            << "W2"
            << "QS-PA-01"
            << "x3" << QString(51, QChar(0xBD88)) << QStringLiteral("외관 상태 종물: 50자를 넘을 수 없습니다.");
        QTest::newRow("a check of 51 characters, stored")
            << "W2"
            << "QS-PA-03"
            << "검사확인" << QString(51, QLatin1Char('c')) << QStringLiteral("중량 검사확인: 50자를 넘을 수 없습니다.");
    }
    void refusesWhatItCannotStore()
    {
        QFETCH(QString, seq);
        QFETCH(QString, itemLine);
        QFETCH(QString, id);
        QFETCH(QString, value);
        QFETCH(QString, notice);
        const QString before = results();
        QString shown;
        bool openAfter = false;
        QVERIFY(!drive(job(seq, "PA"), [&](frm_S_jajutest *s) {
            if (id == QStringLiteral("검사확인"))
                QVERIFY(typeIn(s, rowOf(s, itemLine), id, value));
            else
                enter(s, itemLine, id, value);
            QCOMPARE(cellOf(s, rowOf(s, itemLine), id), value);
            shown = saveNotice(s);
            openAfter = s->isVisible();
            press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(shown, notice);
        QVERIFY(openAfter);
        QCOMPARE(results(), before);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // A product code with a quote is listed and stored as it is.
    void quoteInProductCode()
    {
        QVERIFY(drive(job("W4", kQuoted), [](frm_S_jajutest *s) {
            QCOMPARE(s->ss->maxRows(), 1);
            QCOMPARE(s->lbltest_num->text(), QStringLiteral("QS-Q"));
            enter(s, "QS-Q-01", "x1", "OK");
            QCOMPARE(saveNotice(s), kSaved);
        }));
        QCOMPARE(queryLines("SELECT product_code, process_test_su FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'W4'"),
                 QStringList{"P'A|2"});
        QCOMPARE(queryLines("SELECT product_code, x1 FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = 'W4'"),
                 QStringList{"P'A|OK"});
        QVERIFY(!drive(job("W4", kQuoted), [](frm_S_jajutest *s) {
            QCOMPARE(rowShown(s, "QS-Q-01"), QStringLiteral("OK|||합격"));
            press(s, QStringLiteral("btnExit"));
        }));
    }

    // Without an inspector of its own the inspection shows the work order's
    // employee, and that is the inspector saved.
    void workOrderEmployeeSavedAsInspector()
    {
        QVERIFY(drive(job("W1", "PA"), [](frm_S_jajutest *s) {
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("김민수"));
            QCOMPARE(s->lblemployee_no->text(), QStringLiteral("E01"));
            enter(s, "QS-PA-01", "x1", "OK");
            QCOMPARE(saveNotice(s), kSaved);
        }));
        QCOMPARE(queryValue("SELECT process_tester_id FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'W1'"),
                 QStringLiteral("E01"));
    }

    // The inspector picker: every employee by name; with an empty list its
    // save does nothing and it stays open; closing changes nothing.
    void inspectorPicker()
    {
        vel::test::execSql(QStringLiteral("DELETE FROM B_EMPLOYEE WHERE employee_no = 'E03'"));
        QVERIFY(!drive(job("W1", "PA"), [](frm_S_jajutest *s) {
            ModalDriver::onNext<frm_S_jaju_employee>([](frm_S_jaju_employee *d) {
                QCOMPARE(column(d->ss, QStringLiteral("작업자명")), (QStringList{"김민수", "이서연"}));
                QCOMPARE(gSql,
                         lines({"SELECT B_EMP.idx,employee_no, employee_Name", "From B_EMPLOYEE B_EMP",
                                "ORDER BY employee_Name"}));
                vel::test::shoot(d, QStringLiteral("jaju_employee"));
                press(d, QStringLiteral("Command14"));
            });
            vel::test::clickLabel(s->lbl_employee);
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("김민수"));

            vel::test::execSql(QStringLiteral("DELETE FROM B_EMPLOYEE"));
            bool openAfterSave = false;
            ModalDriver::onNext<frm_S_jaju_employee>([&](frm_S_jaju_employee *d) {
                QCOMPARE(d->ss->maxRows(), 0);
                press(d, QStringLiteral("cmdSave"));
                openAfterSave = d->isVisible();
                press(d, QStringLiteral("Command14"));
            });
            vel::test::clickLabel(s->lbl_employee);
            QVERIFY(openAfterSave);
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("김민수"));
            QCOMPARE(s->lblemployee_no->text(), QStringLiteral("E01"));
            press(s, QStringLiteral("btnExit"));
        }));
    }

    // A product without a standard: an empty grid, whose save does nothing
    // and shows nothing; "취소" writes nothing either.
    void emptyGridSavesNothing()
    {
        const QString before = results();
        QVERIFY(!drive(job("W5", "PB"), [](frm_S_jajutest *s) {
            QCOMPARE(s->ss->maxRows(), 0);
            press(s, QStringLiteral("btn_Savejaju"));
            QVERIFY(s->isVisible());
            press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(results(), before);
        QVERIFY(!frm_S_jajutest::open(vel::quality::QualityJob(), nullptr)); // no job: nothing shown
    }

    // The hidden delete: after the confirmation the header and lines of the
    // product, shift, standard and work order are gone and the screen
    // closes; cancelled, nothing changes.
    void deleteAfterConfirmation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("confirmed") << "Command14"
                                   << "초중종검사가 삭제되었습니다." << true;
        QTest::newRow("cancelled") << "Command1"
                                   << "삭제가 취소되었습니다." << false;
    }
    void deleteAfterConfirmation()
    {
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        QFETCH(bool, deleted);
        const QString before = results();
        const QString others = queryCells("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> 'W2' ORDER BY 1, 3");
        QString shown;
        bool openAfter = false;
        QVERIFY(!drive(job("W2", "PA"), [&](frm_S_jajutest *s) {
            ModalDriver::onNext<frm_MSG_004>([answer](frm_MSG_004 *d) { press(d, answer); });
            ModalDriver::onNext<frm_MSG_001>([&shown](frm_MSG_001 *d) {
                shown = d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
            s->btn_deletejaju_Click(0);
            openAfter = s->isVisible();
            if (openAfter)
                press(s, QStringLiteral("btnExit"));
        }));
        QCOMPARE(shown, notice);
        QCOMPARE(openAfter, !deleted);
        if (deleted) {
            QCOMPARE(queryValue("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'W2'"), QStringLiteral("0"));
            QCOMPARE(linesOf("W2"), QStringList());
            QCOMPARE(queryCells("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> 'W2' ORDER BY 1, 3"), others);
        } else {
            QCOMPARE(results(), before);
        }
    }

    // The demo plant's road: yesterday's first-article inspection of the
    // first work order reopened and saved untouched keeps its pass; then 중량
    // (385 at most) gets 390 and 380, fails and stays failed, another
    // inspector saves it, and the reopened screen shows the fail.
    void demoRoad()
    {
        QVERIFY(useDemoPlant());
        gUserID = QString();

        const QDate today = kNow.date();
        const QString order = vel::db::demoWorkOrderNo(today.addDays(-3), 1);
        const QString number = today.addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("001");
        vel::quality::QualityJob j = job(order, QStringLiteral("P0001"));
        const QString item = QStringLiteral("QS-P0001-04");

        QVERIFY(drive(j, [&](frm_S_jajutest *s) {
            QCOMPARE(s->lbl_seq->text(), order);
            QCOMPARE(s->lbltest_num->text(), QStringLiteral("QS-P0001"));
            QCOMPARE(s->lbl_jaju_num->text(), number);
            QCOMPARE(s->ss->maxRows(), 4);
            QCOMPARE(rowShown(s, item), QStringLiteral("381|383|380|합격"));
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("서지훈"));
            QVERIFY(s->optCheck->isChecked());
            QCOMPARE(verdictOf(s), QStringLiteral("합격"));
            QCOMPARE(saveNotice(s), kSaved);
        }));
        QCOMPARE(queryValue("SELECT process_test_result FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = " + q(order)),
                 QStringLiteral("1"));

        QVERIFY(drive(j, [&](frm_S_jajutest *s) {
            const int row = rowOf(s, item);
            QCOMPARE(cellOf(s, row, QStringLiteral("항목명")), QStringLiteral("중량"));
            enter(s, item, "x1", "390");
            QCOMPARE(cellOf(s, row, QStringLiteral("판정")), QStringLiteral("불합격"));
            QVERIFY(isRed(s, row, QStringLiteral("x1")) && isRed(s, row, QStringLiteral("판정")));
            enter(s, item, "x2", "380");
            QCOMPARE(cellOf(s, row, QStringLiteral("판정")), QStringLiteral("불합격"));
            QVERIFY(isRed(s, row, QStringLiteral("x1")) && !isRed(s, row, QStringLiteral("x2")));
            QCOMPARE(verdictOf(s), QStringLiteral("불합격"));
            vel::test::shoot(s, QStringLiteral("jajutest_failed_row"));
            pickInspector(s, "E3002");
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("신예린"));
            QCOMPARE(saveNotice(s), kSaved);
        }));
        QCOMPARE(queryLines("SELECT process_test_result, process_pass_su, process_bad_su, process_tester_id FROM "
                            "Q_CHOJUNGJONGTEST_RESULT WHERE seq = "
                            + q(order)),
                 QStringList{"0|0|5|E3002"});
        QCOMPARE(queryLines("SELECT x1, x2, x3, process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = "
                            + q(order) + " AND process_test_num_sub = " + q(item)),
                 QStringList{"390|380|380|불합격"});

        QVERIFY(!drive(j, [&](frm_S_jajutest *s) {
            QCOMPARE(verdictOf(s), QStringLiteral("불합격"));
            QCOMPARE(s->lbl_employee->text(), QStringLiteral("신예린"));
            QVERIFY(isRed(s, rowOf(s, item), QStringLiteral("판정")));
            // A touch on the picture shows it enlarged.
            vel::test::clickLabel(s->imgProduct);
            QVERIFY(vel::ui::frmImgShow::loaded() && vel::ui::frmImgShow::loaded()->isVisible());
            vel::ui::frmImgShow::loaded()->close();
            press(s, QStringLiteral("btnExit"));
        }));
    }
};

QTEST_MAIN(tst_SelfInspection)
#include "tst_selfinspection.moc"
