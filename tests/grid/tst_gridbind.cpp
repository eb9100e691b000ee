// SetbindRS on a real embedded database: the row count on success (field n
// into column n, formats applied when shown), 0 for an empty result, -99
// with the connection closed (grid untouched, nothing shown), 0 after a
// statement error (shown and logged with the caller's caption), and the
// reconnect after a provider failure; SetbindRSFirst's long list, shown
// before it is read to its end, and what reads its rest. Also pictures of a filled grid and of a
// grid with two header rows and merged captions (saved in the build folder).

#include "gridfixture.h"

#include "grid/cellformat.h"
#include "grid/clsspread.h"
#include "grid/spreadheader.h"
#include "grid/spreadmodel.h"
#include "grid/spreadpalette.h"
#include "grid/spreadview.h"

#include "common/busycursor.h"
#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "db/sqliteengine.h"
#include "db/sqltext.h"
#include "recordingmessagesink.h"
#include "screens/workorder/workorderstatements.h"
#include "testfolder.h"

#include <QDir>
#include <QtTest>

#include <sqlite3.h>

using namespace vel;
using namespace vel::db;
using namespace vel::grid;

namespace {

// The embedded engine, with a switch that makes the next statement fail the
// way a dropped link fails (provider error, connection gone).
struct FaultSwitch {
    bool dropNext = false;
};

class FaultEngine : public Engine {
public:
    FaultEngine(const QString &path, FaultSwitch *sw) : m_inner(path), m_switch(sw) {}
    QString kind() const override { return m_inner.kind(); }
    bool open(DbError &err) override { return m_inner.open(err); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    bool beginTransaction(DbError &err) override { return m_inner.beginTransaction(err); }
    bool commitTransaction(DbError &err) override { return m_inner.commitTransaction(err); }
    bool rollbackTransaction(DbError &err) override { return m_inner.rollbackTransaction(err); }
    bool inTransaction() const override { return m_inner.inTransaction(); }
    bool useDatabase(const QString &name, DbError &err) override { return m_inner.useDatabase(name, err); }
    bool execute(const QString &sql, ResultSet *result, qint64 *rows, DbError &err) override
    {
        if (m_switch->dropNext) {
            m_switch->dropNext = false;
            m_inner.close();
            err.number = kErrProvider;
            err.description = QStringLiteral("[Microsoft][ODBC SQL Server Driver]Communication link failure");
            return false;
        }
        return m_inner.execute(sql, result, rows, err);
    }
    bool executeFirstRows(const QString &sql, int firstRows, ResultSet &result, std::unique_ptr<RowStream> &rest,
                          DbError &err) override
    {
        return m_inner.executeFirstRows(sql, firstRows, result, rest, err);
    }
    SqliteEngine &inner() { return m_inner; }

private:
    SqliteEngine m_inner;
    FaultSwitch *m_switch;
};

const char *kSchema =
    "CREATE TABLE WO (SEQ VARCHAR(20) COLLATE TSQL PRIMARY KEY, CUST VARCHAR(40) COLLATE TSQL,"
    " JOBNO VARCHAR(40) COLLATE TSQL, KIND VARCHAR(10) COLLATE TSQL, MODEL VARCHAR(40) COLLATE TSQL,"
    " PART VARCHAR(40) COLLATE TSQL, NAME VARCHAR(60) COLLATE TSQL, UNIT VARCHAR(10) COLLATE TSQL,"
    " JISI_DATE VARCHAR(10) COLLATE TSQL, DEMAND NUMERIC(18,3), ORDER_QTY NUMERIC(18,3), QTY NUMERIC(18,3),"
    " BIGO VARCHAR(100) COLLATE TSQL);";

// The work-order list in the grid's column order (20 fields).
QString listQuery(const QString &where = QString())
{
    return QStringLiteral(
               "SELECT SEQ AS [작업지시번호], '' AS [관리번호], JISI_DATE AS [수주일자], '' AS [거래처코드],"
               " CUST AS [거래처], '' AS [수주번호], JOBNO AS [Job_Order_No], '' AS [프로젝트 코드], '' AS "
               "[프로젝트명],"
               " PART AS [품번코드], KIND AS [구분], MODEL AS [기종], PART AS [품번], NAME AS [품명], UNIT AS [단위],"
               " JISI_DATE AS [지시일자], DEMAND AS [요청수량], ORDER_QTY AS [지시수량], QTY AS [생산수량], BIGO AS "
               "[비고]"
               " FROM WO ")
        + where + QStringLiteral(" ORDER BY SEQ");
}

// Where the pictures for a person to look at go: the test's build folder.
QString shotPath(const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The colour of one pixel of a picture.
QColor pixelAt(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }

} // namespace

class TestGridBind : public QObject {
    Q_OBJECT

private:
    test::TestFolder *m_folder = nullptr;
    test::RecordingMessageSink *m_sink = nullptr;
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(10, 15, 0))};
    FaultSwitch m_switch;
    int m_opened = 0;
    SpreadView *m_view = nullptr;
    clsSpread *m_spread = nullptr;

