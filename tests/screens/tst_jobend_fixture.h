#pragma once
// A small plant for the job-end and completion tests, dated around a fixed
// "now" (2026-12-12 10:30:25), and the tools the tests share: an engine
// wrapper that records every statement text it runs and can be told to fail
// one, connections on the same file, and plain reads of the tables.
//
//   WO-1  header '2', requested 120 (order qty 100), product PA
//         S1-01 '3' (finished), S1-02 '2' target 100, record 20261212001
//         stints of S1-02: 1 E01 open since 08:00, 2 E02 08:10-08:20 (10 min),
//                          3 E03 open since 09:15
//   WO-2  header '2', requested 60: S2-01 '2' (record 20261212002, stint 1
//         E01 open since 08:30) and S2-02 '2' (record 20261212003), target 50
//   WO-3  header '2': S3-01 '2' (record 20261212004), S3-02 without status
//   WO-4  header already '3': S4-01 '2' (record 20261212005), its only step
//   WO-5  header '2': S5-01 '2' (record 20261211001), its only step, started
//         yesterday at 22:50, requested 40

#include "plantfixture.h"
#include "plantrows.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/connection.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "screens/run/jobend.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTest>

#include <memory>

namespace jobendfixture {

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30, 25));
inline const QString kToday = QStringLiteral("2026-12-12");

// A statement text from its lines, each after one line feed.
inline QString text(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += QChar(10) + l;
    return s;
}

inline QStringList statements()
{
    using namespace vel::test::plant;
    QStringList s = masterRows({"PA", "PB"}, {"P10", "P20"}, {"E01", "E02", "E03"});
    s << row(SalesLine{.manageNo = "M1", .jobOrderNo = "JO-1", .demand = 120})
      << row(SalesLine{.manageNo = "M2", .jobOrderNo = "JO-2", .demand = 60});
    // Work orders.
    s << row(Order{.seq = "WO-1", .manageNo = "M1", .jisiDate = "2026-12-10", .orderQty = 100, .qty = 0, .endYn = "2"})
      << row(Order{.seq = "WO-2", .manageNo = "M2", .jisiDate = "2026-12-10", .orderQty = 60, .qty = 0, .endYn = "2"})
      << row(Order{.seq = "WO-3", .manageNo = "M2", .jisiDate = "2026-12-10", .orderQty = 60, .qty = 0, .endYn = "2"})
      << row(Order{.seq = "WO-4",
                   .manageNo = "M2",
                   .jisiDate = "2026-12-10",
                   .orderQty = 60,
                   .qty = 60,
                   .endYn = "3",
                   .endDate = "2026-12-11"})
      << row(Order{.seq = "WO-5",
                   .manageNo = "M2",
                   .product = "PB",
                   .jisiDate = "2026-12-10",
                   .orderQty = 40,
                   .qty = 0,
                   .endYn = "2"});
    // Steps.
    const auto step = [](const QString &sub, const QString &order, int sun, const QString &product,
                         const QString &process, double target, double good, int workers, const Text &status) {
        return row(Step{.seqSub = sub,
                        .seq = order,
                        .jakupSun = sun,
                        .product = product,
                        .process = process,
                        .progress = target,
                        .qty = good,
                        .workers = workers,
                        .employeeNo = "E01",
                        .endYn = status});
    };
    s << row(Step{.seqSub = "S1-01",
                  .seq = "WO-1",
                  .jakupSun = 1,
                  .process = "P10",
                  .progress = 100,
                  .qty = 100,
                  .workers = 1,
                  .employeeNo = "E01",
                  .endYn = "3",
                  .endDate = "2026-12-11"})
      << step("S1-02", "WO-1", 2, "PA", "P20", 100, 0, 2, "2") << step("S2-01", "WO-2", 1, "PA", "P10", 50, 0, 1, "2")
      << step("S2-02", "WO-2", 2, "PA", "P20", 50, 0, 1, "2") << step("S3-01", "WO-3", 1, "PA", "P10", 50, 0, 1, "2")
      << step("S3-02", "WO-3", 2, "PA", "P20", 50, 0, 1, std::nullopt)
      << step("S4-01", "WO-4", 1, "PA", "P10", 50, 0, 1, "2") << step("S5-01", "WO-5", 1, "PB", "P10", 10, 0, 1, "2");
    // Production records, as the job start writes them.
    s << row(Record{.prodNo = "WO-1",
                    .seq = "WO-1",
                    .seqSub = "S1-02",
                    .opSeq = "20261212001",
                    .processCode = "P20",
                    .productCode = "PA",
                    .jisiQty = "100",
                    .qty = "0",
                    .badQty = "0",
                    .sdate = "2026-12-12",
                    .edate = "",
                    .stime = "08:00",
                    .etime = "",
                    .min = "0",
                    .pauseCheck = "0",
                    .jisiDate = "2026-12-10",
                    .jakupDate = "2026-12-12",
                    .employeeSu = "2",
                    .employeeNo = "E01",
                    .lastDate = "2026-12-12",
                    .lastTime = "080000",
                    .userId = ""});
    const auto record = [](const QString &order, const QString &step, const QString &number, const QString &product,
                           const QString &date, const QString &time) {
        return row(Record{.prodNo = order,
                          .seq = order,
                          .seqSub = step,
                          .opSeq = number,
                          .productCode = product,
                          .qty = "0",
                          .sdate = date,
                          .edate = "",
                          .stime = time,
                          .etime = "",
                          .min = "0",
                          .pauseCheck = "0"});
    };
    s << record("WO-2", "S2-01", "20261212002", "PA", "2026-12-12", "08:30")
      << record("WO-2", "S2-02", "20261212003", "PA", "2026-12-12", "08:40")
      << record("WO-3", "S3-01", "20261212004", "PA", "2026-12-12", "09:00")
      << record("WO-4", "S4-01", "20261212005", "PA", "2026-12-12", "09:00")
      << record("WO-5", "S5-01", "20261211001", "PB", "2026-12-11", "22:50");
    // Worker stints.
    s << row(Stint{
        .idx = "1", .seq = "WO-1", .seqSub = "S1-02", .employeeNo = "E01", .sdate = "2026-12-12", .stime = "08:00"})
      << row(Stint{.idx = "2",
                   .seq = "WO-1",
                   .seqSub = "S1-02",
                   .employeeNo = "E02",
                   .sdate = "2026-12-12",
                   .stime = "08:10",
                   .edate = "2026-12-12",
                   .etime = "08:20",
                   .totalTime = "10"})
      << row(Stint{.idx = "3",
                   .seq = "WO-1",
                   .seqSub = "S1-02",
                   .employeeNo = "E03",
                   .sdate = "2026-12-12",
                   .stime = "09:15"})
      << row(Stint{.idx = "1",
                   .seq = "WO-2",
                   .seqSub = "S2-01",
                   .employeeNo = "E01",
                   .sdate = "2026-12-12",
                   .stime = "08:30"});
    return s;
}

