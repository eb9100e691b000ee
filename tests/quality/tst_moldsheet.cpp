// The machine-condition sheet (frm_S_test) driven offscreen on fresh
// embedded plants: the header taken from the job, the stored values of the
// sheet's date (else of the latest earlier date), values on the inspection
// keypad (a cancel keeps a value, an emptied keypad empties it), the insert
// with NULLs, the update of the sheet's date only (every row of it), values
// that are no number or too large for their column and a missing work order
// refused with nothing written, a row added between the count and the write;
// and the demo plant's road through the sheet.

#include "dbrows.h"
#include "modaldriver.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"

#include "db/demodata.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "quality/frm_s_test.h"
#include "quality/moldsheet.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using vel::test::clickLabel;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryCells;
using Values = QMap<QString, QString>; // column -> value as stored / shown

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
const QString kToday = QStringLiteral("2026-12-12");
const QString kYesterday = QStringLiteral("2026-12-11");
const QString kOrder = QStringLiteral("WO261209-01");
const QString kProduct = QStringLiteral("P0001");
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");

// The measurement columns as the table declares them.
QStringList tableColumns()
{
    QStringList c;
    for (const char *p : {"cylinder", "sacul", "speed", "mm"})
        for (int n = 1; n <= 5; ++n)
            c << QString::fromLatin1(p) + QString::number(n);
    c << "time_s_ju"
      << "time_s_ya"
      << "time_n_ju"
      << "time_n_ya"
      << "time_h_ju"
      << "time_h_ya";
    for (const char *p : {"cv_ju", "cv_ya", "shot_ju", "shot_ya", "gadong_ju", "gadong_ya"})
        for (int n = 1; n <= 3; ++n)
            c << QString::fromLatin1(p) + QString::number(n);
    return c;
}

// The label of a column on the sheet: "lbl_cylinder(0)" for cylinder1,
// "lbltime_s(1)" for time_s_ya.
QString labelName(const QString &column)
{
    static const QRegularExpression time(QStringLiteral("^time_(s|n|h)_(ju|ya)$"));
    static const QRegularExpression indexed(QStringLiteral("^([a-z_]+)([1-5])$"));
    if (const auto m = time.match(column); m.hasMatch())
        return QStringLiteral("lbltime_%1(%2)").arg(m.captured(1)).arg(m.captured(2) == QLatin1String("ju") ? 0 : 1);
    const auto m = indexed.match(column);
    return QStringLiteral("lbl_%1(%2)").arg(m.captured(1)).arg(m.captured(2).toInt() - 1);
}

QLabel *label(frm_S_test *s, const QString &column)
{
    QLabel *l = s->findChild<QLabel *>(labelName(column));
    if (!l)
        qWarning("no label %s", qPrintable(labelName(column)));
    return l;
}

// Every value label that is not empty, by column.
Values shownValues(frm_S_test *s)
{
    Values out;
    for (const QString &c : tableColumns())
        if (QLabel *l = label(s, c); l && !l->text().isEmpty())
            out.insert(c, l->text());
    return out;
}

QString moldRow(const QString &key, const QString &product, const QString &date, const Values &values)
{
    QStringList cols{"op_seq_sub", "product_code", "test_date"};
    QStringList vals{"'" + gfSqlStr(key) + "'", "'" + gfSqlStr(product) + "'", "'" + gfSqlStr(date) + "'"};
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        vals << it.value();
    }
    return QStringLiteral("INSERT INTO Q_MOLDTEST_RESULT (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", "));
}

// A row as rowsOf lists it: the values given, NULL for the others.
QString rowLine(const QString &key, const QString &product, const QString &date, const Values &values)
{
    QStringList fields{key, product, date};
    for (const QString &c : tableColumns())
        fields << values.value(c, QStringLiteral("NULL"));
    return fields.join(QLatin1Char('|'));
}