    QString dbFile() const { return m_folder->file("grid.db"); }
    QByteArray log() const { return m_folder->read("202612.err"); }

    void fillFixture(int rows)
    {
        SqliteEngine setup(dbFile());
        DbError err;
        QVERIFY2(setup.open(err), qPrintable(err.description));
        QVERIFY(sqlite3_exec(setup.handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK);
        const char *kinds[] = {"완제품", "반제품", "부품"};
        const char *names[] = {"프런트 도어 트림", "리어 범퍼 브래킷", "콘솔 박스 어셈블리", "시트 레일 커버"};
        for (int i = 1; i <= rows; ++i) {
            const QString sql =
                QStringLiteral("INSERT INTO WO VALUES ('W2026120%1', '대한정밀(주)', 'JOB-%2', '%3', 'SP%4',"
                               " 'P-%5', '%6', 'EA', '2026-12-%7', %8, %9, %10, %11)")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(12300 + i)
                    .arg(QString::fromUtf8(kinds[i % 3]))
                    .arg(i % 5 + 1)
                    .arg(88000 + i * 7)
                    .arg(QString::fromUtf8(names[i % 4]))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i * 1000 + 500)
                    .arg(i * 1000)
                    .arg(i * 250 + 0.5)
                    .arg(i % 2 ? QStringLiteral("NULL") : QStringLiteral("'긴급'"));
            QVERIFY2(sqlite3_exec(setup.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK,
                     sqlite3_errmsg(setup.handle()));
        }
        QVERIFY(sqlite3_exec(setup.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK);
    }

private Q_SLOTS:
    void init()
    {
        setClock(&m_clock);
        m_folder = new test::TestFolder;
        m_sink = new test::RecordingMessageSink;
        m_switch = FaultSwitch{};
        m_opened = 0;
        {
            DbError err;
            QVERIFY2(SqliteEngine::runRawScript(dbFile(), QString::fromUtf8(kSchema), err),
                     qPrintable(err.description));
        }
        setEngineFactory([this](const Connection &) -> std::unique_ptr<Engine> {
            ++m_opened;
            return std::make_unique<FaultEngine>(dbFile(), &m_switch);
        });
        connectSettings() = ConnectSettings{"MES_VELMORAK", "sa", "pw", "127.0.0.1,1433"};
        QVERIFY(gfDBConnect());
        m_opened = 0;
        m_view = new SpreadView;
        m_spread = new clsSpread;
        m_spread->Spr(m_view);
        gridtest::layOut(*m_spread, gridtest::workOrderColumns());
    }

    void cleanup()
    {
        delete m_spread;
        delete m_view;
        gRs.reset();
        gCon.reset();
        setEngineFactory(nullptr);
        delete m_sink;
        delete m_folder;
        setClock(nullptr);
    }

    void fillsFieldNIntoColumnN()
    {
        fillFixture(3);
        const int n = m_spread->SetbindRS(listQuery(), QStringLiteral("frm_S_jakupjisi_list_Velmorak"));
        QVERIFY2(n == 3, qPrintable(m_sink->texts().join(QLatin1Char('|'))));
        QCOMPARE(m_view->maxRows(), 3);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("작업지시번호"), 2), QStringLiteral("W20261200002"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("거래처"), 1), QStringLiteral("대한정밀(주)"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("Order_No"), 3), QStringLiteral("JOB-12303"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("지시일자"), 2), QStringLiteral("2026-12-03"));
        // Numbers: formatted when shown, plain when read as values.
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("지시수량"), 3), QStringLiteral("3,000"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("지시수량"), 3), QStringLiteral("3000"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("생산수량"), 1), QStringLiteral("251"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("생산수량"), 1), QStringLiteral("250.5"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("요청수량"), 2), QStringLiteral("2,500"));
        // Null remark.
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("비고"), 1), QString());
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("비고"), 2), QStringLiteral("긴급"));
        // Layout untouched by the fill.
        QCOMPARE(m_view->maxCols(), 20);
        QCOMPARE(m_spread->GetColID(7), QStringLiteral("Order_No"));
        QCOMPARE(m_view->spreadModel()->headerText(7, 0), QStringLiteral("JOB\nOrder No"));
        QVERIFY(m_view->isColumnHidden(1));
        // The record set is closed, the hourglass gone, nothing shown or logged.
        QVERIFY(!gRs || gRs->State() == Recordset::adStateClosed);
        QVERIFY(!isHourglass());
        QVERIFY(m_sink->shown().isEmpty());
        QVERIFY(log().isEmpty());
        // The active row after a fill is the first.
        QCOMPARE(m_view->activeRow(), 1);
    }

    void refillReplacesRowsAndColours()
    {
        fillFixture(5);
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 5);
        m_spread->SetColor(-1, -1, 2, 2, QColor(0, 192, 0));
        m_spread->SetFocus(3, 4);
        QCOMPARE(m_spread->SetbindRS(listQuery(QStringLiteral("WHERE SEQ > 'W20261200003'")), QStringLiteral("frm")),
                 2);
        QCOMPARE(m_view->maxRows(), 2);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("작업지시번호"), 1), QStringLiteral("W20261200004"));
        QCOMPARE(m_view->spreadModel()->backColor(3, 2), palette::cellBackground());
        QCOMPARE(m_view->activeRow(), 1);
    }

    // A refill keeps the rows it replaced until the grid has painted the new
    // ones, then lets them go; a grid not shown keeps one list at most.
    void replacedRowsGoAfterTheNextPaint()
    {
        fillFixture(5);
        SpreadModel *model = m_view->spreadModel();
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 5);
        QVERIFY(!model->holdsReplacedRows()); // the grid had none
        QCOMPARE(m_spread->SetbindRS(listQuery(QStringLiteral("WHERE SEQ > 'W20261200003'")), QStringLiteral("frm")),
                 2);
        QVERIFY(model->holdsReplacedRows());
        QCOMPARE(m_view->maxRows(), 2);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QTRY_VERIFY(!model->holdsReplacedRows());
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("작업지시번호"), 2), QStringLiteral("W20261200005"));
        // shown: the next refill's old rows go with its paint
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 5);
        QVERIFY(model->holdsReplacedRows());
        QTRY_VERIFY(!model->holdsReplacedRows());
        QCOMPARE(m_view->maxRows(), 5);
    }

    void emptyResult()
    {
        fillFixture(2);
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 2);
        QCOMPARE(m_spread->SetbindRS(listQuery(QStringLiteral("WHERE 1 = 0")), QStringLiteral("frm")), 0);
        QCOMPARE(m_view->maxRows(), 0);
        QVERIFY(m_sink->shown().isEmpty());
        QVERIFY(log().isEmpty());
        QCOMPARE(m_view->activeRow(), 0);
    }

    void connectionClosed_data()
    {
        QTest::addColumn<bool>("dropObject");
        QTest::newRow("no connection object") << true;
        QTest::newRow("connection closed") << false;
    }
    void connectionClosed()
    {
        QFETCH(bool, dropObject);
        fillFixture(2);
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 2);
        if (dropObject)
            gCon.reset();
        else
            gCon->markBroken();
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), -99);
        QCOMPARE(m_view->maxRows(), 2);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("작업지시번호"), 2), QStringLiteral("W20261200002"));
        QVERIFY(m_sink->shown().isEmpty());
        QVERIFY(log().isEmpty());
        QCOMPARE(m_opened, 0);
        QVERIFY(!isHourglass());
    }

    void statementErrorIsShownAndLogged()
    {
        fillFixture(2);
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 2);
        const int n = m_spread->SetbindRS(QStringLiteral("SELECT NOPE FROM MISSING_TABLE"),
                                          QStringLiteral("frm_S_jakupjisi_list_Velmorak"));
        QCOMPARE(n, 0);
        QCOMPARE(m_sink->shown().size(), 1);
        QVERIFY(m_sink->shown().at(0).text.contains(QStringLiteral("MISSING_TABLE"), Qt::CaseInsensitive));
        const QString logged = QString::fromUtf8(log());
        QVERIFY2(logged.contains(QStringLiteral("ERR LOCATION : frm_S_jakupjisi_list_Velmorak / ")),
                 qPrintable(logged));
        QVERIFY(logged.contains(QStringLiteral("ERR NO(%1)").arg(kErrCommand)));
        QCOMPARE(m_opened, 0);          // no reconnect for a statement error
        QCOMPARE(m_view->maxRows(), 2); // the grid keeps what it held
        QVERIFY(!gRs);                  // the shared record set was released
        QVERIFY(!isHourglass());
        // The shared objects still work afterwards.
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 2);
    }

    void providerFailureReconnects()
    {
        fillFixture(2);
        m_switch.dropNext = true;
        const int n = m_spread->SetbindRS(listQuery(), QStringLiteral("frm_S_dayReport_Velmorak"));
        QCOMPARE(n, 0);
        QCOMPARE(m_opened, 1); // one reconnect, without asking
        QVERIFY(gCon && gCon->State() == Connection::adStateOpen);
        QCOMPARE(m_sink->texts(),
                 QStringList{QStringLiteral("[Microsoft][ODBC SQL Server Driver]Communication link failure")});
        const QString logged = QString::fromUtf8(log());
        QVERIFY(logged.contains(QStringLiteral("ERR NO(-2147467259)")));
        QVERIFY(logged.contains(QStringLiteral("ERR LOCATION : frm_S_dayReport_Velmorak / ")));
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 2);
    }

    // ---- a long list shown before it is read to its end ----------------------------

    // Every cell of the grid as shown, row by row.
    QStringList gridTexts() const
    {
        QStringList rows;
        for (int r = 1; r <= m_view->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= m_view->maxCols(); ++c)
                cells << m_view->text(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The first rows at once; the rest once the grid has painted them, the
    // same rows a fill in one go gives (a field beyond the grid's columns is
    // left out of both).
    void aLongListShowsItsFirstRowsAndTheRestOncePainted_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a field a column") << listQuery();
        QTest::newRow("a field more") << listQuery().replace(QStringLiteral(" FROM WO"),
                                                             QStringLiteral(", 'x' AS [더] FROM WO"));
    }
    void aLongListShowsItsFirstRowsAndTheRestOncePainted()
    {
        QFETCH(QString, sql);
        fillFixture(350);
        SpreadModel *model = m_view->spreadModel();
        QSignalSpy continued(model, &SpreadModel::fillContinued);
        const QString id = QStringLiteral("작업지시번호");
        // a grid not shown paints nothing: it reads every row at once
        QCOMPARE(m_spread->SetbindRSFirst(sql, QStringLiteral("frm")), 350);
        QVERIFY(!model->fillPending());
        QCOMPARE(continued.size(), 1);
        continued.clear();
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRSFirst(sql, QStringLiteral("frm")), 100);
        QVERIFY(model->fillPending());
        QCOMPARE(m_view->loadedRows(), 100);
        QCOMPARE(m_view->activeRow(), 1);
        QCOMPARE(m_spread->TextWithColID(id, 100), QStringLiteral("W20261200100"));
        m_spread->SetFocus(2, 40);
        m_spread->SetColor(-1, -1, 7, 7, QColor(0, 192, 0));
        QVERIFY(model->fillPending()); // the rows read are used without the rest
        QTRY_VERIFY(!model->fillPending());
        QCOMPARE(continued.size(), 1);
        QCOMPARE(continued.first(), QVariantList({101, 350}));
        QCOMPARE(m_view->loadedRows(), 350);
        QCOMPARE(m_view->activeRow(), 40);
        QCOMPARE(model->backColor(3, 7), QColor(0, 192, 0));
        QCOMPARE(model->backColor(3, 300), palette::cellBackground());
        const QStringList streamed = gridTexts();
        QCOMPARE(m_spread->SetbindRS(sql, QStringLiteral("frm")), 350);
        QCOMPARE(streamed, gridTexts());
        QVERIFY(m_sink->shown().isEmpty());
        QVERIFY(log().isEmpty());
    }

    // What needs rows not read yet reads them first: the row count, a row
    // after them, a value for every row, a sort; and anything else on the
    // connection (a write, the connection closing) reads them before it
    // runs, so the list is the one the query gave.
    void whatNeedsTheRestReadsItFirst_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("row count") << 0;
        QTest::newRow("a row not read yet") << 1;
        QTest::newRow("a value for every row") << 2;
        QTest::newRow("a sort") << 3;
        QTest::newRow("a write") << 4;
        QTest::newRow("the connection closing") << 5;
    }
    void whatNeedsTheRestReadsItFirst()
    {
        QFETCH(int, what);
        fillFixture(350);
        SpreadModel *model = m_view->spreadModel();
        const QString id = QStringLiteral("작업지시번호");
        const QString remark = QStringLiteral("비고");
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRSFirst(listQuery(), QStringLiteral("frm")), 100);
        switch (what) {
        case 0: QCOMPARE(m_view->maxRows(), 350); break;
        case 1: QCOMPARE(m_spread->TextWithColID(id, 300), QStringLiteral("W20261200300")); break;
        case 2: QVERIFY(m_view->setText(m_view->colFromId(remark), -1, QStringLiteral("확인"))); break;
        case 3: model->sortByColumn(m_view->colFromId(id), Qt::DescendingOrder); break;
        case 4: {
            DbError err;
            qint64 changed = 0;
            QVERIFY2(gCon->Execute(QStringLiteral("UPDATE WO SET BIGO = '변경'"), &changed, err),
                     qPrintable(err.description));
            QCOMPARE(changed, 350);
            break;
        }
        case 5: gCon->markBroken(); break;
        }
        QCOMPARE(m_view->maxRows(), 350);
        QVERIFY(!model->fillPending());
        QCOMPARE(m_spread->TextWithColID(id, 1),
                 what == 3 ? QStringLiteral("W20261200350") : QStringLiteral("W20261200001"));
        QCOMPARE(m_spread->TextWithColID(id, 350),
                 what == 3 ? QStringLiteral("W20261200001") : QStringLiteral("W20261200350"));
        const QString expected = what == 2 ? QStringLiteral("확인") : QStringLiteral("긴급");
        QCOMPARE(m_spread->TextWithColID(remark, what == 3 ? 51 : 300), expected);
        QVERIFY(m_sink->shown().isEmpty());
        QVERIFY(log().isEmpty());
    }

    // A list replaced or cut before its rest was read lets the open read go:
    // another connection can then empty the write-ahead log, which a reader
    // still on the file prevents.
    void aListDroppedUnreadHoldsNoReadOpen()
    {
        fillFixture(350);
        SqliteEngine other(dbFile());
        DbError err;
        QVERIFY(other.open(err));
        other.setBusyTimeout(0);
        int written = 0;
        // Writes a row from the other connection, then empties the log.
        auto truncated = [&] {
            const QString insert = QStringLiteral("INSERT INTO WO (SEQ) VALUES ('X%1')").arg(++written);
            if (!other.execute(insert, nullptr, nullptr, err))
                return false;
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(other.handle(), "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr);
            const bool done = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
            sqlite3_finalize(st);
            return done;
        };
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRSFirst(listQuery(), QStringLiteral("frm")), 100);
        QVERIFY(!truncated()); // the read is open
        m_view->setMaxRows(0);
        QVERIFY(!m_view->spreadModel()->fillPending());
        QVERIFY(truncated());
        QCOMPARE(m_spread->SetbindRSFirst(listQuery(), QStringLiteral("frm")), 100);
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 352);
        QVERIFY(truncated());
        QCOMPARE(m_spread->SetbindRSFirst(listQuery(), QStringLiteral("frm")), 100);
        m_view->hide(); // hidden before it painted them: the rest is read
        QVERIFY(!m_view->spreadModel()->fillPending());
        QCOMPARE(m_view->loadedRows(), 353);
        QVERIFY(truncated());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRSFirst(listQuery(), QStringLiteral("frm")), 100);
        QVERIFY(m_view->spreadModel()->fillPending());
        delete m_spread;
        m_spread = nullptr;
        delete m_view;
        m_view = nullptr;
        QVERIFY(truncated());
        QCOMPARE(written, 5);
    }

    // A read of the rest that breaks off is reported as a failed fill is,
    // with the caller's caption; the rows before the failure stay.
    void aRestThatBreaksOffIsShownAndLogged()
    {
        fillFixture(350);
        QString sql = listQuery();
        sql.replace(QStringLiteral("'' AS [관리번호]"),
                    QStringLiteral("CAST(CASE WHEN SEQ = 'W20261200250' THEN 'x' ELSE '1' END AS INT) AS [관리번호]"));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRSFirst(sql, QStringLiteral("frm_S_jakupjisi_list_Velmorak")), 100);
        QVERIFY(m_sink->shown().isEmpty());
        QTRY_VERIFY(!m_view->spreadModel()->fillPending());
        QCOMPARE(m_sink->shown().size(), 1);
        QVERIFY2(m_sink->shown().at(0).text.contains(QStringLiteral("Conversion failed")),
                 qPrintable(m_sink->shown().at(0).text));
        const QString logged = QString::fromUtf8(log());
        QVERIFY2(logged.contains(QStringLiteral("ERR LOCATION : frm_S_jakupjisi_list_Velmorak / ")),
                 qPrintable(logged));
        QCOMPARE(m_view->maxRows(), 249);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("작업지시번호"), 249), QStringLiteral("W20261200249"));
        QCOMPARE(m_opened, 0);
    }

    // The home screen's work-order list statement, built line by line as the
    // screen builds it, on the demo plant: the grid holds what the query gives.
    void homeScreenListOnTheDemoPlant()
    {
        gRs.reset();
        gCon.reset();
        const QString demo = m_folder->file("demo.db");
        DbError err;
        QVERIFY2(createDemoDatabase(demo, err), qPrintable(err.description));
        setEngineFactory(
            [demo](const Connection &) -> std::unique_ptr<Engine> { return std::make_unique<SqliteEngine>(demo); });
        QVERIFY(gfDBConnect());

        const QString today = vel::now().toString(QStringLiteral("yyyy-MM-dd"));
        gSql = vel::screens::workorder::sqlWorkOrderList(today, QString());
        const QString sql = gSql;

        ResultSet expected;
        QVERIFY2(gCon->Query(sql, expected, err), qPrintable(err.description));
        QVERIFY(expected.rowCount() > 0);
        QCOMPARE(expected.columnCount(), 20);

        const int n = m_spread->SetbindRS(sql, QStringLiteral("frm_S_jakupjisi_list_Velmorak"));
        QCOMPARE(n, expected.rowCount());
        QVERIFY(m_sink->shown().isEmpty());
        const auto &cols = gridtest::workOrderColumns();
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= 20; ++c) {
                const QVariant raw = expected.at(r - 1, c - 1);
                const QString id = QString::fromUtf8(cols.at(c - 1).id);
                if (cols.at(c - 1).type == CellTypeNumber) {
                    const QString plain = raw.isNull() ? QStringLiteral("0") : vel::numberText(raw.toDouble());
                    QCOMPARE(m_spread->ValueWithColID(id, r), plain);
                    QCOMPARE(m_spread->TextWithColID(id, r),
                             raw.isNull() ? QString() : formatNumber(raw.toDouble(), 0, true));
                } else if (cols.at(c - 1).type == CellTypeEdit) {
                    QCOMPARE(m_spread->TextWithColID(id, r), variantText(raw));
                }
            }
        }
        m_view->resize(1900, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QVERIFY(m_view->grab().save(shotPath(QStringLiteral("grid-home-demo.png"))));
    }

    void screenshotWithKoreanHeaders()
    {
        fillFixture(40);
        m_view->resize(1500, 520);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QCOMPARE(m_spread->SetbindRS(listQuery(), QStringLiteral("frm")), 40);
        // Status colours as the home screen's lower grid uses them.
        m_spread->SetColor(-1, -1, 2, 2, QColor(0, 192, 0));
        m_spread->SetColor(-1, -1, 3, 3, QColor(255, 255, 128));
        m_spread->SetFocus(1, 5);
        QApplication::processEvents();
        const QImage shot = m_view->grab().toImage();
        QVERIFY(shot.save(shotPath(QStringLiteral("grid-workorders.png"))));
        // The header strip is in the header colour, the first row of cells white.
        const int headerY = m_view->columnHeader()->height() / 2 + m_view->frameWidth();
        const int x = m_view->verticalHeader()->width() + m_view->frameWidth() + 3;
        QCOMPARE(QColor(shot.pixel(x, headerY - 12)), palette::headerBackground());
        QCOMPARE(
            QColor(shot.pixel(x, m_view->frameWidth() + m_view->columnHeader()->height() + m_view->rowHeight(1) + 3)),
            QColor(0, 192, 0));
    }

    // A grid with two header rows: the second row's captions come from the
    // columns, the first row's from the merges; 항목, 규격 and 판정 stand over
    // both rows, 측정값 over three columns.
    void twoHeaderRowsWithMergedCaptions()
    {
        SpreadView second;
        clsSpread spread2;
        spread2.Spr(&second);
        spread2.SetInit(0, 6, 40, 0, 16, true, true, false, QStringLiteral("2"), true);
        const char *heads[] = {"항목", "규격", "초물", "중물", "종물", "판정"};
        for (int c = 1; c <= 6; ++c)
            spread2.SetColType(c, QString::fromUtf8(heads[c - 1]), QString::fromUtf8(heads[c - 1]), c <= 2 ? 14 : 9,
                               QString(), c == 6 ? 10 : (c >= 3 ? 13 : 1), 100, 2, true, c >= 3 ? 1 : 0, 2, false,
                               c < 3, false, false, QVariant(), QStringLiteral("-999"));
        spread2.SPCellSpan(QStringLiteral("1"), 1, QStringLiteral("항목"), QStringLiteral("-1000"),
                           QStringLiteral("2"));
        spread2.SPCellSpan(QStringLiteral("2"), 1, QStringLiteral("규격"), QStringLiteral("-1000"),
                           QStringLiteral("2"));
        spread2.SPCellSpan(QStringLiteral("3"), 3, QStringLiteral("측정값"), QStringLiteral("-1000"),
                           QStringLiteral("1"));
        spread2.SPCellSpan(QStringLiteral("6"), 1, QStringLiteral("판정"), QStringLiteral("-1000"),
                           QStringLiteral("2"));
        second.setMaxRows(4);
        const char *items[] = {"외경", "길이", "두께", "외관"};
        for (int r = 1; r <= 4; ++r) {
            spread2.TextWithColID(QStringLiteral("항목"), r, QString::fromUtf8(items[r - 1]));
            spread2.TextWithColID(QStringLiteral("규격"), r, QStringLiteral("%1 ± 0.05").arg(10 * r));
            spread2.ValueWithColID(QStringLiteral("초물"), r, 10 * r + 0.01);
            spread2.ValueWithColID(QStringLiteral("중물"), r, 10 * r - 0.02);
            spread2.ValueWithColID(QStringLiteral("판정"), r, r != 3);
        }
        second.resize(900, 300);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QVERIFY(second.grab().toImage().save(shotPath(QStringLiteral("grid-two-header-rows.png"))));

        // The captions and merges in the model.
        const SpreadModel *model = second.spreadModel();
        QCOMPARE(model->colHeaderRows(), 2);
        const QStringList firstRow = {"항목", "규격", "측정값", "", "", "판정"};
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(model->headerText(c, 0), firstRow.at(c - 1));
            QCOMPARE(model->headerText(c, 1), QString::fromUtf8(heads[c - 1]));
        }
        QStringList spans; // "col,row,cols,rows" of each merge
        for (const SpreadModel::Span &s : model->headerSpans())
            spans << QStringLiteral("%1,%2,%3,%4").arg(s.col).arg(s.row).arg(s.cols).arg(s.rows);
        spans.sort();
        QCOMPARE(spans, (QStringList{"1,0,1,2", "2,0,1,2", "3,0,3,1", "6,0,1,2"}));

        // Where the header shows them: a merged caption covers its columns
        // and rows whole, from any of its cells.
        SpreadColumnHeader *header = second.columnHeader();
        const int h0 = header->headerRowHeight(0);
        const int full = header->viewport()->height();
        QVERIFY(h0 > 0);
        QCOMPARE(full, h0 + header->headerRowHeight(1)); // both rows shown whole
        auto section = [header](int col, int top, int height) {
            return QRect(header->sectionViewportPosition(col - 1), top, header->sectionSize(col - 1), height);
        };
        for (int c : {1, 2, 6}) {
            QCOMPARE(header->captionRect(c, 0), section(c, 0, full));
            QCOMPARE(header->captionRect(c, 1), section(c, 0, full));
        }
        const QRect measured = section(3, 0, h0).united(section(5, 0, h0));
        QCOMPARE(measured.width(), header->sectionSize(2) + header->sectionSize(3) + header->sectionSize(4));
        for (int c = 3; c <= 5; ++c) {
            QCOMPARE(header->captionRect(c, 0), measured);
            QCOMPARE(header->captionRect(c, 1), section(c, h0, full - h0));
        }

        // And in the picture: no edge inside a merge, edges between the
        // cells that are not merged (looked at beside the centred captions).
        const QImage img = header->viewport()->grab().toImage();
        const int x4 = header->sectionViewportPosition(3);              // where column 4 starts
        QCOMPARE(pixelAt(img, x4 - 1, 1), palette::headerBackground()); // inside 측정값
        QCOMPARE(pixelAt(img, x4, 1), palette::headerBackground());
        QCOMPARE(pixelAt(img, x4 - 1, h0 + 1), palette::headerDarkEdge()); // 초물 | 중물
        QCOMPARE(pixelAt(img, x4, h0 + 1), QColor(Qt::white));
        const int x1 = header->sectionViewportPosition(0) + 1;
        const int x3 = header->sectionViewportPosition(2) + 1;
        QCOMPARE(pixelAt(img, x1, h0 - 1), palette::headerBackground()); // 항목 over both rows
        QCOMPARE(pixelAt(img, x1, h0), palette::headerBackground());
        QCOMPARE(pixelAt(img, x3, h0 - 1), palette::headerDarkEdge()); // 측정값 above 초물
        QCOMPARE(pixelAt(img, x3, h0), QColor(Qt::white));
    }
};

QTEST_MAIN(TestGridBind)
#include "tst_gridbind.moc"