// Records every statement text run on any connection and fails the first
// one containing `failOn` (when set) with a statement error.
struct Probe {
    static QStringList &executed()
    {
        static QStringList list;
        return list;
    }
    static QString &failOn()
    {
        static QString text;
        return text;
    }
};

class ProbeEngine : public vel::db::Engine {
public:
    explicit ProbeEngine(const QString &path) : m_inner(path) {}
    QString kind() const override { return m_inner.kind(); }
    bool open(vel::db::DbError &err) override { return m_inner.open(err); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    bool beginTransaction(vel::db::DbError &err) override { return m_inner.beginTransaction(err); }
    bool commitTransaction(vel::db::DbError &err) override { return m_inner.commitTransaction(err); }
    bool rollbackTransaction(vel::db::DbError &err) override { return m_inner.rollbackTransaction(err); }
    bool inTransaction() const override { return m_inner.inTransaction(); }
    bool useDatabase(const QString &name, vel::db::DbError &err) override { return m_inner.useDatabase(name, err); }
    bool execute(const QString &sql, vel::db::ResultSet *result, qint64 *rowsAffected, vel::db::DbError &err) override
    {
        Probe::executed().append(sql);
        if (!Probe::failOn().isEmpty() && sql.contains(Probe::failOn())) {
            err.number = vel::db::kErrCommand;
            err.description = QStringLiteral("forced failure");
            return false;
        }
        return m_inner.execute(sql, result, rowsAffected, err);
    }

private:
    vel::db::SqliteEngine m_inner;
};

// Every connection opened from now on reaches `path` through the probe.
inline void useFile(const QString &path)
{
    vel::db::setEngineFactory([path](const vel::db::Connection &) { return std::make_unique<ProbeEngine>(path); });
    vel::db::connectSettings().DBNAME = QStringLiteral("VELMORAK");
}

// The plant in `plant`'s folder and gCon on it through the probe, with
// nothing recorded and nothing set to fail yet; empty text when it worked.
inline QString open(vel::test::PlantFixture &plant)
{
    const QString failed = plant.create(statements());
    if (!failed.isEmpty())
        return failed;
    useFile(plant.db());
    if (!gfDBConnect())
        return QStringLiteral("no connection to ") + plant.db();
    Probe::executed().clear();
    Probe::failOn().clear();
    return QString();
}

// What each job-end and completion test starts from: the clock at kNow, a
// fresh plant in a folder of its own, gCon on it through the probe, no
// user. The test classes call these from their init and cleanup slots.
class Case : public QObject {
protected:
    vel::FixedClock m_clock{kNow};
    std::unique_ptr<vel::ScopedClock> m_scopedClock;
    std::unique_ptr<vel::test::PlantFixture> m_plant;
    QString m_db; // the plant's file

    void startCase() { m_scopedClock = std::make_unique<vel::ScopedClock>(m_clock); }

