#pragma once
// A plant for the fault and concurrency tests, and the road of one job as a
// terminal process drives it: the home screen on a real embedded database,
// a touch on an order, a touch on a step, "작업시작".
//
// The plant: `orders` open work orders R0001.. (job orders JR0001..), each
// with `steps` steps R0001-01.. that are not started, ordered 100 each.
// Today is 2026-12-12 and no record exists yet, so a correct terminal
// numbers the day's records 20261212001, 002, ... without gaps.

#include "gridtouch.h"
#include "notices.h"
#include "plantfixture.h"
#include "plantrows.h"

#include "db/dbhelpers.h"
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

// The plant's rows.
inline QStringList plantStatements(int orders, int steps)
{
    using namespace vel::test::plant;
    QStringList sql = masterRows({"PA"}, {"P10"}, {"E01"});
    for (int o = 1; o <= orders; ++o) {
        const QString seq = orderName(o);
        const QString manage = QStringLiteral("M") + seq;
        sql << row(customerLine(manage, QStringLiteral("PO-") + seq, QStringLiteral("J") + seq, 100));
        sql << row(Order{.seq = seq,
                         .manageNo = manage,
                         .jisiDate = "2026-12-10",
                         .orderQty = 100,
                         .qty = 0,
                         .bigo = "",
                         .endYn = "1"});
        for (int s = 1; s <= steps; ++s)
            sql << row(Step{.seqSub = stepName(o, s),
                            .seq = seq,
                            .jakupSun = s,
                            .process = "P10",
                            .wanDate = "2026-12-20",
                            .progress = 100,
                            .qty = 0,
                            .workers = 1,
                            .employeeNo = "E01",
                            .endYn = "1"});
    }
    return sql;
}

// Creates the plant at `path`; empty text when it worked.
inline QString createPlant(const QString &path, int orders, int steps)
{
    return vel::test::createPlant(path, plantStatements(orders, steps), true);
}

// Connects gCon to the embedded file at `path`; a busy time-out of
// `busyMs` when not negative.
inline bool connectTo(const QString &path, int busyMs = -1) { return vel::test::connectEmbedded(path, busyMs); }

using vel::test::rowWith;

// Closes every notice (frm_MSG_001) that opens and keeps its text.
using vel::test::NoticeCatcher;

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
    QString number; // the record the run screen was given
    QString notice; // the notices shown, joined with '|'
};

// How the run screen comes up from the home screen for a step.
enum class Open {
    Start,  // "작업시작" on a step not started (or ended short of its target)
    Reopen, // "생산작업현황" on a running step
};

// The operator's road on the home screen: refresh, touch the order, touch
// the step, "작업시작" (or "생산작업현황"). When the run screen comes up it
// is put away again and the home screen shown, unless `stay`: then it stays
// in front for endJob.
inline StartOutcome startStep(const QString &order, const QString &step, NoticeCatcher &notices, bool stay = false,
                              Open how = Open::Start)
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
    if (how == Open::Start)
        s->btnStart_Click();
    else
        s->btnDayReport_Click();
    auto *run = vel::ui::loadedForm<RunScreen>();
    if (run && run->isVisible() && !s->isVisible()) {
        out.started = true;
        out.number = run->lblOp_seq_sub->text();
        if (!stay) {
            run->hide();
            s->show();
        }
    }
    out.notice = notices.texts.join(QLatin1Char('|'));
    return out;
}

inline const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
inline const QString kFinal = QStringLiteral("최종작업완료.");

// What one press of "작업종료" came to.
struct EndOutcome {
    bool saved = false;     // "저장이 완료되었습니다."
    bool completed = false; // and "최종작업완료.": the work order is complete
    QString notice;         // the notices shown, joined with '|'
};

