#pragma once
// The plant files the screen benchmarks share: 20,000 open work orders with
// 100,000 steps and `records` production records of history, made once by
// generatePlant in /tmp (about a minute for 1,000,000 records) and reused
// between runs and between benchmarks; delete them to rebuild. The plant is
// dated from kPlantNow, so every benchmark that makes or reads one runs on
// that clock.

#include "benchsqlite.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/sqltext.h"
#include "db/tsql/translator.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace benchplant {

inline const QDateTime kPlantNow(QDate(2026, 12, 12), QTime(9, 30, 0));
inline const QString kPlantToday = QStringLiteral("2026-12-12");

// What the main of every screen benchmark sets up first: the offscreen
// application in the house style at design size, no message boxes, `clock`
// as the program's clock and a temporary program folder (its error log).
class ScreenBenchProgram {
public:
    ScreenBenchProgram(int &argc, char **argv, const vel::Clock &clock) : m_app(offscreen(argc), argv), m_clock(clock)
    {
        vel::ui::applyHouseStyle(m_app);
        vel::ui::setDisplaySizeOverride(vel::ui::designSize());
        vel::setMessageSink(nullptr);
        vel::setProgramFolder(m_folder.path());
    }
    QTemporaryDir &folder() { return m_folder; }

private:
    static int &offscreen(int &argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication m_app;
    vel::ScopedClock m_clock;
    QTemporaryDir m_folder;
};

inline QString plantPath(qint64 records) { return QStringLiteral("/tmp/vel_bench_workorder_%1.db").arg(records); }

// A plant file made once and reused: kept while `current` finds in it what
// the generator makes today, else deleted (with its journal) and made again
// on a fresh schema by `fill`.
inline bool ensureFile(const QString &path, const std::function<bool(sqlite3 *)> &current,
                       const std::function<bool(const QString &, QString &)> &fill)
{
    using namespace vel::db;
    DbError err;
    if (QFile::exists(path)) {
        SqliteEngine engine(path);
        if (engine.open(err) && current(engine.handle()))
            return true;
        engine.close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    QString error;
    if (!createSchema(path, err) || !fill(path, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.isSet() ? err.description : error));
        return false;
    }
    return true;
}

// A plant filled by one script of plain SQLite statements.
inline bool ensureScripted(const QString &path, const std::function<bool(sqlite3 *)> &current, const QString &script)
{
    return ensureFile(path, current, [&script](const QString &file, QString &error) {
        vel::db::DbError err;
        const bool ok = vel::db::SqliteEngine::runRawScript(file, script, err);
        error = err.description;
        return ok;
    });
}

// The plant with `records` production records of history, made once. A file
// made by an older generator (no machine-process pairs) is made again.
inline bool ensurePlant(qint64 records)
{
    using namespace vel::db;
    const auto current = [records](sqlite3 *db) {
        return countOf(db, "SELECT COUNT(*) FROM P_SANGSAN_MASTER") >= records
            && countOf(db, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ LIKE 'WO%'") > 0
            && countOf(db, "SELECT COUNT(*) FROM B_EQUIPMENT_TIME") > 0;
    };
    return ensureFile(plantPath(records), current, [records](const QString &path, QString &error) {
        DbError err;
        SqliteEngine engine(path);
        if (!engine.open(err)) {
            error = err.description;
            return false;
        }
        PlantSize size;
        size.historyRecords = records;
        if (!generatePlant(engine.handle(), size, &error))
            return false;
        sqlite3_exec(engine.handle(), "ANALYZE", nullptr, nullptr, nullptr);
        return true;
    });
}

// A first step of a work order, neither started: what the start benchmarks
// start and take back.
struct StartTarget {
    QString order;
    QString step;
};

inline StartTarget pickStartTarget()
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    gCon->Query(QStringLiteral("SELECT TOP 1 S.SEQ, S.SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB S JOIN B_JAKUPJISI_MASTER M "
                               "ON M.SEQ = S.SEQ WHERE S.END_YN = '1' AND M.end_yn = '1' AND S.Jakup_Sun = 1 "
                               "ORDER BY S.SEQ_SUB"),
                rs, err);
    if (rs.rowCount() != 1)
        return {};
    return {rs.at(0, 0).toString(), rs.at(0, 1).toString()};
}

// Takes back what a start (and an end) of `t` wrote: its record, its stints,
// the step's quantity and the statuses, so every iteration starts the same
// step on tables of the same size.
inline bool undoStart(const StartTarget &t)
{
    vel::db::DbError err;
    const QString step = gfSqlStr(t.step);
    return gCon->Execute(QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1'").arg(step), nullptr, err)
        && gCon->Execute(QStringLiteral("DELETE FROM P_SANGSAN_USER WHERE Seq_sub = '%1'").arg(step), nullptr, err)
        && gCon->Execute(
            QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '1', QTY = 0 WHERE SEQ_SUB = '%1'").arg(step),
            nullptr, err)
        && gCon->Execute(
            QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '1' WHERE SEQ = '%1'").arg(gfSqlStr(t.order)),
            nullptr, err);
}

// Makes `path` the database of the program's connection (gCon).
inline bool connectTo(const QString &path)
{
    using namespace vel::db;
    gRs.reset();
    gCon.reset();
    setEngineFactory([path](const Connection &) { return std::make_unique<SqliteEngine>(path); });
    connectSettings().DBNAME = QStringLiteral("VELMORAK");
    return gfDBConnect();
}

inline vel::db::SqliteEngine *engine() { return static_cast<vel::db::SqliteEngine *>(gCon->engine()); }

// The screen T alone, loaded afresh on the connected plant and shown at
// design size.
template <class T>
T *showScreen()
{
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *s = vel::ui::form<T>();
    s->show();
    if (!QTest::qWaitForWindowExposed(s))
        std::fprintf(stderr, "the screen was not exposed\n");
    QApplication::processEvents();
    return s;
}

// Prints the statements `tsql` becomes on the connected plant, each with its
// query plan.
inline void printPlans(const QString &label, const QString &tsql)
{
    QString error;
    auto script = engine()->translator().translateUncached(tsql, error);
    std::fprintf(stderr, "-- %s\n", qPrintable(label));
    if (!script) {
        std::fprintf(stderr, "   (not translated: %s)\n", qPrintable(error));
        return;
    }
    for (const auto &step : script->steps) {
        if (step.sql.isEmpty())
            continue;
        std::fprintf(stderr, "   %s\n", qPrintable(QString(step.sql).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + step.sql).toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(engine()->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "   %s\n", sqlite3_errmsg(engine()->handle()));
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            std::fprintf(stderr, "     plan: %s\n", reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
}

// The first row of `view` whose cell in column `id` reads `text`; -1 when none.
inline int rowOf(vel::grid::SpreadView *view, const QString &id, const QString &text)
{
    const int col = view->colFromId(id);
    for (int r = 1; r <= view->maxRows(); ++r)
        if (view->text(col, r) == text)
            return r;
    return -1;
}

} // namespace benchplant