    // False, and the test failed with the reason, when the plant is not ready.
    bool startTest()
    {
        m_clock.set(kNow);
        m_plant = std::make_unique<vel::test::PlantFixture>();
        m_db = m_plant->db();
        const QString failed = open(*m_plant);
        gUserID.clear();
        if (!failed.isEmpty())
            QTest::qFail(qPrintable(failed), __FILE__, __LINE__);
        return failed.isEmpty();
    }

    void endTest()
    {
        m_plant.reset();
        Probe::failOn().clear();
    }
};

// A second terminal's connection on the same file.
inline std::unique_ptr<vel::db::Connection> openConnection()
{
    auto c = std::make_unique<vel::db::Connection>();
    vel::db::DbError err;
    if (!c->Open(err) || !c->setDefaultDatabase(QStringLiteral("VELMORAK"), err))
        return nullptr;
    return c;
}

// Plain reads, on a connection of their own (outside the probe's record).
inline vel::db::ResultSet select(const QString &path, const QString &sql)
{
    vel::db::SqliteEngine engine(path);
    vel::db::DbError err;
    vel::db::ResultSet rs;
    if (!engine.open(err) || !engine.execute(sql, &rs, nullptr, err))
        qFatal("fixture query failed: %s\n%s", qPrintable(err.description), qPrintable(sql));
    return rs;
}

inline QVariant scalar(const QString &path, const QString &sql)
{
    const vel::db::ResultSet rs = select(path, sql);
    return rs.rowCount() > 0 ? rs.at(0, 0) : QVariant();
}

// Raw SQLite (no translation) on the file: triggers and the like.
inline bool raw(const QString &path, const QString &script)
{
    vel::db::DbError err;
    vel::db::SqliteEngine engine(path);
    return engine.open(err) && engine.executeRaw(script, err);
}

// A whole table as text rows, columns separated by '|', in rowid order:
// used to prove that nothing changed.
inline QStringList dump(const QString &path, const QString &table)
{
    const vel::db::ResultSet rs = select(path, QStringLiteral("SELECT * FROM ") + table);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant &v = rs.at(r, c);
            cells << (vel::db::isSqlNull(v) ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList writtenTables()
{
    return {"B_JAKUPJISI_MASTER", "B_JAKUPJISI_MASTER_SUB", "P_SANGSAN_MASTER", "P_SANGSAN_USER",
            "S_PRODUCT_STORE",    "P_PRODUCT_STORE",        "P_PRODUCT_IPGO"};
}

// Every table the job end and the completion write, dumped.
inline QStringList dumpAll(const QString &path)
{
    QStringList out;
    for (const QString &t : writtenTables()) {
        out << QStringLiteral("== ") + t;
        out << dump(path, t);
    }
    return out;
}

// The labels of the run screen with a job loaded, as its load fills them.
struct Job {
    QString order, step, record, product, productName, demand, target, startDate, startTime;
};

inline Job job(const QString &step)
{
    if (step == QLatin1String("S1-02"))
        return {"WO-1", "S1-02", "20261212001", "PA", "프론트 범퍼 브라켓 LH", "120", "100", kToday, "08:00"};
    if (step == QLatin1String("S2-01"))
        return {"WO-2", "S2-01", "20261212002", "PA", "프론트 범퍼 브라켓 LH", "60", "50", kToday, "08:30"};
    if (step == QLatin1String("S2-02"))
        return {"WO-2", "S2-02", "20261212003", "PA", "프론트 범퍼 브라켓 LH", "60", "50", kToday, "08:40"};
    if (step == QLatin1String("S3-01"))
        return {"WO-3", "S3-01", "20261212004", "PA", "프론트 범퍼 브라켓 LH", "60", "50", kToday, "09:00"};
    if (step == QLatin1String("S4-01"))
        return {"WO-4", "S4-01", "20261212005", "PA", "프론트 범퍼 브라켓 LH", "60", "50", kToday, "09:00"};
    return {"WO-5", "S5-01", "20261211001", "PB", "리어 범퍼 브라켓 RH", "40", "10", "2026-12-11", "22:50"};
}

inline vel::screens::run::JobEndInput input(const Job &j, const QString &good)
{
    vel::screens::run::JobEndInput in;
    in.lblJakupdate = QStringLiteral("2026-12-10");
    in.lbljuya = QStringLiteral("주간");
    in.lblOp_seq_sub = j.record;
    in.lblProduct_name = j.productName;
    in.lblSeq_Sub = j.step;
    in.lbl_jakupjisi_num = j.order;
    in.lblProduct_code = j.product;
    in.lblDemand_Su = j.demand;
    in.lblJakup_Cnt = good;
    in.lblOk_Cnt = good;
    in.lblJisi_Cnt = j.target;
    in.lblJakupsu = QStringLiteral("2");
    in.lblemployee_no = QStringLiteral("E01");
    in.lblStDate = j.startDate;
    in.lblStTime = j.startTime;
    return in;
}

} // namespace jobendfixture