// On the run screen in front: the good quantity entered (as the keypad
// leaves it in both labels), then "작업종료". A saved end goes back to the
// home screen by itself; otherwise the run screen is put away here.
inline EndOutcome endJob(const QString &quantity, NoticeCatcher &notices)
{
    EndOutcome out;
    notices.texts.clear();
    auto *run = vel::ui::loadedForm<RunScreen>();
    if (!run || !run->isVisible()) {
        out.notice = QStringLiteral("<no run screen>");
        return out;
    }
    // A step ended by another terminal just before its run screen loaded
    // leaves the screen empty; "작업종료" then does nothing.
    const bool loaded = !run->lblOp_seq_sub->text().isEmpty();
    run->lblOk_Cnt->setText(quantity);
    run->lblJakup_Cnt->setText(quantity);
    run->btnEnd->click();
    out.notice = notices.texts.join(QLatin1Char('|'));
    if (!loaded && out.notice.isEmpty())
        out.notice = QStringLiteral("<no job loaded>");
    out.saved = notices.texts.value(0) == kSaved;
    out.completed = out.saved && notices.texts.value(1) == kFinal;
    if (auto *still = vel::ui::loadedForm<RunScreen>(); still && still->isVisible()) {
        still->hide();
        homeScreen();
    }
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

// Everything that must hold on the plant after any number of starts and
// ends, whole or cut off:
// - the file is sound;
// - every record of the day has a unique number, and the day's numbers run
//   001.. without gaps (a cut batch leaves no number behind; a step keeps its
//   one record when it is started again after an end short of its target);
// - a step not started has no record; one ended short ('1' again) has its
//   record, paused, with the step's quantity; a running step has one record;
//   a finished step ('3') has one record, ended, with the step's quantity and
//   its end date;
// - a work order is running while one of its steps runs, untouched ('1')
//   only while none of its steps has a record, and complete ('3') exactly
//   when all of its steps are finished; then its completion is posted once:
//   one receipt, one work-in-process addition and removal, one
//   finished-product addition, each of the requested quantity, and none for
//   an order not complete;
// - every ledger row's balance (JEGO_SU) is the sum of the movements of its
//   product up to and including it (additions IPGO_SU, removals culgo_su),
//   in the order the completion reads balances: by date, then idx.
// Empty list when all holds.
inline QStringList plantFaults(const QString &path, int *records = nullptr)
{
    QStringList faults;
    // The engine's own handle: the tables' text collation lives there.
    vel::db::SqliteEngine engine(path);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return {QStringLiteral("cannot open the file: ") + err.description};
    sqlite3 *db = engine.handle();
    auto rawRows = [&faults](sqlite3 *h, const char *sql) {
        auto rows = road::rawRows(h, sql);
        if (!rows.isEmpty() && rows.first().value(0).startsWith(QLatin1String("<error>")))
            faults << QStringLiteral("cannot read (%1): %2").arg(QString::fromUtf8(sql), rows.first().value(0));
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

    const auto same = [](const QString &a, const QString &b) { return qAbs(a.toDouble() - b.toDouble()) < 1e-9; };
    for (const auto &r : rawRows(db,
                                 "SELECT S.SEQ_SUB, S.END_YN, COUNT(P.Op_Seq_sub), IFNULL(S.qty,0), "
                                 "IFNULL(MAX(P.Qty),0), IFNULL(MAX(P.Pause_check),0), IFNULL(MAX(P.Edate),''), "
                                 "IFNULL(S.end_date,'') FROM B_JAKUPJISI_MASTER_SUB S "
                                 "LEFT JOIN P_SANGSAN_MASTER P ON P.Seq_Sub = S.SEQ_SUB GROUP BY S.SEQ_SUB")) {
        const QString step = r.value(0), status = r.value(1);
        const int n = r.value(2).toInt();
        const QString what = QStringLiteral("step %1 has status %2 and %3 records").arg(step, status).arg(n);
        if (status == QLatin1String("1")) {
            if (n > 1 || (n == 1 && (r.value(5) != QLatin1String("1") || !same(r.value(3), r.value(4)))))
                faults << what
                        + QStringLiteral(" (pause mark %1, quantities %2 / %3)")
                              .arg(r.value(5), r.value(3), r.value(4));
        } else if (status == QLatin1String("2")) {
            if (n != 1)
                faults << what;
        } else if (status == QLatin1String("3")) {
            if (n != 1 || r.value(6).isEmpty() || r.value(7).isEmpty() || !same(r.value(3), r.value(4)))
                faults << what
                        + QStringLiteral(" (ended %1, step end %2, quantities %3 / %4)")
                              .arg(r.value(6), r.value(7), r.value(3), r.value(4));
        } else {
            faults << what;
        }
    }

    // Per work order: status, its steps running / finished / all, its records,
    // and its completion postings, each with its quantity summed.
    for (const auto &r :
         rawRows(db,
                 "SELECT M.SEQ, M.end_yn, "
                 "(SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB S WHERE S.SEQ = M.SEQ AND S.END_YN = '2'), "
                 "(SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB S WHERE S.SEQ = M.SEQ AND S.END_YN = '3'), "
                 "(SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB S WHERE S.SEQ = M.SEQ), "
                 "(SELECT COUNT(*) FROM P_SANGSAN_MASTER P WHERE P.Seq = M.SEQ), "
                 "(SELECT Demand_su FROM P_PRODUCT_SUJU U WHERE U.Manage_No = M.Manage_No), "
                 "(SELECT COUNT(*) || '/' || IFNULL(SUM(I.ipgo_su),0) FROM P_PRODUCT_IPGO I JOIN P_SANGSAN_MASTER P "
                 "   ON P.Op_Seq_sub = I.operation_no_sub WHERE P.Seq = M.SEQ), "
                 "(SELECT COUNT(*) || '/' || IFNULL(SUM(W.IPGO_SU),0) FROM S_PRODUCT_STORE W JOIN P_SANGSAN_MASTER P "
                 "   ON P.Op_Seq_sub = W.IPGO_NO_SUB WHERE P.Seq = M.SEQ), "
                 "(SELECT COUNT(*) || '/' || IFNULL(SUM(W.culgo_su),0) FROM S_PRODUCT_STORE W JOIN P_SANGSAN_MASTER P "
                 "   ON P.Op_Seq_sub = W.culgo_no_sub WHERE P.Seq = M.SEQ), "
                 "(SELECT COUNT(*) || '/' || IFNULL(SUM(F.IPGO_SU),0) FROM P_PRODUCT_STORE F JOIN P_SANGSAN_MASTER P "
                 "   ON P.Op_Seq_sub = F.IPGO_NO_SUB WHERE P.Seq = M.SEQ) "
                 "FROM B_JAKUPJISI_MASTER M")) {
        const QString order = r.value(0), status = r.value(1);
        const int running = r.value(2).toInt(), finished = r.value(3).toInt(), steps = r.value(4).toInt();
        const int recs = r.value(5).toInt();
        const bool complete = steps > 0 && finished == steps;
        const QString what = QStringLiteral("order %1 has status %2 with %3 running, %4 of %5 finished, %6 records")
                                 .arg(order, status)
                                 .arg(running)
                                 .arg(finished)
                                 .arg(steps)
                                 .arg(recs);
        if ((running > 0 && status != QLatin1String("2")) || (status == QLatin1String("1") && recs != 0)
            || (complete != (status == QLatin1String("3")))
            || (status != QLatin1String("1") && status != QLatin1String("2") && status != QLatin1String("3")))
            faults << what;
        const QString due =
            complete ? QStringLiteral("1/") + QString::number(r.value(6).toDouble(), 'g', 15) : QStringLiteral("0/0");
        const char *names[] = {"receipts", "work-in-process additions", "work-in-process removals",
                               "finished-product additions"};
        for (int k = 0; k < 4; ++k) {
            const QStringList got = r.value(7 + k).split(QLatin1Char('/'));
            const QString norm = got.value(0) + QLatin1Char('/') + QString::number(got.value(1).toDouble(), 'g', 15);
            if (norm != due)
                faults << QStringLiteral("order %1 (%2): %3 %4 where %5 was due")
                              .arg(order, status, QString::fromUtf8(names[k]), norm, due);
        }
    }

    for (const char *sql :
         {"SELECT PRODUCT_CODE, idx, IFNULL(IPGO_SU,0), IFNULL(culgo_su,0), JEGO_SU, 'S_PRODUCT_STORE' "
          "FROM S_PRODUCT_STORE ORDER BY PRODUCT_CODE, REG_DATE, idx",
          "SELECT PRODUCT_CODE, idx, IFNULL(IPGO_SU,0), IFNULL(culgo_su,0), JEGO_SU, 'P_PRODUCT_STORE' "
          "FROM P_PRODUCT_STORE ORDER BY PRODUCT_CODE, REG_DATE, idx"}) {
        QString product;
        double balance = 0;
        for (const auto &r : rawRows(db, sql)) {
            if (r.value(0) != product) {
                product = r.value(0);
                balance = 0;
            }
            balance += r.value(2).toDouble() - r.value(3).toDouble();
            if (qAbs(balance - r.value(4).toDouble()) > 1e-6)
                faults << QStringLiteral("%1 row %2 of %3: balance %4 where its movements sum to %5")
                              .arg(r.value(5), r.value(1), product, r.value(4))
                              .arg(balance);
        }
    }

    for (const auto &r :
         rawRows(db,
                 "SELECT Op_Seq_sub, Seq_Sub, Seq FROM P_SANGSAN_MASTER P WHERE NOT EXISTS "
                 "(SELECT 1 FROM B_JAKUPJISI_MASTER_SUB S WHERE S.SEQ_SUB = P.Seq_Sub AND S.SEQ = P.Seq)"))
        faults << QStringLiteral("record %1 names step %2 of %3").arg(r.value(0), r.value(1), r.value(2));
    return faults;
}

// A step not finished: its order, its status ('1' or '2') and whether it has
// a record (one started before and ended short of its target).
struct OpenStep {
    QString order;
    QString step;
    QString status;
    bool hasRecord = false;
};

// The steps not finished, in plant order.
inline QList<OpenStep> unfinishedSteps(const QString &path)
{
    QList<OpenStep> out;
    vel::db::SqliteEngine engine(path);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return out;
    for (const auto &r : rawRows(engine.handle(),
                                 "SELECT S.SEQ, S.SEQ_SUB, S.END_YN, (SELECT COUNT(*) FROM P_SANGSAN_MASTER P "
                                 "WHERE P.Seq_Sub = S.SEQ_SUB) FROM B_JAKUPJISI_MASTER_SUB S WHERE S.END_YN <> '3' "
                                 "ORDER BY S.SEQ_SUB"))
        if (!r.value(0).startsWith(QLatin1String("<error>")))
            out.append({r.value(0), r.value(1), r.value(2), r.value(3).toInt() > 0});
    return out;
}

// Steps not started yet, in plant order.
inline QList<QPair<QString, QString>> openSteps(const QString &path)
{
    QList<QPair<QString, QString>> out;
    vel::db::SqliteEngine engine(path);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return out;
    for (const auto &r : rawRows(engine.handle(),
                                 "SELECT SEQ, SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN = '1' "
                                 "ORDER BY SEQ_SUB"))
        if (!r.value(0).startsWith(QLatin1String("<error>")))
            out.append({r.value(0), r.value(1)});
    return out;
}

} // namespace road
