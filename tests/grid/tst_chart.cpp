// clsChart on a real chart view and an embedded database: one and two
// series (records split odd/even), an empty result clearing the chart, the
// closed connection, a failing statement and an unknown field (box, log,
// pointer), Null and text values, and many refills leaving one series and
// two axes. A picture of a chart of the demo plant.

#include "chart/clschart.h"

#include "common/busycursor.h"
#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "plantfixture.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QValueAxis>
#include <QtTest>

using namespace vel;

namespace {

// Returns the chart's series only when there is exactly one, so leftovers from an earlier fill
// make the QVERIFY(s) callers fail rather than pass on a stale series.
QBarSeries *barSeries(QChartView &v)
{
    const auto all = v.chart()->series();
    return all.size() == 1 ? qobject_cast<QBarSeries *>(all.first()) : nullptr;
}

// Copies the set's values in index order so a whole set can be compared against a list in one
// QCOMPARE.
QList<qreal> valuesOf(const QBarSet *set)
{
    QList<qreal> v;
    for (int i = 0; i < set->count(); ++i)
        v << set->at(i);
    return v;
}

// Takes the first horizontal axis that is a bar-category axis; a chart without one yields an empty
// list.
QStringList categories(QChartView &v)
{
    for (QAbstractAxis *a : v.chart()->axes(Qt::Horizontal))
        if (auto *c = qobject_cast<QBarCategoryAxis *>(a))
            return c->categories();
    return {};
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private:
    // Opened fresh in init and reset in cleanup, so every test starts from the same five T_CHART
    // records.
    std::unique_ptr<test::PlantFixture> m_plant;
    QChartView *m_view = nullptr;
    // One wrapper serves every test; init binds it to the new view through Spr before anything is
    // filled.
    clsChart m_chart;

    // The %1 caps N, so arg(5) selects all five fixture records, arg(4) the first four, arg(1)
    // only record 1 and arg(0) none; ORDER BY N keeps the bars in record order.
    const QString kRows = QStringLiteral("SELECT N, LBL, VAL FROM T_CHART WHERE N <= %1 ORDER BY N");

private Q_SLOTS:
    void init()
    {
        // The rows give the value reader its cases: record 2 carries a thousands separator, record
        // 3 is Null in both VAL and QTY, record 4 holds the unreadable text 'abc', and record 5 a
        // negative number.
        m_plant = test::PlantFixture::open(
            {QStringLiteral("CREATE TABLE T_CHART (N INT NOT NULL, LBL VARCHAR(20) NULL, VAL VARCHAR(20) NULL,"
                            " QTY NUMERIC(18,3) NULL)"),
             QStringLiteral("INSERT INTO T_CHART (N, LBL, VAL, QTY) VALUES (1, 'A', '10', 10), (2, 'B', '1,234.5', 20),"
                            " (3, 'C', NULL, NULL), (4, 'D', 'abc', 40.5), (5, 'E', '-2', 50)")});
        QVERIFY(m_plant);
        // A new view per test, deleted in cleanup, so series and axes never carry over between
        // tests.
        m_view = new QChartView;
        m_view->resize(800, 500);
        m_chart.Spr(m_view);
    }

    void cleanup()
    {
        delete m_view;
        m_plant.reset();
    }

    void oneSeries()
    {
        // The return value is the record count, here five.
        QCOMPARE(m_chart.SetbindRS(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
                 5);
        QBarSeries *s = barSeries(*m_view);
        QVERIFY(s);
        QCOMPARE(s->count(), 1);
        // Texts read as the grid reads them; Null and unreadable texts 0.
        QCOMPARE(valuesOf(s->barSets().first()), (QList<qreal>{10, 1234.5, 0, 0, -2}));
        QCOMPARE(categories(*m_view), (QStringList{"A", "B", "C", "D", "E"}));
        // One category axis and one value axis; a refill must not add more.
        QCOMPARE(m_view->chart()->axes().size(), 2);
        QVERIFY(!isHourglass());
        // A successful fill shows no message box.
        QVERIFY(m_plant->sink().shown().isEmpty());
        // Numbers and field names in any letter case.
        QCOMPARE(m_chart.SetbindRS(kRows.arg(5).replace("VAL FROM", "QTY FROM"), QStringLiteral("lbl"),
                                   QStringLiteral("qty"), QStringLiteral("frm")),
                 5);
        // QTY is Null in record 3, so that bar is 0; 40.5 comes through unrounded.
        QCOMPARE(valuesOf(barSeries(*m_view)->barSets().first()), (QList<qreal>{10, 20, 0, 40.5, 50}));
    }

    void twoSeries_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<qreal>>("odd");
        QTest::addColumn<QList<qreal>>("even");
        QTest::addColumn<QStringList>("labels");
        // Odd records fill the first set and even records the second; the labels come from the odd
        // records. With five: odd 1, 3, 5 give {10, 0 for Null, -2} and even 2, 4 give {1234.5, 0
        // for 'abc'}.
        QTest::newRow("odd count") << 5 << QList<qreal>{10, 0, -2} << QList<qreal>{1234.5, 0}
                                   << QStringList{"A", "C", "E"};
        QTest::newRow("even count") << 4 << QList<qreal>{10, 0} << QList<qreal>{1234.5, 0} << QStringList{"A", "C"};
        // A single record still yields two sets, the second one empty.
        QTest::newRow("one record") << 1 << QList<qreal>{10} << QList<qreal>{} << QStringList{"A"};
    }

    void twoSeries()
    {
        QFETCH(int, records);
        QFETCH(QList<qreal>, odd);
        QFETCH(QList<qreal>, even);
        QFETCH(QStringList, labels);
        // SetbindRSGantt also returns the number of records read, not the number of bar pairs.
        QCOMPARE(m_chart.SetbindRSGantt(kRows.arg(records), QStringLiteral("LBL"), QStringLiteral("VAL"),
                                        QStringLiteral("frm")),
                 records);
        QBarSeries *s = barSeries(*m_view);
        QVERIFY(s);
        QCOMPARE(s->count(), 2);
        QCOMPARE(valuesOf(s->barSets().at(0)), odd);
        QCOMPARE(valuesOf(s->barSets().at(1)), even);
        QCOMPARE(categories(*m_view), labels);
    }

    void emptyResultClears()
    {
        QCOMPARE(m_chart.SetbindRS(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
                 5);
        // With no records the method returns 0 and removes the series and axes instead of keeping
        // the earlier picture.
        QCOMPARE(m_chart.SetbindRS(kRows.arg(0), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
                 0);
        QVERIFY(m_view->chart()->series().isEmpty());
        QVERIFY(m_view->chart()->axes().isEmpty());
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("y");
        // The statement names a table that does not exist, so it fails at execution.
        QTest::newRow("failing statement") << "SELECT LBL, VAL FROM T_NOWHERE"
                                           << "VAL";
        // The statement runs, but the Y field name is not among its columns.
        QTest::newRow("unknown field") << kRows.arg(5) << "AMOUNT";
    }

    void failures()
    {
        QFETCH(QString, sql);
        QFETCH(QString, y);
        // Fills the chart first so the test can show that a failure keeps what was drawn.
        QCOMPARE(m_chart.SetbindRS(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
                 5);
        // Failures return -1; the form name passed here is what the error log must contain.
        QCOMPARE(m_chart.SetbindRS(sql, QStringLiteral("LBL"), y, QStringLiteral("frm_chart_test")), -1);
        // Exactly one message box per failure.
        QCOMPARE(m_plant->sink().shown().size(), 1);
        QVERIFY(!isHourglass());
        // After a failure the global recordset is either absent or no longer open.
        QVERIFY(!gRs || gRs->State() != db::Recordset::adStateOpen);
        // The error log file is named by the current year and month with an .err suffix.
        const QByteArray log =
            m_plant->folder().read(vel::now().toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err"));
        QVERIFY2(log.contains("frm_chart_test"), log.constData());
        // The chart keeps what it showed.
        QVERIFY(barSeries(*m_view));
    }

    void closedConnection()
    {
        // Dropping the global connection makes both fill methods return -99 without a message box,
        // without the hourglass and without touching the chart.
        gCon.reset();
        QCOMPARE(m_chart.SetbindRS(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
                 -99);
        QCOMPARE(
            m_chart.SetbindRSGantt(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm")),
            -99);
        QVERIFY(m_view->chart()->series().isEmpty());
        QVERIFY(m_plant->sink().shown().isEmpty());
        QVERIFY(!isHourglass());
    }

    void refillsReplace()
    {
        // 200 alternating fills; the last one (i = 199) is a two-set fill, and the checks below
        // prove that each fill replaced the previous series and axes instead of stacking them.
        for (int i = 0; i < 200; ++i) {
            const bool two = i % 2;
            const int n = two
                ? m_chart.SetbindRSGantt(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"),
                                         QStringLiteral("frm"))
                : m_chart.SetbindRS(kRows.arg(5), QStringLiteral("LBL"), QStringLiteral("VAL"), QStringLiteral("frm"));
            QCOMPARE(n, 5);
        }
        QCOMPARE(m_view->chart()->series().size(), 1);
        QCOMPARE(m_view->chart()->axes().size(), 2);
        QCOMPARE(m_view->chart()->axes(Qt::Horizontal).size(), 1);
        QCOMPARE(m_view->chart()->axes(Qt::Vertical).size(), 1);
    }

    void demoPlantPicture()
    {
        // The demo database lives in the fixture's folder and is removed with it.
        const QString path = m_plant->folder().file(QStringLiteral("demo.db"));
        db::DbError err;
        QVERIFY2(db::createDemoDatabase(path, err), qPrintable(err.description));
        // Switches the embedded connection to the demo file, so the statement below runs against
        // the demo plant.
        test::disconnectEmbedded();
        QVERIFY(test::connectEmbedded(path));
        // The column aliases of the statement are the X and Y field names passed to SetbindRS.
        const int n = m_chart.SetbindRS(
            QStringLiteral("SELECT B_EQ.equipment_name AS 설비, SUM(ISNULL(P.Qty, 0)) AS 수량"
                           " FROM P_SANGSAN_MASTER P JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = P.Equipment_Code"
                           " GROUP BY B_EQ.equipment_name ORDER BY B_EQ.equipment_name"),
            QStringLiteral("설비"), QStringLiteral("수량"), QStringLiteral("frm_chart_demo"));
        // On failure the message shows every text the sink received, joined by '|'.
        QVERIFY2(n > 0, qPrintable(m_plant->sink().texts().join(QLatin1Char('|'))));
        m_view->chart()->setTitle(QStringLiteral("설비별 생산 수량"));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        // Screenshots go to the directory named by VELMORAK_SHOTS, or to a screenshots folder
        // beside the test executable.
        QString dir = qEnvironmentVariable("VELMORAK_SHOTS");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        QVERIFY(m_view->grab().save(dir + QStringLiteral("/chart_demo.png")));
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
