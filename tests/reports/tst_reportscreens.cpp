// The three report screens driven offscreen on a real embedded plant: the
// day's lists on the terminal's machines under other locales, the record
// number column, customer-edition records on their own machines, downtime
// recorded through the run screen's dialog, eight processes on seven
// buttons, a filter and the find, the print counts and their keypad, the
// print buttons reaching the printing, the navigation and the exit, the
// home screen's tabs, the day's chart and the spreadsheet export.

#include "dbrows.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "reportfixture.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"

#include "common/programfolder.h"
#include "common/spreadsheetapp.h"
#include "db/demodata.h"
#include "db/localip.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "grid/spreadview.h"
#include "reports/frm_s_report_badqty.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "reports/reportsql.h"
#include "screens/navigation.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

using namespace reportfixture;
using vel::reports::ReportScreen;
using vel::screens::Report;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::press;
using vel::ui::TouchButton;
using Results = frm_S_Report_Sangsan;
using Defects = frm_S_Report_badqty;
using Downtime = frm_S_Report_bigadong;
using Home = frm_S_jakupjisi_list_Velmorak;

namespace {

// Answers for a panel whose host name resolves to `address`, or for one
// without a host name (empty).
class PanelResolver : public vel::db::HostResolver {
public:
    explicit PanelResolver(const QString &address) : m_address(address) {}
    // An empty address stands for a panel without a host name: the lookup fails with error code
    // 11001 and no name, which is the code withoutAnAddressNothingIsListed expects in the shown
    // error text. Any other address gives the fixed name "panel".
    std::optional<QString> localHostName(int &errorCode) override
    {
        if (m_address.isEmpty()) {
            errorCode = 11001;
            return std::nullopt;
        }
        return QStringLiteral("panel");
    }
    // The name asked for is ignored: the answer is always the one address parsed from m_address,
    // so whatever host name the program looks up resolves to the address the test row chose.
    std::optional<QList<quint32>> addressesOf(const QString &) override
    {
        return QList<quint32>{*vel::db::parseDottedQuad(m_address)};
    }
    // No interface addresses are offered, so the host name's address is the only one this resolver
    // can supply.
    QList<quint32> interfaceAddresses() override { return {}; }

private:
    // The dotted-quad text given to the constructor; it is not validated here.
    QString m_address;
};

// Records what the program asks of the spreadsheet application.
class RecordingApp : public vel::SpreadsheetApp {
public:
    // Each file passed to show, in call order; the export test expects exactly one entry, equal to
    // the screen's lastExport.
    QStringList shown;
    QString defaultPrinter() override { return QStringLiteral("Office-Laser"); }
    // Records the file and reports success without touching the reason, so the program proceeds as
    // if the spreadsheet opened.
    bool show(const QString &file, QString &) override
    {
        shown << file;
        return true;
    }
    // Printing always fails with a reason, so a test that reached it would see a refusal rather
    // than a print.
    bool print(const QString &, QString &reason) override
    {
        reason = QStringLiteral("not in these tests");
        return false;
    }
};

// The rows of `view`, each its cells in `ids` joined with '|', sorted.
QStringList rowsOf(vel::grid::SpreadView *view, const QStringList &ids)
{
    QStringList out;
    // Rows run from 1 through maxRows inclusive; a grid with maxRows 0 yields an empty list.
    for (int r = 1; r <= view->maxRows(); ++r) {
        QStringList cells;
        for (const QString &id : ids)
            cells << view->text(view->colFromId(id), r);
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of the screen's row order; the expected lists below
    // are written already sorted, e.g. "20261212004001|..." before "WO-A-02|..." because '2' sorts
    // before 'W'.
    out.sort();
    return out;
}

QStringList shownCaptions(const QList<TouchButton *> &buttons)
{
    QStringList out;
    // Hidden buttons are skipped, so the result is the visible process captions in button order,
    // and an empty list when every button is hidden.
    for (TouchButton *b : buttons)
        if (!b->isHidden())
            out << b->caption();
    return out;
}

// Per bar set of the chart: its label and values; then the categories.
QStringList chartOf(Results *s)
{
    QStringList out;
    const auto series = s->chtDay->chart()->series();
    // Only bar series are read; other series kinds on the chart contribute nothing.
    for (QAbstractSeries *a : series)
        if (auto *bars = qobject_cast<QBarSeries *>(a))
            for (QBarSet *set : bars->barSets()) {
                QStringList values;
                // Values go through QString::number, so a bar value of 8.0 prints as "8", matching
                // strings such as "양품수량: 8 10 20".
                for (int i = 0; i < set->count(); ++i)
                    values << QString::number(set->at(i));
                out << set->label() + QStringLiteral(": ") + values.join(QLatin1Char(' '));
            }
    // The category line comes after all bar sets; a chart with no series and no category axis
    // gives an empty list, which the empty-day checks rely on.
    for (QAbstractAxis *axis : s->chtDay->chart()->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            out << categories->categories().join(QLatin1Char(' '));
    return out;
}

// The spreadsheet file as JSON (tests/grid/xlsxdump.py).
QJsonObject dump(const QString &file)
{
    QProcess p;
    // The helper script is found under VELMORAK_SOURCE_DIR, so that variable must point at the
    // source tree when these tests run.
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("VELMORAK_SOURCE_DIR") + QStringLiteral("/tests/grid/xlsxdump.py"), file});
    // A run longer than 60 seconds or a nonzero exit logs the script's standard error and returns
    // an empty object, which the export test rejects with its isEmpty check.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString cellOf(const QJsonObject &d, const char *ref)
{
    // Walks cells → reference → "v" and converts to text; a missing cell or value yields an empty
    // string, so a wrong reference fails the comparison rather than crashing.
    return d.value(QStringLiteral("cells"))
        .toObject()
        .value(QString::fromLatin1(ref))
        .toObject()
        .value("v")
        .toVariant()
        .toString();
}

// The day's lists on 10.0.0.21, as each screen's key columns show them.
const QStringList kResultIds = {"생산실적순번", "작업지시번호", "공정명", "설비명", "양품수량", "불량수량"};
// Already in rowsOf's sorted order. The third row's work order column holds another record's
// number, as the fixture stores it.
const QStringList kResultsToday = {"20261212001|WO-A|사출|사출기 1호기|10|1", "20261212002|WO-A|도장|도장 라인 1|8|0",
                                   "20261212004001|20261212001|조립|조립 라인 2|20|2"};
const QStringList kDefectIds = {"생산실적순번", "공정명", "불량코드", "불량명", "불량수량", "성명"};
const QStringList kDefectsToday = {"20261212004001|조립|D02|스크래치|2|U1"};
const QStringList kDowntimeIds = {"생산실적번호", "공정명", "설비명", "비가동명", "경과시간"};
// The downtime list keys on 생산실적번호 rather than 생산실적순번; its second row carries the work order step,
// not a record number.
const QStringList kDowntimeToday = {"20261212004001|조립|조립 라인 2|설비고장|15",
                                    "WO-A-02|도장|도장 라인 1|작업준비|10"};

} // namespace

class tst_ReportScreens : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_ReportScreens() : ScreenCase(kNow) {}

private:
    // Counts calls of the callback handed to startCase; reset in init so exitAsksFirst sees only
    // its own confirmation.
    int m_ended = 0;