// The rows of work order `key` as rowLine gives them, NULL as "NULL".
QStringList rowsOf(const QString &key)
{
    QStringList out;
    const auto rows =
        vel::test::queryRows(QStringLiteral("SELECT op_seq_sub, product_code, test_date, ") + tableColumns().join(", ")
                             + QStringLiteral(" FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '") + gfSqlStr(key)
                             + QStringLiteral("' ORDER BY test_date, cylinder1"));
    for (const QVariantList &row : rows) {
        QStringList fields;
        for (const QVariant &v : row)
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QString wholeTable() { return queryCells(QStringLiteral("SELECT * FROM Q_MOLDTEST_RESULT ORDER BY 1, 3, 4")); }

vel::quality::QualityJob jobOf(const QString &order, const QString &product, const QString &date)
{
    vel::quality::QualityJob j;
    j.workOrder = order;
    j.productCode = product;
    j.pumbun = QStringLiteral("86513-HV000");
    j.productName = QStringLiteral("프론트 범퍼 브라켓 LH");
    j.juya = QStringLiteral("주간");
    j.date = date;
    j.carName = QStringLiteral("HV300");
    j.standard = QStringLiteral("PP-TD20 T2.5");
    return j;
}

// The keypad answer that empties a value: a digit typed, taken back, and the
// empty display confirmed.
const QString kCleared = QStringLiteral("<cleared>");

// Touches the label of `column` and answers the inspection keypad: "" cancels,
// kCleared confirms an emptied display, "OK" and "NG" by their keys, "=text"
// typed into the display, anything else on the keys; then confirms.
void enter(frm_S_test *s, const QString &column, const QString &entry)
{
    ModalDriver::onNext<frmKey2_jaju>([entry](frmKey2_jaju *k) {
        if (entry.isEmpty()) {
            press(k, QStringLiteral("Command14"));
            return;
        }
        if (entry == kCleared) {
            vel::test::type(k, QStringLiteral("5"));
            press(k, QStringLiteral("cmdBackSpace"));
        } else if (entry == QLatin1String("NG"))
            press(k, QStringLiteral("cmd_NG"));
        else if (entry == QLatin1String("OK"))
            press(k, QStringLiteral("cmdOK"));
        else if (entry.startsWith(QLatin1Char('=')))
            QTest::keyClicks(k->Text2, entry.mid(1));
        else
            vel::test::type(k, entry);
        press(k, QStringLiteral("Command13"));
    });
    clickLabel(label(s, column));
}

// Presses "등     록"; the notice it shows.
QString save(frm_S_test *s)
{
    QString text = QStringLiteral("<no notice>");
    ModalDriver::onNext<frm_MSG_001>([&text](frm_MSG_001 *m) {
        text = m->Lb_msg->text();
        press(m, QStringLiteral("Command14"));
    });
    press(s, QStringLiteral("btnSave"));
    return text;
}

} // namespace

class tst_MoldSheet : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_MoldSheet() : ScreenCase(kNow) {}

private:
    QWidget m_runScreen; // what the sheet opens over

    // Opens the sheet of `job` through open() and runs `action` on it; what
    // open() returned.
    bool drive(const vel::quality::QualityJob &job, std::function<void(frm_S_test *)> action)
    {
        ModalDriver::onNext<frm_S_test>(action);
        const bool saved = frm_S_test::open(job, &m_runScreen);
        if (!ModalDriver::finish())
            qWarning("the sheet's driver failed");
        return saved;
    }
    bool drive(std::function<void(frm_S_test *)> action) { return drive(jobOf(kOrder, kProduct, kToday), action); }

    void noErrorBoxes()
    {
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        startCase();
        m_runScreen.setGeometry(0, 0, 1920, 1040);
    }
    void cleanupTestCase() { endCase(); }
    void init() { ModalDriver::watch(); }
    void cleanup()
    {
        ModalDriver::reset();
        endTest();
    }

    // The header from the job, the sheet's date (today when the job has
    // none), every value label where the sheet shows it: the C/V counts
    // hidden, the third night shot count on top; the keypad names the value.
    void header_data()
    {
        QTest::addColumn<QString>("jobDate");
        QTest::addColumn<QString>("sheetDate");
        QTest::newRow("the run screen's date") << QStringLiteral("2026-12-10") << QStringLiteral("2026-12-10");
        QTest::newRow("no date: today") << QString() << kToday;
    }
    void header()
    {
        QFETCH(QString, jobDate);
        QFETCH(QString, sheetDate);
        QVERIFY(startTest({}));
        QString keypadTitle;
        const bool saved = drive(jobOf(kOrder, kProduct, jobDate), [&](frm_S_test *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("성형검사 등록"));
            QCOMPARE(s->lblCaption->text(), QStringLiteral("성형검사 등록"));
            QCOMPARE(s->lblDate->text(), sheetDate);
            QCOMPARE(s->lblPumbun->text(), QStringLiteral("86513-HV000"));
            QCOMPARE(s->lblProduct_name->text(), QStringLiteral("프론트 범퍼 브라켓 LH"));
            for (QLabel *shown : {s->lblDate, s->lblPumbun, s->lblProduct_name})
                QVERIFY(shown->isVisible());
            const QList<QPair<QLabel *, QString>> hidden = {{s->lblOp_Seq_Sub, kOrder},
                                                            {s->lblProduct_code, kProduct},
                                                            {s->lblCar_name, QStringLiteral("HV300")},
                                                            {s->lblStandard, QStringLiteral("PP-TD20 T2.5")}};
            for (const auto &[l, text] : hidden) {
                QVERIFY(l->isHidden());
                QCOMPARE(l->text(), text);
            }
            for (const QString &c : tableColumns()) {
                QLabel *l = label(s, c);
                QVERIFY2(l, qPrintable(c));
                QCOMPARE(l->isVisible(), !c.startsWith(QLatin1String("cv_")));
                QVERIFY(l->text().isEmpty());
            }
            QLabel *third = label(s, QStringLiteral("shot_ya3"));
            QCOMPARE(s->childAt(third->geometry().center()), third);
            QCOMPARE(s->btnSave->caption(), QStringLiteral("등     록"));
            QCOMPARE(s->btnCancel->caption(), QStringLiteral("취      소"));

            ModalDriver::onNext<frmKey2_jaju>([&keypadTitle](frmKey2_jaju *k) {
                keypadTitle = vel::test::textOf(k, QStringLiteral("lblTitle"));
                press(k, QStringLiteral("Command14"));
            });
            clickLabel(label(s, QStringLiteral("cylinder5")));
            press(s, QStringLiteral("btnCancel"));
        });
        QVERIFY(!saved);
        QCOMPARE(keypadTitle, QStringLiteral("실린더 온도 쿠션량"));
        QCOMPARE(rowsOf(kOrder), QStringList());
        noErrorBoxes();
    }

    // The sheet shows the work order's row of its own date, else that of the
    // latest earlier date; numbers in their shortest form, NULL as empty.
    void loadsTheLatestDate_data()
    {
        QTest::addColumn<QStringList>("rows"); // key|date|cylinder1, in the order inserted
        QTest::addColumn<QString>("hn");       // cylinder1 shown; empty: nothing shown
        QTest::newRow("no row") << QStringList{} << QString();
        QTest::newRow("an earlier date carries over") << QStringList{kOrder + "|2026-12-11|230"} << "230";
        QTest::newRow("the latest earlier date")
            << QStringList{kOrder + "|2026-12-10|228", kOrder + "|2026-12-11|230"} << "230";
        QTest::newRow("the sheet's own date")
            << QStringList{kOrder + "|2026-12-11|230", kOrder + "|2026-12-12|232.5"} << "232.5";
        QTest::newRow("another work order's row")
            << QStringList{"WO261209-02|2026-12-12|999", kOrder + "|2026-12-11|230"} << "230";
        QTest::newRow("only another work order's row") << QStringList{"WO261209-02|2026-12-12|999"} << QString();
    }
    void loadsTheLatestDate()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, hn);
        // Besides cylinder1 every row holds these (the C/V count hidden).
        const Values common{{"cylinder5", "12.500"}, {"time_s_ju", "6.5"}, {"shot_ya3", "355"}, {"cv_ya3", "7"}};
        QStringList plant;
        for (const QString &r : rows) {
            Values v = common;
            v.insert(QStringLiteral("cylinder1"), r.section('|', 2));
            plant << moldRow(r.section('|', 0, 0), kProduct, r.section('|', 1, 1), v);
        }
        QVERIFY(startTest(plant));
        const Values expected = hn.isEmpty()
            ? Values{}
            : Values{
                {"cylinder1", hn}, {"cylinder5", "12.5"}, {"time_s_ju", "6.5"}, {"shot_ya3", "355"}, {"cv_ya3", "7"}};
        Values shown;
        drive([&shown](frm_S_test *s) {
            shown = shownValues(s);
            press(s, QStringLiteral("btnCancel"));
        });
        QCOMPARE(shown, expected);
        noErrorBoxes();
    }

    // The first save of a date inserts the row: the values entered, NULL
    // for the rest; texts stored as they are, numbers in their shortest form.
    void insertsWithNulls()
    {
        QVERIFY(startTest({}));
        const QString key = QStringLiteral("WO'261209-01");
        const QString product = QStringLiteral("P'0001");
        QString notice;
        const bool saved = drive(jobOf(key, product, kToday), [&notice](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder1"), QStringLiteral("230.5"));
            enter(s, QStringLiteral("sacul3"), QStringLiteral("007"));
            enter(s, QStringLiteral("time_h_ya"), QStringLiteral("5."));
            enter(s, QStringLiteral("shot_ya3"), QStringLiteral("355"));
            enter(s, QStringLiteral("gadong_ju1"), QStringLiteral("2"));
            notice = save(s);
        });
        QVERIFY(saved);
        QCOMPARE(notice, kSaved);
        QCOMPARE(rowsOf(key),
                 QStringList{rowLine(key, product, kToday,
                                     {{"cylinder1", "230.5"},
                                      {"sacul3", "7"},
                                      {"time_h_ya", "5"},
                                      {"shot_ya3", "355"},
                                      {"gadong_ju1", "2"}})});
        noErrorBoxes();
    }

    // A save on a date that has a row updates that row only: the values
    // shown and entered; a cancelled keypad keeps the value, a value emptied
    // on the keypad is stored empty, so the sheet shows again what it showed
    // when it was saved; the earlier date's row stays as it was.
    void updatesTheSheetsDate()
    {
        const Values earlier{{"cylinder1", "230"}, {"sacul1", "95"}, {"time_s_ju", "6.5"}};
        QVERIFY(
            startTest({moldRow(kOrder, kProduct, kYesterday, earlier),
                       moldRow(kOrder, kProduct, kToday, {{"cylinder1", "231"}, {"sacul1", "96"}, {"speed1", "40"}})}));
        QString cancelled = QStringLiteral("<not read>");
        QString cleared = QStringLiteral("<not read>");
        Values shownAtSave;
        QString notice;
        QVERIFY(drive([&](frm_S_test *s) {
            QCOMPARE(shownValues(s), (Values{{"cylinder1", "231"}, {"sacul1", "96"}, {"speed1", "40"}}));
            enter(s, QStringLiteral("sacul1"), QString()); // the keypad cancelled
            cancelled = label(s, QStringLiteral("sacul1"))->text();
            enter(s, QStringLiteral("speed1"), kCleared);
            cleared = label(s, QStringLiteral("speed1"))->text();
            enter(s, QStringLiteral("cylinder1"), QStringLiteral("232"));
            enter(s, QStringLiteral("gadong_ya2"), QStringLiteral("4"));
            shownAtSave = shownValues(s);
            notice = save(s);
        }));
        QCOMPARE(cancelled, QStringLiteral("96"));
        QCOMPARE(cleared, QString());
        QCOMPARE(notice, kSaved);
        QCOMPARE(rowsOf(kOrder),
                 (QStringList{rowLine(kOrder, kProduct, kYesterday, earlier),
                              rowLine(kOrder, kProduct, kToday,
                                      {{"cylinder1", "232"}, {"sacul1", "96"}, {"gadong_ya2", "4"}})}));
        Values shownAgain;
        QVERIFY(!drive([&shownAgain](frm_S_test *s) {
            shownAgain = shownValues(s);
            press(s, QStringLiteral("btnCancel"));
        }));
        QCOMPARE(shownAgain, shownAtSave);
        noErrorBoxes();
    }

    // Two rows of the work order on the sheet's date (left by earlier
    // versions) are one sheet: both take the save.
    void updatesEveryRowOfTheDate()
    {
        const Values earlier{{"cylinder1", "230"}};
        QVERIFY(startTest({moldRow(kOrder, kProduct, kYesterday, earlier),
                           moldRow(kOrder, kProduct, kToday, {{"cylinder1", "231"}}),
                           moldRow(kOrder, kProduct, kToday, {{"cylinder1", "231"}, {"mm5", "5"}})}));
        QString notice;
        QVERIFY(drive([&notice](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder2"), QStringLiteral("236"));
            enter(s, QStringLiteral("mm5"), QStringLiteral("6"));
            notice = save(s);
        }));
        QCOMPARE(notice, kSaved);
        const QString today =
            rowLine(kOrder, kProduct, kToday, {{"cylinder1", "231"}, {"cylinder2", "236"}, {"mm5", "6"}});
        QCOMPARE(rowsOf(kOrder), (QStringList{rowLine(kOrder, kProduct, kYesterday, earlier), today, today}));
        noErrorBoxes();
    }

    // The statements as sent: the load, the count, the insert of a new date
    // and the update of that date.
    void statementsAsSent()
    {
        QVERIFY(startTest({moldRow(kOrder, kProduct, kYesterday, {{"cylinder1", "230"}, {"sacul1", "95"}})}));
        QString load;
        QVERIFY(drive([&load](frm_S_test *s) {
            load = gSql;
            enter(s, QStringLiteral("cylinder1"), QStringLiteral("232.5"));
            enter(s, QStringLiteral("time_s_ya"), QStringLiteral("7"));
            enter(s, QStringLiteral("shot_ju2"), QStringLiteral("130"));
            save(s);
        }));
        // The load lists every measurement; the latest date first.
        QStringList columns; // in the order the load and the insert list them
        for (int n = 1; n <= 5; ++n)
            for (const char *p : {"cylinder", "sacul", "speed", "mm"})
                columns << QString::fromLatin1(p) + QString::number(n);
        columns << "time_s_ju"
                << "time_s_ya"
                << "time_n_ju"
                << "time_n_ya"
                << "time_h_ju"
                << "time_h_ya";
        for (int n = 1; n <= 3; ++n)
            for (const char *p : {"cv_ju", "shot_ju", "gadong_ju", "cv_ya", "shot_ya", "gadong_ya"})
                columns << QString::fromLatin1(p) + QString::number(n);
        QStringList loadLines{QString(), "SELECT  cylinder1"};
        for (const QString &c : columns.mid(1))
            loadLines << "        ," + c;
        loadLines << "From Q_MOLDTEST_RESULT"
                  << "WHERE op_seq_sub = 'WO261209-01'"
                  << "ORDER BY test_date DESC";
        QCOMPARE(load.split(QChar(10)), loadLines);
        QCOMPARE(gSql,
                 QStringLiteral("\nSELECT COUNT(*) FROM Q_MOLDTEST_RESULT\n"
                                "WHERE op_seq_sub = 'WO261209-01' AND test_date = '2026-12-12'"));

        // The insert: the columns, then a value or NULL for each.
        const Values entered{{"cylinder1", "232.5"}, {"sacul1", "95"}, {"time_s_ya", "7"}, {"shot_ju2", "130"}};
        QStringList insertLines{QString(), "INSERT INTO Q_MOLDTEST_RESULT(", "    op_seq_sub", "    ,product_code",
                                "    ,test_date"};
        for (const QString &c : columns)
            insertLines << "    ," + c;
        insertLines << "    )VALUES("
                    << "    'WO261209-01'"
                    << "    ,'P0001'"
                    << "    ,'2026-12-12'";
        for (const QString &c : columns)
            insertLines << "    ," + entered.value(c, QStringLiteral("NULL"));
        insertLines << ")";
        // ... and the check that it is the day's only row.
        QCOMPARE(gSqlArr.size(), 2);
        QCOMPARE(gSqlArr.first().split(QChar(10)), insertLines);
        QCOMPARE(gSqlArr.last(),
                 QStringLiteral("\nUPDATE Q_MOLDTEST_RESULT SET test_date = test_date\n"
                                "WHERE op_seq_sub = 'WO261209-01' AND test_date = '2026-12-12'"));

        // The update: the times first, a blank after the cylinders' comma,
        // the label emptied on the keypad as NULL, keyed by the work order
        // and the date.
        QVERIFY(drive([](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder2"), QStringLiteral("236"));
            enter(s, QStringLiteral("sacul1"), kCleared);
            save(s);
        }));
        QCOMPARE(gSqlArr,
                 QStringList{QStringLiteral("\nUPDATE Q_MOLDTEST_RESULT\nSET\n    test_date = '2026-12-12'\n"
                                            "    ,time_s_ya = 7\n    , cylinder1 = 232.5\n    ,sacul1 = NULL\n"
                                            "    , cylinder2 = 236\n    ,shot_ju2 = 130\n"
                                            "WHERE op_seq_sub = 'WO261209-01' AND test_date = '2026-12-12'")});
        QCOMPARE(
            rowsOf(kOrder),
            (QStringList{
                rowLine(kOrder, kProduct, kYesterday, {{"cylinder1", "230"}, {"sacul1", "95"}}),
                rowLine(kOrder, kProduct, kToday,
                        {{"cylinder1", "232.5"}, {"cylinder2", "236"}, {"time_s_ya", "7"}, {"shot_ju2", "130"}})}));
        noErrorBoxes();
    }

    // A value that is no number, or that its column cannot hold, is named
    // in a notice before anything is sent; nothing is written, the sheet
    // stays open and no server message shows, whether the save would insert
    // or update.
    void refusesWhatItCannotStore_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("rowToday");
        QTest::addColumn<QString>("notice");
        QTest::newRow("NG for the cushion, insert")
            << "cylinder5"
            << "NG" << false << QStringLiteral("실린더 온도 쿠션량: 숫자가 아닙니다.");
        QTest::newRow("OK for a holding pressure, update")
            << "sacul4"
            << "OK" << true << QStringLiteral("사출 압력 보압1차: 숫자가 아닙니다.");
        QTest::newRow("two points") << "gadong_ya3"
                                    << "1.2.3" << true << QStringLiteral("가동 시간 야 3: 숫자가 아닙니다.");
        QTest::newRow("a lone point typed") << "time_h_ya"
                                            << "=." << false << QStringLiteral("행정 시간 야: 숫자가 아닙니다.");
        QTest::newRow("a comma typed") << "speed5"
                                       << "=1,5" << false << QStringLiteral("속도 5번째: 숫자가 아닙니다.");
        QTest::newRow("twenty digits, insert")
            << "shot_ju1"
            << "99999999999999999999" << false << QStringLiteral("생산 SHOT수 주 1: 값이 너무 큽니다.");
        QTest::newRow("sixteen digits, update")
            << "cylinder1"
            << "1000000000000000" << true << QStringLiteral("실린더 온도 HN: 값이 너무 큽니다.");
    }
    void refusesWhatItCannotStore()
    {
        QFETCH(QString, column);
        QFETCH(QString, entry);
        QFETCH(bool, rowToday);
        QFETCH(QString, notice);
        QStringList plant{moldRow(kOrder, kProduct, kYesterday, {{"cylinder1", "230"}})};
        if (rowToday)
            plant << moldRow(kOrder, kProduct, kToday, {{"cylinder1", "231"}});
        QVERIFY(startTest(plant));
        const QString before = wholeTable();
        QString shown;
        bool stillOpen = false;
        const bool saved = drive([&](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder2"), QStringLiteral("236")); // a good value beside it
            enter(s, column, entry);
            shown = save(s);
            stillOpen = s->isVisible();
            press(s, QStringLiteral("btnCancel"));
        });
        QCOMPARE(shown, notice);
        QVERIFY(stillOpen);
        QVERIFY(!saved);
        QCOMPARE(wholeTable(), before);
        noErrorBoxes();
    }

    // No work order, no sheet: open() shows nothing, and a sheet without
    // one writes nothing and stays.
    void refusesAnEmptyWorkOrder()
    {
        QVERIFY(startTest({}));
        QVERIFY(!frm_S_test::open(jobOf(QString(), kProduct, kToday), &m_runScreen));

        frm_S_test sheet(&m_runScreen);
        sheet.setJob(jobOf(QString(), kProduct, kToday));
        sheet.lsQuery();
        bool stillOpen = false;
        ModalDriver::onNext<frm_S_test>([&stillOpen](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder1"), QStringLiteral("230"));
            press(s, QStringLiteral("btnSave"));
            stillOpen = s->isVisible();
            press(s, QStringLiteral("btnCancel"));
        });
        QCOMPARE(sheet.exec(), int(QDialog::Rejected));
        QVERIFY(ModalDriver::finish());
        QVERIFY(stillOpen);
        QCOMPARE(wholeTable(), QString());
        noErrorBoxes();
    }

    // A row of the date added by another terminal between the count and the
    // write: the update would touch more rows than counted, and the first
    // insert of the day would leave two rows; either way nothing is written
    // and the save says so.
    void rowAddedBeforeTheWrite_data()
    {
        QTest::addColumn<bool>("stored"); // a row of the day before the count
        QTest::newRow("update") << true;
        QTest::newRow("first insert of the day") << false;
    }
    void rowAddedBeforeTheWrite()
    {
        QFETCH(bool, stored);
        QStringList rows;
        if (stored)
            rows << moldRow(kOrder, kProduct, kToday, {{"cylinder1", "231"}});
        QVERIFY(startTest(rows));
        vel::quality::MoldSheetInput in;
        in.key = kOrder;
        in.product = kProduct;
        in.date = kToday;
        in.values = QStringList(vel::quality::kMoldColumnCount);
        in.values[vel::quality::moldColumnIndex(QStringLiteral("cylinder1"))] = QStringLiteral("232");
        const vel::quality::MoldSavePlan plan = vel::quality::planMoldSave(in);
        QVERIFY(plan.ready);
        QCOMPARE(plan.existing, qint64(stored ? 1 : 0));
        vel::test::execSql(moldRow(kOrder, kProduct, kToday, {{"cylinder1", "229"}}));
        const vel::quality::MoldSaveResult r = vel::quality::runMoldSave(plan);
        QCOMPARE(int(r.outcome), int(vel::quality::MoldSaveOutcome::SaveFailed));
        QCOMPARE(r.message, QStringLiteral("저장 실패"));
        QStringList expected{rowLine(kOrder, kProduct, kToday, {{"cylinder1", "229"}})};
        if (stored)
            expected << rowLine(kOrder, kProduct, kToday, {{"cylinder1", "231"}});
        QCOMPARE(rowsOf(kOrder), expected);
    }

    // The demo plant's work order with yesterday's conditions: they show;
    // HN 232 saved starts today's row from them; H1 236 changes only today's
    // row; an NG for the cushion is refused.
    void demoRoad()
    {
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        const QString order = vel::db::demoWorkOrderNo(kNow.date().addDays(-3), 1);
        const vel::quality::QualityJob job = jobOf(order, kProduct, kToday);

        const QStringList stored = rowsOf(order);
        QCOMPARE(stored.size(), 1);
        const QString yesterday = stored.first();
        QVERIFY(yesterday.startsWith(order + "|P0001|" + kYesterday + "|230|"));

        // Today's row is yesterday's with the date and HN changed.
        const auto todayFrom = [&](const QString &row, const QString &column, const QString &value) {
            QStringList f = row.split(QLatin1Char('|'));
            f[2] = kToday;
            f[3 + tableColumns().indexOf(column)] = value;
            return f.join(QLatin1Char('|'));
        };

        QString notice;
        QVERIFY(drive(job, [&](frm_S_test *s) {
            const Values shown = shownValues(s);
            QCOMPARE(shown.value("cylinder1"), QStringLiteral("230"));
            QCOMPARE(shown.value("cylinder5"), QStringLiteral("12.5"));
            QCOMPARE(shown.value("time_s_ju"), QStringLiteral("6.5"));
            enter(s, QStringLiteral("cylinder1"), QStringLiteral("232"));
            vel::test::shoot(s, QStringLiteral("moldsheet"));
            notice = save(s);
        }));
        QCOMPARE(notice, kSaved);
        const QString today = todayFrom(yesterday, QStringLiteral("cylinder1"), QStringLiteral("232"));
        QCOMPARE(rowsOf(order), (QStringList{yesterday, today}));

        QVERIFY(drive(job, [&](frm_S_test *s) {
            QCOMPARE(label(s, QStringLiteral("cylinder1"))->text(), QStringLiteral("232"));
            enter(s, QStringLiteral("cylinder2"), QStringLiteral("236"));
            notice = save(s);
        }));
        QCOMPARE(notice, kSaved);
        const QString changed = todayFrom(today, QStringLiteral("cylinder2"), QStringLiteral("236"));
        QCOMPARE(rowsOf(order), (QStringList{yesterday, changed}));

        const QString before = wholeTable();
        QVERIFY(!drive(job, [&](frm_S_test *s) {
            enter(s, QStringLiteral("cylinder5"), QStringLiteral("NG"));
            notice = save(s);
            press(s, QStringLiteral("btnCancel"));
        }));
        QCOMPARE(notice, QStringLiteral("실린더 온도 쿠션량: 숫자가 아닙니다."));
        QCOMPARE(wholeTable(), before);
        noErrorBoxes();
    }
};

QTEST_MAIN(tst_MoldSheet)
#include "tst_moldsheet.moc"
