#pragma once
// A plant for the fault and concurrency tests, and the road of one job as a
// terminal process drives it: the home screen on a real embedded database,
// a touch on an order, a touch on a step, "작업시작".
//
// The plant: `orders` open work orders R0001.. (job orders JR0001..), each
// with `steps` steps R0001-01.. that are not started, ordered 100 each.
// Today is 2026-12-12 and no record exists yet, so a correct terminal
// numbers the day's records 20261212001, 002, ... without gaps.

#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "dialogs/frm_msg_001.h"
#include "grid/spreadview.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <sqlite3.h>

namespace road {

using Screen = frm_S_jakupjisi_list_Velmorak;
using RunScreen = frm_S_dayReport_Velmorak;

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
inline const QString kDay = QStringLiteral("20261212");

inline QString orderName(int i) { return QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')); }
inline QString stepName(int order, int step)
{
    return orderName(order) + QStringLiteral("-%1").arg(step, 2, 10, QLatin1Char('0'));
}

// Creates the plant at `path`; empty text when it worked.
inline QString createPlant(const QString &path, int orders, int steps)
{
    vel::db::DbError err;
    if (!vel::db::createSchema(path, err))
        return err.description;
    vel::db::SqliteEngine engine(path);
    if (!engine.open(err))
        return err.description;
    QStringList sql = {
        "INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C01', '대성오토텍(주)')",
        "INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', 'HV300')",
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code) VALUES "
        "('PA', '프론트 범퍼 브라켓 LH', '86513-HV000', '완제품', 'K1', 'EA')",
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P10', '사출')",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('E01', '김민수')",
    };
    for (int o = 1; o <= orders; ++o) {
        const QString seq = orderName(o);
        sql << QStringLiteral("INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, "
                              "Job_Order_No, Project_Code, Project_Name, Demand_su) VALUES "
                              "('M%1', '2026-12-01', 'C01', 'PO-%1', 'J%1', 'PJ', '양산', 100)")
                   .arg(seq);
        sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, "
                              "QTY, bigo, end_yn, end_date) VALUES ('%1', 'M%1', 'PA', '2026-12-10', 100, 0, '', '1', "
                              "NULL)")
                   .arg(seq);
        for (int s = 1; s <= steps; ++s)
            sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, "
                                  "process_code, Wan_date, Progress, qty, EMPLOYEE_Su, employee_No, END_YN) VALUES "
                                  "('%1', '%2', %3, 'PA', 'P10', '2026-12-20', 100, 0, 1, 'E01', '1')")
                       .arg(stepName(o, s), seq)
                       .arg(s);
    }
    if (!engine.beginTransaction(err))
        return err.description;
    for (const QString &s : sql)
        if (!engine.execute(s, nullptr, nullptr, err))
            return err.description + QStringLiteral(": ") + s;
    if (!engine.commitTransaction(err))
        return err.description;
    return QString();
}

// Connects gCon to the embedded file at `path`; a busy time-out of
// `busyMs` when not negative.
inline bool connectTo(const QString &path, int busyMs = -1)
{
    vel::db::setEngineFactory([path, busyMs](const vel::db::Connection &) {
        auto e = std::make_unique<vel::db::SqliteEngine>(path);
        if (busyMs >= 0)
            e->setBusyTimeout(busyMs);
        return e;
    });
    vel::db::connectSettings().DBNAME = QStringLiteral("VELMORAK");
    return gfDBConnect();
}

inline int rowWith(vel::grid::SpreadView *view, const QString &colId, const QString &text)
{
    const int col = view->colFromId(colId);
    for (int r = 1; r <= view->maxRows(); ++r)
        if (view->text(col, r) == text)
            return r;
    return -1;
}

// Closes every notice (frm_MSG_001) that opens and keeps its text.
class NoticeCatcher : public QObject {
public:
    QStringList texts;
    NoticeCatcher()
    {
        auto *t = new QTimer(this);
        t->setInterval(5);
        connect(t, &QTimer::timeout, this, [this] {
            if (auto *m = qobject_cast<frm_MSG_001 *>(QApplication::activeModalWidget())) {
                if (!m->property("caught").toBool()) {
                    m->setProperty("caught", true);
                    texts << m->Lb_msg->text();
                    m->Command14->click();
                }
            }
        });
        t->start();
    }
};

// The home screen, shown.
inline Screen *homeScreen()
{
    auto *s = vel::ui::form<Screen>();
    if (!s->isVisible())
        s->show();
    return s;
}

// What one press of "작업시작" came to.
struct StartOutcome {
    bool started = false;
    QString number;   // the record the run screen was given
    QString notice;   // the notices shown, joined with '|'
};

// The operator's road on the home screen: refresh, touch the order, touch
// the step, "작업시작". When the run screen comes up it is put away again and
// the home screen shown, as the run screen's job end will later do.
inline StartOutcome startStep(const QString &order, const QString &step, NoticeCatcher &notices)
{
    StartOutcome out;
    notices.texts.clear();
    Screen *s = homeScreen();
    s->btnFind_Click();
    const int orderRow = rowWith(s->ss, QStringLiteral("작업지시번호"), order);
    if (orderRow < 1) {
        out.notice = QStringLiteral("<order not listed>");
        return out;
    }
    s->ss->setActiveCell(1, orderRow);
    s->ss_Click(1, orderRow);
    const int stepRow = rowWith(s->ss2, QStringLiteral("작업지시세부번호"), step);
    if (stepRow < 1) {
        out.notice = QStringLiteral("<step not listed>");
        return out;
    }
    s->ss2->setActiveCell(1, stepRow);
    s->btnStart_Click();
    auto *run = vel::ui::loadedForm<RunScreen>();
    if (run && run->isVisible() && !s->isVisible()) {
        out.started = true;
        out.number = run->lblOp_seq_sub->text();
        run->hide();
        s->show();
    }
    out.notice = notices.texts.join(QLatin1Char('|'));
    return out;
}