    // Maps each report to its loaded form; the final return is reached only for a value outside
    // the three enumerators and gives null.
    static ReportScreen *loaded(Report report)
    {
        switch (report) {
        case Report::Results: return vel::ui::loadedForm<Results>();
        case Report::Defects: return vel::ui::loadedForm<Defects>();
        case Report::Downtime: return vel::ui::loadedForm<Downtime>();
        }
        return nullptr;
    }

    // The report as its tab opens it: shown and listed.
    ReportScreen *openAny(Report report)
    {
        // Opening goes through the same navigation call as the tabs; a screen that is not exposed
        // only warns, and the form is still returned, null when none was loaded.
        vel::screens::openReport(report);
        ReportScreen *s = loaded(report);
        if (s && !QTest::qWaitForWindowExposed(s))
            qWarning("the screen was not exposed");
        return s;
    }
    // The static casts hold because loaded returns the form class matching the report passed.
    Results *results() { return static_cast<Results *>(openAny(Report::Results)); }
    Defects *defects() { return static_cast<Defects *>(openAny(Report::Defects)); }
    Downtime *downtime() { return static_cast<Downtime *>(openAny(Report::Downtime)); }

    static const QStringList &idsOf(Report report)
    {
        // Anything other than Results or Defects falls through to the downtime ids; todayOf below
        // follows the same order.
        return report == Report::Results ? kResultIds : report == Report::Defects ? kDefectIds : kDowntimeIds;
    }
    static const QStringList &todayOf(Report report)
    {
        return report == Report::Results ? kResultsToday : report == Report::Defects ? kDefectsToday : kDowntimeToday;
    }

