// Bad input on the general edition's roads, driven through the real screens
// on a fresh copy of the demo plant: bad quantities and their remark on the
// run screen, lot barcodes and lots whose names carry awkward characters,
// inspection values, machine-condition values, label counts and the results
// list's date. Each entry gets a message or is taken as the screens say; no
// statement breaks (the month's error log stays empty) and nothing is
// written half.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "ptypair.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "wedgescan.h"

#include "db/demodata.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"
#include "quality/qualityjob.h"
#include "reports/frm_s_report_sangsan.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using vel::test::clickLabel;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryCells;
using vel::test::queryLines;
using vel::test::queryValue;
using vel::test::rowWith;
using Run = frm_S_dayReport;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
const QDate kToday = kNow.date();
const QString kInjectionLine = QStringLiteral("192.168.10.21");
const QString kPackingLine = QStringLiteral("192.168.10.61");
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");

QString q(const QString &v) { return QLatin1Char('\'') + gfSqlStr(v) + QLatin1Char('\''); }

QString step() { return vel::db::demoWorkOrderNo(kToday, 10) + QStringLiteral("-01"); }

// The tables a general job end and its dialogs write, whole.
QString generalTables()
{
    QStringList out;
    for (const char *t : {"P_SANGSAN_MASTER", "P_BADQTY", "S_PRODUCT_STORE", "P_PRODUCT_STORE", "S_LOT_HISTORY",
                          "B_JAKUPJISI_MASTER_SUB", "B_JAKUPJISI_MASTER"})
        out << queryCells(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
    return out.join(QLatin1Char('#'));
}

// A keypad (frmKey2) confirmed with `display` as its display holds it; an
// empty display is not taken, so the keypad is then cancelled.
void keypadShows(const QString &display)
{
    ModalDriver::onNext<frmKey2>([display](frmKey2 *k) {
        k->Text2->setText(display);
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// The inspection keypad (frmKey2_jaju): "OK" and "NG" on their keys, digits
// and points on theirs, any other text typed into its display; then
// confirmed.
void inspectionKeypad(const QString &entry)
{
    ModalDriver::onNext<frmKey2_jaju>([entry](frmKey2_jaju *k) {
        static const QRegularExpression keys(QStringLiteral("^[0-9][0-9.]*$"));
        if (entry == QLatin1String("OK"))
            press(k, QStringLiteral("cmdOK"));
        else if (entry == QLatin1String("NG"))
            press(k, QStringLiteral("cmd_NG"));
        else if (keys.match(entry).hasMatch())
            vel::test::type(k, entry);
        else
            k->Text2->setText(entry);
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// Texts with the characters that break a statement or a pattern.
const QString kAwkward = QStringLiteral("O'Neil 100% a_b [x] ^~ --");

} // namespace

class tst_BadInputRoads : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_BadInputRoads() : ScreenCase(kNow) {}

private:
    vel::test::PtyPair m_printer;

    QString errorLog() const
    {
        QFile f(vel::db::errorLogPath(m_clock.now()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The general run screen with step 10-01 started on 사출기 1호기.
    Run *startGeneral()
    {
        auto &t = vel::startup::terminalSettings();
        t.HOME = QStringLiteral("GENERAL");
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(vel::startup::openFirstWindow());
        if (!list)
            return nullptr;
        list->show();
        if (!QTest::qWaitForWindowExposed(list))
            return nullptr;
        const auto pressNamed = [](const QList<vel::ui::TouchButton *> &buttons, const QString &caption) {
            for (auto *b : buttons)
                if (!b->isHidden() && b->caption() == caption) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            return false;
        };
        if (!pressNamed(list->btnEquipment, QStringLiteral("사출"))
            || !pressNamed(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")))
            return nullptr;
        if (!vel::test::touchRowWith(list->ss, QStringLiteral("작업지시번호"), step(), QStringLiteral("작업지시번호")))
            return nullptr;
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        Run *run = vel::ui::loadedForm<Run>();
        return run && QTest::qWaitForWindowExposed(run) ? run : nullptr;
    }

    // The job end, its process sheet closed unprinted; the notice.
    static QString endGeneral(Run *run)
    {
        return vel::test::noticeOf([run] {
            ModalDriver::onNext<frm_S_operation_sheet>(
                [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
            QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        });
    }

    static QString m0001Row(Run *run)
    {
        const int r = rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001"));
        clsSpread &g = run->spread();
        return g.TextWithColID(QStringLiteral("LOT NO"), r) + QLatin1Char('|')
            + g.TextWithColID(QStringLiteral("LOT재고"), r);
    }

private slots:
    void initTestCase()
    {
        startCase();
        QString why;
        QVERIFY2(m_printer.start(why), qPrintable(why));
    }
    void cleanupTestCase()
    {
        m_printer.stop();
        endCase();
    }

    void init()
    {
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        auto &t = vel::startup::terminalSettings();
        t = vel::startup::TerminalSettings();
        t.TERMINALIP = kInjectionLine;
        vel::db::setConfiguredAddress(kInjectionLine);
        ModalDriver::watch();
    }

    void cleanup()
    {
        ModalDriver::reset();
        vel::test::closeScreens();
        const QString log = errorLog();
        m_plant.reset();
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        // No statement broke on the way, whatever the test looked at.
        QCOMPARE(log, QString());
    }

    // ---- bad quantities and their remark --------------------------------------

    void badQuantities_data()
    {
        QTest::addColumn<QString>("display"); // the keypad's display for 미성형
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored"); // "qty|remark" of D01 after the job end; empty: refused
        const QString refused;
        QTest::newRow("two points") << "1.2.3"
                                    << "" << refused;
        QTest::newRow("negative") << "-3"
                                  << "" << refused;
        QTest::newRow("letters") << "abc"
                                 << "" << refused;
        QTest::newRow("exponent") << "1e3"
                                  << "" << refused;
        QTest::newRow("beyond the limit") << "99999999999"
                                          << "" << refused;
        QTest::newRow("cancelled") << ""
                                   << "" << refused;
        QTest::newRow("a half, to even") << "2.5"
                                         << ""
                                         << "2|";
        QTest::newRow("remark with quotes, %, _, [, ^, ~") << "3" << kAwkward << "3|" + kAwkward;
        QTest::newRow("remark as a statement") << "1"
                                               << "x'); DELETE FROM P_BADQTY; --"
                                               << "1|x'); DELETE FROM P_BADQTY; --";
        QTest::newRow("remark, full length")
            << "4" << QString(100, QChar(0xAC00)) << "4|" + QString(100, QChar(0xAC00));
    }
    void badQuantities()
    {
        QFETCH(QString, display);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        Run *run = startGeneral();
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        const QString before = generalTables();
        QStringList notices;
        ModalDriver::onNext<frm_S_badqty>([&](frm_S_badqty *d) {
            const int row = rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형"));
            QVERIFY(row > 0);
            if (!stored.isEmpty() || !display.isEmpty())
                keypadShows(display);
            else
                ModalDriver::onNext<frmKey2>([](frmKey2 *k) { press(k, QStringLiteral("Command14")); });
            if (stored.isEmpty() && !display.isEmpty())
                ModalDriver::onNext<frm_MSG_001>([&notices](frm_MSG_001 *m) {
                    notices << m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
            vel::test::touch(d->ss, row, d->ss->colFromId(QStringLiteral("수량")));
            if (!remark.isEmpty())
                QVERIFY(d->ss->setText(d->ss->colFromId(QStringLiteral("비고")), row, remark));
            press(d, QStringLiteral("cmdSave"));
        });
        clickLabel(run->lblBad_Cnt);
        QVERIFY(ModalDriver::finish());
        if (stored.isEmpty()) {
            // Refused at the keypad: the cell kept its 0, the save wrote nothing.
            QCOMPARE(notices,
                     display.isEmpty() ? QStringList() : QStringList{frm_S_badqty::quantityOutOfRangeMessage()});
            QCOMPARE(run->lblBad_Cnt->text(), QStringLiteral("0"));
            QCOMPARE(generalTables(), before);
        } else {
            QCOMPARE(run->lblBad_Cnt->text(), stored.section(QLatin1Char('|'), 0, 0));
        }
        // The job end takes what the dialog saved, byte for byte.
        vel::test::keypad(QStringLiteral("10"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(endGeneral(run), kSaved);
        QCOMPARE(queryLines(QStringLiteral("SELECT Bad_Qty, Bigo FROM P_BADQTY WHERE Op_seq_sub = %1").arg(q(record))),
                 stored.isEmpty() ? QStringList() : QStringList{stored});
        QCOMPARE(
            queryLines(
                QStringLiteral("SELECT Qty, Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = %1").arg(q(record))),
            QStringList{QStringLiteral("10|") + (stored.isEmpty() ? QStringLiteral("0") : stored.section('|', 0, 0))});
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- lot barcodes, and lots named with awkward characters --------------------

    void lotBarcodes_data()
    {
        QTest::addColumn<QString>("lot");     // a lot of M0001 received yesterday (empty: none)
        QTest::addColumn<QString>("scanned"); // what the scanner types
        QTest::addColumn<bool>("taken");
        const QString none;
        // Unknown lots, whatever their characters: refused, the row kept.
        QTest::newRow("quote") << none << "*L'01/M0001*" << false;
        QTest::newRow("percent") << none << "*%/M0001*" << false;
        QTest::newRow("underscore") << none << "*M0001-______-01/M0001*" << false;
        QTest::newRow("set") << none << "*[M]%/M0001*" << false;
        QTest::newRow("caret and tilde") << none << "*^~/M0001*" << false;
        QTest::newRow("statement") << none << "*x'; DELETE FROM S_PRODUCT_STORE; --/M0001*" << false;
        QTest::newRow("no product") << none << "M0001-LOT" << false;
        QTest::newRow("only slashes") << none << "///" << false;
        QTest::newRow("very long") << none << "*" + QString(3000, QLatin1Char('L')) + "/M0001*" << false;
        QTest::newRow("product with a quote") << none << "*L01/M'0001*" << false;
        // Lots whose names carry them: taken as they are.
        QTest::newRow("lot with a quote") << "L'01"
                                          << "*L'01/M0001*" << true;
        QTest::newRow("lot with %, _, [, ^, ~") << "L%_[1]^~"
                                                << "*L%_[1]^~/M0001*" << true;
        QTest::newRow("lot full length") << QString(50, QLatin1Char('Z'))
                                         << "*" + QString(50, QLatin1Char('Z')) + "/M0001*" << true;
    }
    void lotBarcodes()
    {
        QFETCH(QString, lot);
        QFETCH(QString, scanned);
        QFETCH(bool, taken);
        if (!lot.isEmpty())
            vel::test::execSql(
                QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_NO, "
                               "IPGO_NO_SUB, IPGO_SU, lot_no, JEGO_SU, last_date, last_time, user_id) "
                               "VALUES ('M0001', %1, '입고', 'X1', 'X1', 77, %2, 77, %1, '090000', '')")
                    .arg(q(kToday.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))), q(lot)));
        Run *run = startGeneral();
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        vel::test::keypad(QStringLiteral("10"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        const QString rowBefore = m0001Row(run);
        const QString before = generalTables();
        bool open = false;
        ModalDriver::onNext<frm_S_lot_select>([&](frm_S_lot_select *d) {
            vel::test::wedgeScan(d, scanned);
            open = d->isVisible();
            if (open)
                press(d, QStringLiteral("Command14"));
        });
        vel::test::touch(run->ss, rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001")),
                         run->ss->colFromId(QStringLiteral("LOT NO")));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(open, !taken);
        QCOMPARE(m_plant->sink().texts(),
                 taken ? QStringList() : QStringList{frm_S_lot_select::notThisProductMessage()});
        QCOMPARE(m0001Row(run), taken ? lot + QStringLiteral("|77") : rowBefore);
        QCOMPARE(generalTables(), before);

        // The job end books M0001 from the row's lot.
        m_plant->sink().clear();
        QCOMPARE(endGeneral(run), kSaved);
        const QStringList booked =
            queryLines(QStringLiteral("SELECT lot_no FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품소모' AND "
                                      "CULGO_NO_SUB = %1 AND PRODUCT_CODE = 'M0001'")
                           .arg(q(record)));
        QCOMPARE(booked.contains(lot), taken);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- inspection values ---------------------------------------------------------

    void inspectionValues_data()
    {
        QTest::addColumn<QString>("entry"); // x1 of 중량 (385 at most)
        QTest::addColumn<QString>("verdict");
        QTest::newRow("OK") << "OK"
                            << "합격";
        QTest::newRow("NG") << "NG"
                            << "불합격";
        QTest::newRow("two points") << "1.2.3"
                                    << "불합격";
        QTest::newRow("lone point") << "."
                                    << "불합격";
        QTest::newRow("above the limit") << "385.01"
                                         << "불합격";
        QTest::newRow("the limit, signed") << "+385"
                                           << "합격";
        QTest::newRow("quote") << "'"
                               << "불합격";
        QTest::newRow("awkward text") << kAwkward << "불합격";
    }
    void inspectionValues()
    {
        QFETCH(QString, entry);
        QFETCH(QString, verdict);
        const QString order = vel::db::demoWorkOrderNo(kToday.addDays(-3), 1);
        const QString item = QStringLiteral("QS-P0001-04");
        vel::quality::QualityJob j;
        j.workOrder = order;
        j.productCode = QStringLiteral("P0001");
        j.juya = QStringLiteral("주간");
        j.date = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        const QString others = queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> %1 "
                                                         "ORDER BY 1, 2, 3")
                                              .arg(q(order)));
        QString notice;
        QString shown;
        ModalDriver::onNext<frm_S_jajutest>([&](frm_S_jajutest *s) {
            const int row = rowWith(s->ss, QStringLiteral("세부출하검사번호"), item);
            QVERIFY(row > 0);
            inspectionKeypad(entry);
            vel::test::touch(s->ss, row, s->ss->colFromId(QStringLiteral("x1")));
            shown = s->ss->text(s->ss->colFromId(QStringLiteral("x1")), row) + QLatin1Char('|')
                + s->ss->text(s->ss->colFromId(QStringLiteral("판정")), row);
            // Inside the screen's own dialog: the notice is scheduled, not
            // waited for (the screen is still open until the save closes it).
            ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *d) {
                notice = d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
            press(s, QStringLiteral("btn_Savejaju"));
        });
        QVERIFY(frm_S_jajutest::open(j, nullptr));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(shown, entry + QLatin1Char('|') + verdict);
        QCOMPARE(notice, kSaved);
        QCOMPARE(queryLines(QStringLiteral("SELECT x1, process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                           "WHERE seq = %1 AND process_test_num_sub = %2")
                                .arg(q(order), q(item))),
                 QStringList{entry + QLatin1Char('|') + verdict});
        QCOMPARE(queryValue(QStringLiteral("SELECT process_test_result FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = %1")
                                .arg(q(order))),
                 verdict == QStringLiteral("합격") ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(
            queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> %1 ORDER BY 1, 2, 3")
                           .arg(q(order))),
            others);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- machine-condition values -----------------------------------------------------

    void machineCondition_data()
    {
        QTest::addColumn<QString>("entry");  // 실린더 온도 2번째, typed into the keypad's display
        QTest::addColumn<QString>("stored"); // empty: refused with "…: 숫자가 아닙니다."
        QTest::newRow("a number") << "236"
                                  << "236";
        QTest::newRow("signed, with a point") << "-0.5"
                                              << "-0.5";
        QTest::newRow("quote") << "'"
                               << "";
        QTest::newRow("percent") << "5%"
                                 << "";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
        QTest::newRow("OK") << "OK"
                            << "";
        QTest::newRow("awkward text") << kAwkward << "";
    }
    void machineCondition()
    {
        QFETCH(QString, entry);
        QFETCH(QString, stored);
        const QString order = vel::db::demoWorkOrderNo(kToday, 10);
        vel::quality::QualityJob j;
        j.workOrder = order;
        j.productCode = QStringLiteral("P0006");
        j.juya = QStringLiteral("주간");
        j.date = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        const QString before = queryCells(QStringLiteral("SELECT * FROM Q_MOLDTEST_RESULT ORDER BY 1, 2, 3"));
        QString notice;
        QWidget opener;
        ModalDriver::onNext<frm_S_test>([&](frm_S_test *s) {
            auto *cell = s->findChild<QLabel *>(QStringLiteral("lbl_cylinder(1)"));
            QVERIFY(cell);
            inspectionKeypad(entry);
            clickLabel(cell);
            ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            press(s, QStringLiteral("btnSave"));
            if (s->isVisible())
                press(s, QStringLiteral("btnCancel"));
        });
        const bool saved = frm_S_test::open(j, &opener);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(saved, !stored.isEmpty());
        if (stored.isEmpty()) {
            QVERIFY2(notice.endsWith(QStringLiteral(": 숫자가 아닙니다.")), qPrintable(notice));
            QCOMPARE(queryCells(QStringLiteral("SELECT * FROM Q_MOLDTEST_RESULT ORDER BY 1, 2, 3")), before);
        } else {
            QCOMPARE(notice, kSaved);
            QCOMPARE(queryLines(QStringLiteral("SELECT cylinder2 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = %1 AND "
                                               "test_date = %2")
                                    .arg(q(order), q(j.date))),
                     QStringList{stored});
        }
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- label counts and the results list's date ----------------------------------------

    void labelCounts_data()
    {
        QTest::addColumn<QString>("display"); // the keypad's display for 대출력수
        QTest::addColumn<int>("labels");      // 0: refused, nothing sent
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("leading zeros") << "003" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("two points") << "1.2.3" << 0;
        QTest::newRow("a half") << "0.5" << 0;
        QTest::newRow("beyond any count") << "99999999999" << 0;
        QTest::newRow("cancelled") << "" << 0;
    }
    void labelCounts()
    {
        QFETCH(QString, display);
        QFETCH(int, labels);
        auto &t = vel::startup::terminalSettings();
        t.TERMINALIP = kPackingLine;
        t.LABELPORT = m_printer.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        vel::db::setConfiguredAddress(kPackingLine);
        m_printer.received(); // nothing left over from an earlier case
        auto *results = vel::ui::form<frm_S_Report_Sangsan>();
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        results->dtpSt_date->setDate(kToday.addDays(-4));
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        const QString doors = vel::db::demoWorkOrderNo(kToday.addDays(-4), 6);
        const QString record =
            queryValue(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = %1 AND Process_Code = 'P50'")
                           .arg(q(doors)));
        const int row = rowWith(results->ss, QStringLiteral("생산실적순번"), record);
        QVERIFY(row > 0);
        const QPoint at = results->ss->cellRect(results->ss->colFromId(QStringLiteral("대출력수")), row).center();
        keypadShows(display);
        QTest::mouseClick(results->ss->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results->ss->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(ModalDriver::finish());
        QVERIFY(vel::test::touchRowWith(results->ss, QStringLiteral("생산실적순번"), record,
                                        QStringLiteral("바코드대포장")));
        if (labels > 0) {
            const QByteArray label = m_printer.received(600);
            QVERIFY2(label.endsWith("^PQ" + QByteArray::number(labels) + ",0,1,Y^XZ"), label.right(20).constData());
            QCOMPARE(m_plant->sink().texts(), QStringList());
        } else {
            QTRY_COMPARE(m_plant->sink().texts().size(), 1);
            QVERIFY(m_plant->sink().texts().first().startsWith(QStringLiteral("출력할 수 없습니다.")));
            QCOMPARE(m_printer.received(), QByteArray());
        }
    }

    void reportDates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("typed"); // keys typed into the date box after the day is set
        QTest::addColumn<QDate>("listed");  // the day the list then shows
        QTest::addColumn<int>("rows");      // -1: some
        const QDate packed = kToday.addDays(-4);
        QTest::newRow("a day with records") << packed << "" << packed << -1;
        QTest::newRow("the earliest day") << QDate(1752, 9, 14) << "" << QDate(1752, 9, 14) << 0;
        QTest::newRow("the last day") << QDate(9999, 12, 31) << "" << QDate(9999, 12, 31) << 0;
        QTest::newRow("a leap day") << QDate(2024, 2, 29) << "" << QDate(2024, 2, 29) << 0;
        // Keys typed into the box: it keeps a valid day whatever comes.
        QTest::newRow("letters typed") << packed << "ab'%_[" << QDate() << -1;
        QTest::newRow("a 13th month typed") << packed << "2026-13-45" << QDate() << -1;
    }
    void reportDates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, typed);
        QFETCH(QDate, listed);
        QFETCH(int, rows);
        auto &t = vel::startup::terminalSettings();
        t.TERMINALIP = kPackingLine;
        vel::db::setConfiguredAddress(kPackingLine);
        auto *results = vel::ui::form<frm_S_Report_Sangsan>();
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        results->dtpSt_date->setDate(day);
        if (!typed.isEmpty()) {
            results->dtpSt_date->setFocus();
            QTest::keyClick(results->dtpSt_date, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(results->dtpSt_date, typed);
            QTest::keyClick(results->dtpSt_date, Qt::Key_Return);
            results->dtpSt_date->clearFocus();
        }
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        if (listed.isValid())
            QCOMPARE(results->listDay(), listed);
        else
            QVERIFY(results->listDay().isValid());
        if (rows >= 0)
            QCOMPARE(results->ss->maxRows(), rows);
        else if (listed.isValid())
            QVERIFY(results->ss->maxRows() > 0);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }
};

QTEST_MAIN(tst_BadInputRoads)
#include "tst_badinput_roads.moc"