// ---- checks on the file, through SQLite's own API --------------------------------

inline QList<QStringList> rawRows(sqlite3 *db, const char *sql)
{
    QList<QStringList> out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        out << QStringList{QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db))};
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            row << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
        }
        out << row;
    }
    sqlite3_finalize(st);
    return out;
}

// Everything that must hold on the plant after any number of starts, whole
// or cut off: the file is sound; every record of the day has a unique
// number, and the day's numbers run 001.. without gaps (a cut batch leaves
// no number behind); a step is in progress exactly when it has one record,
// not started exactly when it has none; a work order is in progress exactly
// when one of its steps is. Empty list when all holds.
inline QStringList plantFaults(const QString &path, int *records = nullptr)
{
    QStringList faults;
    // The engine's own handle: the tables' text collation lives there.
    vel::db::SqliteEngine engine(path);
    vel::db::DbError err;
    if (!engine.open(err))
        return {QStringLiteral("cannot open the file: ") + err.description};
    sqlite3 *db = engine.handle();
    auto rawRows = [](sqlite3 *h, const char *sql) {
        auto rows = road::rawRows(h, sql);
        if (!rows.isEmpty() && rows.first().value(0).startsWith(QLatin1String("<error>")))
            qWarning("%s: %s", sql, qPrintable(rows.first().value(0)));
        return rows;
    };
    const auto check = rawRows(db, "PRAGMA integrity_check");
    if (check != QList<QStringList>{QStringList{QStringLiteral("ok")}})
        faults << QStringLiteral("integrity_check: ") + (check.isEmpty() ? QString() : check.first().join(' '));

    const auto numbers = rawRows(db, "SELECT Op_Seq_sub, Op_Seq FROM P_SANGSAN_MASTER ORDER BY Op_Seq_sub");
    QSet<QString> seen;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString n = numbers.at(i).value(0);
        if (seen.contains(n))
            faults << QStringLiteral("number %1 given twice").arg(n);
        seen.insert(n);
        if (numbers.at(i).value(1) != n)
            faults << QStringLiteral("record %1 has Op_Seq %2").arg(n, numbers.at(i).value(1));
        const QString expected = kDay + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (n != expected)
            faults << QStringLiteral("record %1 where %2 was due").arg(n, expected);
    }
    if (records)
        *records = int(numbers.size());

    for (const auto &r : rawRows(db, "SELECT S.SEQ_SUB, S.END_YN, COUNT(P.Op_Seq_sub) FROM B_JAKUPJISI_MASTER_SUB S "
                                     "LEFT JOIN P_SANGSAN_MASTER P ON P.Seq_Sub = S.SEQ_SUB GROUP BY S.SEQ_SUB, S.END_YN")) {
        const bool running = r.value(1) == QLatin1String("2");
        const int n = r.value(2).toInt();
        if ((running && n != 1) || (!running && n != 0) || (r.value(1) != QLatin1String("1") && !running))
            faults << QStringLiteral("step %1 has status %2 and %3 records").arg(r.value(0), r.value(1)).arg(n);
    }
    for (const auto &r : rawRows(db, "SELECT M.SEQ, M.end_yn, (SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB S "
                                     "WHERE S.SEQ = M.SEQ AND S.END_YN = '2') FROM B_JAKUPJISI_MASTER M")) {
        const bool running = r.value(2).toInt() > 0;
        if (r.value(1) != (running ? QLatin1String("2") : QLatin1String("1")))
            faults << QStringLiteral("order %1 has status %2 with %3 running steps").arg(r.value(0), r.value(1), r.value(2));
    }
    for (const auto &r : rawRows(db, "SELECT Op_Seq_sub, Seq_Sub, Seq FROM P_SANGSAN_MASTER P WHERE NOT EXISTS "
                                     "(SELECT 1 FROM B_JAKUPJISI_MASTER_SUB S WHERE S.SEQ_SUB = P.Seq_Sub AND S.SEQ = P.Seq)"))
        faults << QStringLiteral("record %1 names step %2 of %3").arg(r.value(0), r.value(1), r.value(2));
    for (const char *sql : {"SELECT COUNT(*) FROM P_SANGSAN_MASTER", "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB"})
        if (road::rawRows(db, sql).value(0).value(0).startsWith(QLatin1String("<error>")))
            faults << QStringLiteral("cannot read: ") + QString::fromUtf8(sql);
    return faults;
}

// Steps not started yet, in plant order.
inline QList<QPair<QString, QString>> openSteps(const QString &path)
{
    QList<QPair<QString, QString>> out;
    vel::db::SqliteEngine engine(path);
    vel::db::DbError err;
    if (!engine.open(err))
        return out;
    for (const auto &r : rawRows(engine.handle(), "SELECT SEQ, SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN = '1' "
                                                  "ORDER BY SEQ_SUB"))
        if (!r.value(0).startsWith(QLatin1String("<error>")))
            out.append({r.value(0), r.value(1)});
    return out;
}

} // namespace road