    bool pressProcess(ReportScreen *s, const QString &caption)
    {
        // Presses the first visible button with that caption and stops; a hidden button with a
        // matching caption is never pressed, and false tells the caller no such process was on
        // offer.
        for (TouchButton *b : s->btnEquipment)
            if (!b->isHidden() && b->caption() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    }

    // The sink's texts collected since the test started; tests compare it to empty to prove no
    // message was shown.
    QStringList shownErrors() { return m_plant->sink().texts(); }

private slots:
    void initTestCase()
    {
        // The callback runs when the program ends by the exit path, which exitAsksFirst counts
        // rather than letting the process quit.
        startCase([this] { ++m_ended; });
    }
    void cleanupTestCase() { endCase(); }

    void init()
    {
        // statements() seeds the fixture rows before anything opens; the counter is reset only
        // after the rows are in.
        QVERIFY(startTest(statements()));
        m_ended = 0;
        // The configured address fixes the terminal whose machines the lists cover; tests that
        // exercise the resolver clear it first so the resolver is consulted.
        vel::db::setConfiguredAddress(kAddress);
        ModalDriver::watch();
    }

    void cleanup()
    {
        // The test's own teardown comes first; only then are the dialog driver, locale, address,
        // resolver and terminal settings restored, so the next test starts with the C locale, no
        // address and neither the label port nor the report screen setting.
        endTest();
        ModalDriver::reset();
        QLocale::setDefault(QLocale::c());
        vel::db::setConfiguredAddress(QString());
        vel::db::setHostResolver(nullptr);
        vel::startup::terminalSettings().LABELPORT.clear();
        vel::startup::terminalSettings().REPORTSCREENS.clear();
    }

    // ---- print counts ---------------------------------------------------------------

    void printCounts_data()
    {
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("count");
        // Columns are good quantity, pack size and expected label count: a remainder adds a pack,
        // so 10 in fours is two full packs plus two pieces, giving 3.
        QTest::newRow("10 in fours") << "10"
                                     << "4"
                                     << "3";
        QTest::newRow("8 in fours") << "8"
                                    << "4"
                                    << "2";
        QTest::newRow("exact") << "12"
                               << "4"
                               << "3";
        // A fractional quantity also rounds up: 12.5 in fours is 3.125 packs, so 4 labels.
        QTest::newRow("a part piece") << "12.5"
                                      << "4"
                                      << "4";
        QTest::newRow("nothing good") << "0"
                                      << "4"
                                      << "0";
        // A pack size of 0, empty, unreadable or negative gives 0 labels rather than a division by
        // it, as does an empty good quantity.
        QTest::newRow("pack 0") << "10"
                                << "0"
                                << "0";
        QTest::newRow("pack empty") << "10"
                                    << ""
                                    << "0";
        QTest::newRow("pack unreadable") << "10"
                                         << "abc"
                                         << "0";
        QTest::newRow("pack negative") << "10"
                                       << "-4"
                                       << "0";
        QTest::newRow("good empty") << ""
                                    << "4"
                                    << "0";
    }
    void printCounts()
    {
        QFETCH(QString, good);
        QFETCH(QString, pack);
        QFETCH(QString, count);
        // printCount takes and returns text, so the expected counts are compared as strings.
        QCOMPARE(vel::reports::printCount(good, pack), count);
    }

    // ---- the lists ------------------------------------------------------------------

    // Dates are compared as the columns hold them, "yyyy-mm-dd", whatever
    // the locale's short date form.
    void listsOfTheDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("rows");
        // Three locales times three reports give nine rows, each expecting the same list, so the
        // locale must not change any listed value.
        for (const char *locale : {"C", "de_DE", "en_US"}) {
            QTest::addRow("results %s", locale) << locale << int(Report::Results) << kResultsToday;
            QTest::addRow("defects %s", locale) << locale << int(Report::Defects) << kDefectsToday;
            QTest::addRow("downtime %s", locale) << locale << int(Report::Downtime) << kDowntimeToday;
        }
    }
    void listsOfTheDay()
    {
        QFETCH(QString, locale);
        QFETCH(int, report);
        QFETCH(QStringList, rows);
        // The default locale is set before the screen opens, so the fill itself runs under it;
        // cleanup puts back the C locale.
        QLocale::setDefault(QLocale(locale));
        ReportScreen *s = openAny(Report(report));
        QVERIFY(s);
        QCOMPARE(rowsOf(s->ss, idsOf(Report(report))), rows);
        // With no process chosen the title reads 작업 전체조회 and the find button carries the selected
        // colour.
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("작업 전체조회"));
        QCOMPARE(s->btnFind->backColor(), ReportScreen::selectedColor());
        // The work orders on this terminal's machines: instructed today, or
        // running from another day.
        QCOMPARE(shownCaptions(s->btnEquipment), (QStringList{"사출", "조립"}));
        // gridFitProblems returns an empty string when every visible column fits its text.
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
        QCOMPARE(shownErrors(), QStringList());
        // One screenshot per report, taken only on the C locale row.
        if (locale == QLatin1String("C"))
            vel::test::shoot(s, QStringLiteral("report_%1").arg(s->objectName()));
    }

    // The results list's record column holds the production record number,
    // and each record stands on its own machine, also where the work
    // order's steps run on several machines of several terminals.
    void recordsOnTheirOwnMachines_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("rows");
        // The same terminal address as init's gives the ordinary day's list; M3's terminal sees
        // only M3's single record of WO-A.
        QTest::newRow("this terminal") << kAddress << kResultsToday;
        QTest::newRow("the terminal of M3") << kOtherAddress << QStringList{"20261212003|WO-A|조립|조립 라인 1|5|0"};
    }
    void recordsOnTheirOwnMachines()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, rows);
        // The address as the resolver gives it for the panel's host name.
        vel::db::setConfiguredAddress(QString());
        PanelResolver resolver(address);
        vel::db::setHostResolver(&resolver);
        Results *s = results();
        // terminalAddress reports the address the screen worked out, proving the resolver's answer
        // was used.
        QCOMPARE(s->terminalAddress(), address);
        QCOMPARE(rowsOf(s->ss, kResultIds), rows);
        QCOMPARE(shownErrors(), QStringList());
    }

    void withoutAnAddressNothingIsListed_data()
    {
        QTest::addColumn<int>("report");
        QTest::newRow("results") << int(Report::Results);
        QTest::newRow("defects") << int(Report::Defects);
        QTest::newRow("downtime") << int(Report::Downtime);
    }
    void withoutAnAddressNothingIsListed()
    {
        QFETCH(int, report);
        // M5 is stored without an address and has a record, a defect and
        // downtime today: none of it is listed.
        vel::db::setConfiguredAddress(QString());
        // An empty address makes the resolver fail the host name lookup, so the screen has no
        // address to list for.
        PanelResolver resolver{QString()};
        vel::db::setHostResolver(&resolver);
        ReportScreen *s = openAny(Report(report));
        // The failure is shown once as a message carrying the resolver's error code, and nothing
        // is listed or offered as a process.
        QCOMPARE(shownErrors(), QStringList{"Windows Sockets Error 11001"});
        QCOMPARE(s->ss->maxRows(), 0);
        QCOMPARE(shownCaptions(s->btnEquipment), QStringList());
        // A later find lists nothing and adds no second message, as the size check after it shows.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(s->ss->maxRows(), 0);
        // Only the results screen has a chart, so the chart check is limited to it.
        if (auto *r = qobject_cast<Results *>(s))
            QCOMPARE(chartOf(r), QStringList());
        QCOMPARE(shownErrors().size(), 1);
    }

    void theDatePickerChoosesTheDay()
    {
        Results *s = results();
        // The picker starts on the case clock's date.
        QCOMPARE(s->dtpSt_date->date(), kNow.date());
        // Its calendar is the touch calendar, in Korean.
        QVERIFY(s->dtpSt_date->calendarPopup());
        QCOMPARE(s->dtpSt_date->calendarWidget()->objectName(), QStringLiteral("touchCalendar"));
        QCOMPARE(s->dtpSt_date->calendarWidget()->locale().language(), QLocale::Korean);
        // Choosing the day before and finding lists that day's single record, while the process
        // buttons keep today's captions.
        s->dtpSt_date->setDate(QDate(2026, 12, 11));
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(rowsOf(s->ss, kResultIds), QStringList{"20261211001|WO-B|사출|사출기 1호기|30|0"});
        QCOMPARE(shownCaptions(s->btnEquipment), (QStringList{"사출", "조립"}));
        // One category and one value per bar set, since the day has a single process.
        QCOMPARE(chartOf(s), (QStringList{"양품수량: 30", "불량수량: 0", "사출"}));
    }

    void downtimeOfTheRunScreensDialogIsListed()
    {
        // A job on WO-A's paint step, record 20261212002, so the downtime is stored against step
        // WO-A-02.
        vel::screens::RunScreenJob job;
        job.seq = QStringLiteral("WO-A");
        job.demandSu = QStringLiteral("100");
        job.seqSub = QStringLiteral("WO-A-02");
        job.opSeqSub = QStringLiteral("20261212002");
        job.processCode = QStringLiteral("P20");
        job.totalOk = QStringLiteral("8");
        vel::screens::openRunScreen(job);
        auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        QVERIFY(run);
        ModalDriver::onNext<frm_S_bigadong2>([](frm_S_bigadong2 *d) {
            // The keypad entry is queued before the touch that asks for it, as with the other
            // keypad uses here.
            vel::test::keypad(QStringLiteral("25"));
            QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B02"),
                                            QStringLiteral("분")));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        // The stored row carries the step number, the chosen code, the 25 minutes and the case
        // clock's date.
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT Op_seq_sub, bigadong_code, Min, Biga_date FROM "
                                                      "P_BIGADONG WHERE Op_seq_sub = 'WO-A-02' AND bigadong_code = "
                                                      "'B02' ORDER BY Biga_date")),
                 QStringList{"WO-A-02|B02|25|2026-12-12"});

        Downtime *s = downtime();
        // The new row is appended and the list sorted because rowsOf sorts the screen's rows.
        QStringList expected = kDowntimeToday;
        expected << QStringLiteral("WO-A-02|도장|도장 라인 1|설비고장|25");
        expected.sort();
        QCOMPARE(rowsOf(s->ss, kDowntimeIds), expected);
    }

    // More processes than buttons: the first seven by name get one, the
    // find lists every process.
    void eightProcessesOnSevenButtons()
    {
        const char *more[][2] = {
            {"P40", "검사"}, {"P50", "포장"}, {"P60", "용접"}, {"P70", "열처리"}, {"P80", "프레스"}};
        // Each added process gets an order and one record on M1 for today; the record number
        // appends the code's first digit, so P40's is 20261212104.
        for (const auto &p : more) {
            const QString code = QString::fromLatin1(p[0]);
            vel::test::execSql(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('%1', '%2')")
                                   .arg(code, QString::fromUtf8(p[1])));
            vel::test::execSql(order("WO-" + code, "WO-" + code, code, "M1", "2026-12-12", "2"));
            vel::test::execSql(record(
                {"2026121210" + code.mid(1, 1), "WO-" + code, "WO-" + code, "", code, "M1", "2026-12-12", 1, 0, ""}));
        }
        // An order for P20 on M2 instructed today gives 도장 a button, which the ordinary day's
        // buttons lack.
        vel::test::execSql(order("WO-P20", "WO-P20", "P20", "M2", "2026-12-12", "1"));
        Results *s = results();
        // Eight processes sorted by name put 프레스 eighth, so it alone has no button while its
        // record still appears in the list.
        QCOMPARE(shownCaptions(s->btnEquipment),
                 (QStringList{"검사", "도장", "사출", "열처리", "용접", "조립", "포장"}));
        QVERIFY(column(s->ss, QStringLiteral("공정명")).contains(QStringLiteral("프레스")));
        // The three fixture records plus one per added process: 3 + 5 = 8 rows.
        QCOMPARE(s->ss->maxRows(), kResultsToday.size() + 5);
        QVERIFY(pressProcess(s, QStringLiteral("포장")));
        QCOMPARE(column(s->ss, QStringLiteral("공정명")), QStringList{"포장"});
    }

    void aProcessThenTheFind_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QStringList>("narrowed");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("results") << int(Report::Results) << "사출"
                                 << QStringList{"20261212001|WO-A|사출|사출기 1호기|10|1"} << kResultsToday;
        // No defect today belongs to 사출, so pressing it empties the defect list, and the find
        // restores it.
        QTest::newRow("defects, none of the process")
            << int(Report::Defects) << "사출" << QStringList() << kDefectsToday;
        QTest::newRow("downtime") << int(Report::Downtime) << "조립" << QStringList{kDowntimeToday.first()}
                                  << kDowntimeToday;
    }
    void aProcessThenTheFind()
    {
        QFETCH(int, report);
        QFETCH(QString, process);
        QFETCH(QStringList, narrowed);
        QFETCH(QStringList, whole);
        ReportScreen *s = openAny(Report(report));
        // Pressing a process narrows the list and names the process in the title.
        QVERIFY(pressProcess(s, process));
        QCOMPARE(rowsOf(s->ss, idsOf(Report(report))), narrowed);
        QCOMPARE(s->lblWC_name->text(), process);
        QCOMPARE(s->btnFind->backColor(), ReportScreen::plainColor());
        // Exactly the visible button with the pressed caption is selected; every other button,
        // hidden ones included, keeps the plain colour.
        for (TouchButton *b : s->btnEquipment)
            QCOMPARE(b->backColor(),
                     b->caption() == process && !b->isHidden() ? ReportScreen::selectedColor()
                                                               : ReportScreen::plainColor());
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(rowsOf(s->ss, idsOf(Report(report))), whole);
        // The find clears the filter, restores the title and moves the selected colour back to the
        // find button.
        QCOMPARE(s->filter(), QString());
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("작업 전체조회"));
        QCOMPARE(s->btnFind->backColor(), ReportScreen::selectedColor());
        for (TouchButton *b : s->btnEquipment)
            QCOMPARE(b->backColor(), ReportScreen::plainColor());
        QCOMPARE(shownErrors(), QStringList());
    }

    // ---- the results list's print functions ---------------------------------------------

    void labelColumnsFollowTheLabelPort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("no label printer") << "";
        QTest::newRow("label printer") << "/dev/ttyUSB7";
    }
    void labelColumnsFollowTheLabelPort()
    {
        QFETCH(QString, port);
        // The four print columns are hidden exactly when no label port is set; the five columns
        // below are hidden either way.
        vel::startup::terminalSettings().LABELPORT = port;
        Results *s = results();
        for (const char *id : {"소출력수", "바코드소포장", "대출력수", "바코드대포장"})
            QCOMPARE(s->ss->colHidden(s->ss->colFromId(QString::fromUtf8(id))), port.isEmpty());
        for (const char *id : {"소포장수량", "대포장수량", "생산실적순번", "product_code", "종료날짜"})
            QVERIFY(s->ss->colHidden(s->ss->colFromId(QString::fromUtf8(id))));
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
        // The print buttons are reached without a sideways scroll.
        QVERIFY(!s->ss->horizontalScrollBar()->isVisible());
        vel::test::shoot(s,
                         port.isEmpty() ? QStringLiteral("report_results") : QStringLiteral("report_results_labels"));
    }

    // The counts are worked out after every fill, an empty pack quantity
    // giving 0; a double touch on a count writes the keypad's entry, also an
    // empty one, and nothing else opens the keypad.
    void printCountsAndTheirKeypad()
    {
        // A label port is set so the count and print columns are shown.
        vel::startup::terminalSettings().LABELPORT = QStringLiteral("/dev/ttyUSB7");
        Results *s = results();
        // Every row's counts start at 0 because the fixture records have empty pack quantities.
        const QStringList zeros(s->ss->maxRows(), QStringLiteral("0"));
        QCOMPARE(column(s->ss, QStringLiteral("소출력수")), zeros);
        QCOMPARE(column(s->ss, QStringLiteral("대출력수")), zeros);
        QCOMPARE(column(s->ss, QStringLiteral("바코드대포장")), QStringList(s->ss->maxRows(), QStringLiteral("출력")));

        const auto doubleTouch = [s](const char *id, int row) {
            const QPoint at = s->ss->cellRect(s->ss->colFromId(QString::fromUtf8(id)), row).center();
            QTest::mouseClick(s->ss->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(s->ss->viewport(), Qt::LeftButton, {}, at);
        };
        // The entry 12 is queued, then a double touch on row 2's large-pack count opens the
        // keypad, which writes it into the cell.
        vel::test::keypad(QStringLiteral("12"));
        doubleTouch("대출력수", 2);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(s->spread().TextWithColID(QStringLiteral("대출력수"), 2), QStringLiteral("12"));
        // The value is written by the screen, so the grid must not be left in its own cell editor.
        QVERIFY(!s->ss->isEditing());

        // Command14 closes this keypad without an entry, and the cell is left empty rather than
        // keeping its 0.
        ModalDriver::onNext<frmKey2>([](frmKey2 *k) { press(k, QStringLiteral("Command14")); }); // cancel
        doubleTouch("소출력수", 1);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(s->spread().TextWithColID(QStringLiteral("소출력수"), 1), QString());

        // Elsewhere no keypad: one would stay open until the driver closed
        // it as a stray dialog and reported it.
        doubleTouch("양품수량", 1);
        QCOMPARE(ModalDriver::errors(), QStringList());

        // The next fill counts again.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(column(s->ss, QStringLiteral("소출력수")), zeros);
        QCOMPARE(column(s->ss, QStringLiteral("대출력수")), zeros);
    }

    // A barcode button sends its row's label of its pack size: with the
    // counts at 0 the printing refuses, naming the pack size pressed.
    void barcodeButtonsPrintTheirPackSize()
    {
        // The port points at a path in the plant's folder, so any print would create that file.
        vel::startup::terminalSettings().LABELPORT = m_plant->folder().path() + QStringLiteral("/label-printer");
        Results *s = results();
        QVERIFY(vel::test::touchRowWith(s->ss, QStringLiteral("생산실적순번"), QStringLiteral("20261212001"),
                                        QStringLiteral("바코드대포장")));
        // The refusal arrives after the click returns, hence the polling comparison.
        QTRY_COMPARE(shownErrors().size(), 1);
        QVERIFY2(shownErrors().first().contains(QStringLiteral("대포장출력수가 0 입니다.")),
                 qPrintable(shownErrors().first()));
        QVERIFY(vel::test::touchRowWith(s->ss, QStringLiteral("생산실적순번"), QStringLiteral("20261212001"),
                                        QStringLiteral("바코드소포장")));
        QTRY_COMPARE(shownErrors().size(), 2);
        QVERIFY2(shownErrors().last().contains(QStringLiteral("소포장출력수가 0 입니다.")),
                 qPrintable(shownErrors().last()));
        // Both refusals came before anything was written: the port's file was never created.
        QVERIFY(!QFile::exists(vel::startup::terminalSettings().LABELPORT));
    }

    // The route sheet of the touched record: a running record without a lot
    // is refused, and the list works on.
    void routeSheetOfTheTouchedRecord()
    {
        Results *s = results();
        QVERIFY(vel::test::touchRowWith(s->ss, QStringLiteral("생산실적순번"), QStringLiteral("20261212002"),
                                        QStringLiteral("품명")));
        // Record 20261212002 is running without a lot, so the sheet is refused with one message.
        QTest::mouseClick(s->btn_gongjung, Qt::LeftButton);
        QCOMPARE(shownErrors(), QStringList{"LOT NO가 없습니다."});
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(rowsOf(s->ss, kResultIds), kResultsToday);
        QCOMPARE(shownErrors().size(), 1);
        // A refusal leaves no staged row in S_DATAREPORT1.
        QCOMPARE(vel::test::queryValue(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1")), QStringLiteral("0"));
    }

    // ---- the day's chart ------------------------------------------------------------------

    void theChartFollowsTheList()
    {
        Results *s = results();
        // Categories by process name; good and bad quantity per process.
        QCOMPARE(chartOf(s), (QStringList{"양품수량: 8 10 20", "불량수량: 0 1 2", "도장 사출 조립"}));
        // A process filter narrows the chart to that process as well as the list.
        QVERIFY(pressProcess(s, QStringLiteral("조립")));
        QCOMPARE(chartOf(s), (QStringList{"양품수량: 20", "불량수량: 2", "조립"}));
        // A day without records empties both the list and the chart.
        s->dtpSt_date->setDate(QDate(2026, 12, 1));
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(s->ss->maxRows(), 0);
        QCOMPARE(chartOf(s), QStringList());
        // Above the grid: it covers no column.
        QVERIFY(s->chtDay->geometry().bottom() < s->ss->geometry().top());
        QCOMPARE(shownErrors(), QStringList());
    }

    // ---- export ---------------------------------------------------------------------------

    void exportSavesTheListAndSaysWhere_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("cells"); // reference=text
        QTest::newRow("results") << int(Report::Results) << "실적내역"
                                 << QStringList{"A1=작업지시번호", "N1=소포장", "N2=수량", "O2=출력수", "T1=사번"};
        QTest::newRow("defects") << int(Report::Defects) << "불량내역"
                                 << QStringList{"A1=작업지시번호", "B2=20261212004001", "H2=D02", "J2=2"};
        QTest::newRow("downtime") << int(Report::Downtime) << "비가동내역" << QStringList{"A1=idx", "K1=경과시간(분)"};
    }
    void exportSavesTheListAndSaysWhere()
    {
        QFETCH(int, report);
        QFETCH(QString, stem);
        QFETCH(QStringList, cells);
        RecordingApp app;
        // The recording application is installed only around the export click and removed right
        // after, so no later test reaches it.
        vel::setSpreadsheetApp(&app);
        ReportScreen *s = openAny(Report(report));
        // noticeOf returns the text of the notice the click shows.
        const QString said = noticeOf([s] { QTest::mouseClick(s->btnExcel, Qt::LeftButton); });
        vel::setSpreadsheetApp(nullptr);
        const QString file = s->lastExport();
        QCOMPARE(app.shown, QStringList{file});
        QVERIFY(QFile::exists(file));
        // The file is saved in the program folder's excel directory.
        QCOMPARE(QFileInfo(file).dir().absolutePath(), QDir(vel::programFile(QStringLiteral("excel"))).absolutePath());
        // The name is the report's stem followed by a fixed run of digits.
        QCOMPARE(QFileInfo(file).fileName(), stem + QStringLiteral("261212090507.xlsx"));
        // The notice gives the fixed sentence and, on its second line, the saved path.
        QCOMPARE(said, QStringLiteral("엑셀 파일을 저장했습니다.\n") + file);

        const QJsonObject d = dump(file);
        QVERIFY(!d.isEmpty());
        for (const QString &c : cells) {
            const QStringList kv = c.split(QLatin1Char('='));
            QCOMPARE(cellOf(d, kv.at(0).toLatin1().constData()), kv.at(1));
        }
        // The results export has two header rows, as its N1 and N2 cells show; the others have
        // one, so max_row is header rows plus grid rows.
        const int headerRows = report == int(Report::Results) ? 2 : 1;
        QCOMPARE(d.value("max_row").toInt(), headerRows + s->ss->maxRows());
        QCOMPARE(shownErrors(), QStringList());
    }

    // The demo plant as the road test walks it: the packing line's record of
    // the order instructed four days ago, and the paint line's downtime of
    // today, recorded against its step without a machine.
    void theDemoPlantsLists()
    {
        // The demo plant replaces the fixture's rows for this test.
        QVERIFY(useDemoPlant());
        const QString order = vel::db::demoWorkOrderNo(kNow.date().addDays(-4), 6);
        const QStringList ids = {"생산실적순번", "작업지시번호", "공정명", "설비명", "양품수량"};

        vel::db::setConfiguredAddress(QStringLiteral("192.168.10.61")); // 포장 라인
        Results *r = results();
        r->dtpSt_date->setDate(kNow.date().addDays(-4));
        QTest::mouseClick(r->btnFind, Qt::LeftButton);
        // The packing step's record number is read from the database, since the demo data sets it.
        const QString record = vel::test::queryValue(
            QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1' AND Process_Code = 'P50'")
                .arg(order));
        QCOMPARE(rowsOf(r->ss, ids), QStringList{record + "|" + order + "|포장|포장 라인|300"});

        // The forms are unloaded before the address changes, so the downtime screen is opened
        // afresh for the new terminal.
        vel::ui::unloadAll();
        vel::db::setConfiguredAddress(QStringLiteral("192.168.10.21")); // 사출기 1호기, 도장 라인 1
        const QString step = vel::db::demoWorkOrderNo(kNow.date().addDays(-3), 1) + QStringLiteral("-02");
        // That terminal's downtime list is the single row of the paint step of the order
        // instructed three days ago.
        QCOMPARE(rowsOf(downtime()->ss, kDowntimeIds), QStringList{step + "|도장|도장 라인 1|금형교체|15"});
        QCOMPARE(shownErrors(), QStringList());
    }

    // ---- navigation -------------------------------------------------------------------------

    void theTabsMoveBetweenTheScreens()
    {
        Results *r = results();
        // The tab of the open screen carries the selected colour, the others the plain colour.
        QCOMPARE(r->btnJakupList->backColor(), ReportScreen::selectedColor());
        QCOMPARE(r->btnBadList->backColor(), ReportScreen::plainColor());
        // Its own tab does nothing.
        QTest::mouseClick(r->btnJakupList, Qt::LeftButton);
        QVERIFY(r->isVisible());
        QVERIFY(!vel::ui::isLoaded<Defects>());

        // Each tab hides the screen it leaves and shows the next, listed for the day.
        QTest::mouseClick(r->btnBadList, Qt::LeftButton);
        auto *d = vel::ui::loadedForm<Defects>();
        QVERIFY(d && d->isVisible());
        QVERIFY(!r->isVisible());
        QCOMPARE(rowsOf(d->ss, kDefectIds), kDefectsToday);
        QCOMPARE(d->btnBadList->backColor(), ReportScreen::selectedColor());

        QTest::mouseClick(d->btnBigadongList, Qt::LeftButton);
        auto *t = vel::ui::loadedForm<Downtime>();
        QVERIFY(t && t->isVisible());
        QVERIFY(!d->isVisible());

        // Back to the results, listed again: a record added meanwhile shows.
        vel::test::execSql(record({"20261212006", "WO-A", "WO-A", "WO-A-01", "P10", "", "2026-12-12", 4, 0, ""}));
        QTest::mouseClick(t->btnJakupList, Qt::LeftButton);
        QVERIFY(r->isVisible());
        QVERIFY(!t->isVisible());
        QCOMPARE(r->ss->maxRows(), kResultsToday.size() + 1);

        // The top bar's day report button leaves the reports for the run screen.
        QTest::mouseClick(r->topBar->btnDayReport, Qt::LeftButton);
        auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        QVERIFY(run && run->isVisible());
        QVERIFY(!r->isVisible());
    }

    void theWorkOrderTabShowsTheHomeListedAgain()
    {
        Home *home = vel::ui::form<Home>();
        home->show();
        // The home list starts empty, since no fixture work order has a sales line yet.
        QCOMPARE(home->ss->maxRows(), 0);
        Results *r = results();
        // A sales line makes WO-A a listed work order of the home screen.
        vel::test::execSql(vel::test::plant::row(vel::test::plant::customerLine("MA", "PO-A", "JO-0001", 100)));
        vel::test::execSql(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET Manage_No = 'MA' WHERE SEQ = 'WO-A'"));
        // The work order tab shows the home screen and lists it again, so the order added
        // meanwhile appears.
        QTest::mouseClick(r->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(home->isVisible());
        QVERIFY(!r->isVisible());
        QCOMPARE(column(home->ss, QStringLiteral("작업지시번호")), QStringList{"WO-A"});
    }

    void exitAsksFirst_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("results, cancelled") << int(Report::Results) << false;
        QTest::newRow("defects, confirmed") << int(Report::Defects) << true;
        QTest::newRow("downtime, confirmed") << int(Report::Downtime) << true;
    }
    void exitAsksFirst()
    {
        QFETCH(int, report);
        QFETCH(bool, confirm);
        ReportScreen *s = openAny(Report(report));
        // Command14 confirms the exit and Command1 cancels it.
        ModalDriver::onNext<frm_MSG_002>([confirm](frm_MSG_002 *m) {
            press(m, confirm ? QStringLiteral("Command14") : QStringLiteral("Command1"));
        });
        QTest::mouseClick(s->topBar->btnExit, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        // A confirmed exit calls the case's end callback once, a cancelled one never; the screen
        // stays visible either way.
        QCOMPARE(m_ended, confirm ? 1 : 0);
        QVERIFY(s->isVisible());
    }

    void homeScreenTabs_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("REPORTSCREENS=1") << "1";
        QTest::newRow("REPORTSCREENS=0") << "0";
        QTest::newRow("not set") << "";
    }
    void homeScreenTabs()
    {
        QFETCH(QString, setting);
        // Only the value "1" turns the tabs on; "0" and an unset value both leave the top bar
        // without them.
        vel::startup::terminalSettings().REPORTSCREENS = setting;
        Home *home = vel::ui::form<Home>();
        home->show();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        vel::test::shoot(home->topBar,
                         setting == QLatin1String("1") ? QStringLiteral("home_topbar_reports")
                                                       : QStringLiteral("home_topbar"));
        const char *names[] = {"btnJakupList", "btnBadList", "btnBigadongList"};
        const char *captions[] = {"실적내역", "불량내역", "비가동내역"};
        const Report reports[] = {Report::Results, Report::Defects, Report::Downtime};
        // The three arrays are read in step: the tab name, its caption and the report it opens.
        for (int i = 0; i < 3; ++i) {
            auto *tab = home->topBar->findChild<TouchButton *>(QString::fromLatin1(names[i]));
            if (setting != QLatin1String("1")) {
                QVERIFY(!tab);
                continue;
            }
            QVERIFY(tab);
            QCOMPARE(tab->caption(), QString::fromUtf8(captions[i]));
            // In the bar's free part, clear of the other tabs and the clock.
            QVERIFY(tab->geometry().left() >= vel::ui::TopBar::kFreeLeft);
            QVERIFY(tab->geometry().right() <= vel::ui::TopBar::kFreeRight);
            // The home screen is shown again on each pass because the previous tab's click hid it.
            home->show();
            QTest::mouseClick(tab, Qt::LeftButton);
            QVERIFY(!home->isVisible());
            ReportScreen *s = loaded(reports[i]);
            QVERIFY(s && s->isVisible());
            QCOMPARE(rowsOf(s->ss, idsOf(reports[i])), todayOf(reports[i]));
            // The report is hidden so the next pass starts from the home screen alone.
            s->hide();
        }
    }
};

QTEST_MAIN(tst_ReportScreens)
#include "tst_reportscreens.moc"
