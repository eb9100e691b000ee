// Touch to paint: what an operator waits for between a touch and the screen
// that answers it, on the plants of the other screen benchmarks.
//
// How a touch is timed: the clock starts before a synthetic click
// (QTest::mouseClick: press and release delivered to the button, which runs
// its slot as a finger would) and stops at the end of the answering window's
// next paint. The repaint manager paints a window's dirty widgets and
// flushes its back store while handling one event of the window (an
// UpdateRequest, or the Expose of a window shown anew): an application-wide
// event filter hands those events of the answering window to the window
// itself and takes the time when the handling that painted it returns. A
// paint outside them (a synchronous repaint) ends with the event pass that
// made it. A message box the touch brings up
// (the "저장이 완료되었습니다." after a job end) is closed as soon as it is
// shown, and the time it stood is taken out: that is the operator reading,
// not the terminal working. Each iteration is timed by hand
// (UseManualTime); what prepares it and takes its writes back is not timed.
// What the touch leaves for after its paint (a long list shows its first
// rows and reads the rest once they are painted) is timed apart: the counter
// after_paint_ms, the events the touch left pending once it was answered.
//
// The floor of each touch, in the same run: the statements that touch sent
// (recorded once through the statement trace, translated beforehand; a scene
// that alternates two touches, two days or two buttons, records both and
// replays them in the same turn) run
// through SQLite's own API on the same file (prepare, step, read every
// column; the transactions as the touch opened them), plus one synchronous
// paint (QWidget::repaint) of the answering window with its data already in
// place, every visible widget of it marked dirty first: the paint of the
// whole screen, as its first exposure paints it. A repaint of the window
// alone would leave the opaque widgets (filled labels, grid viewports, the
// chart) as the back store holds them, and those are where a list or a
// chart shows the touch's data.
//
//   BM_Touch<X> / BM_Floor<X>
//     JobStart     home screen, "작업시작" on a listed step -> run screen
//     JobEnd       run screen, "작업종료" -> the list with the order selected
//     Keypad       run screen, "입력" keypad confirmed -> its box painted
//     TabDayReport home screen, "생산작업현황" on the running step -> run screen
//     TabWorkOrders run screen, "작업지시목록" -> the list with the order selected
//                  (all on bench_workorder's plant: 20,000 listed orders,
//                  1,000,000 records)
//     GeneralProcess the general edition's step screen, a process button ->
//                  its steps listed; GeneralMachine the same for a machine
//                  button (bench_general's plant: the same file, 100,000 steps)
//     ReportDay    the results report, another day and "조회" -> the day's
//                  list (bench_reports' plant of 1,000,000 records)
//     LotPick      the general run screen, a touch on a component's lot cell
//                  -> the lot-selection list painted (bench_lots' plant of
//                  1,000,000 ledger rows)
//     InspectionSave the self-inspection, "등     록" on a stored inspection ->
//                  its notice painted (bench_quality's plant of 1,000,000
//                  result lines)
// A touch answered by a modal dialog ends with the dialog's first paint; the
// floor paints the same dialog with the same data, shown without its loop
// (and the screens under it painted after it is shown, so that the floor
// does not find the dialog in the caches a moment after painting it).
// Targets: each touch <= 1.5 x its floor, and under 100 ms.
//
// Profiling a touch: the timed part of each touch and floor is bracketed for
// callgrind, so `valgrind --tool=callgrind --collect-atstart=no bench_touch
// --benchmark_filter=TouchX` counts what the operator waits for and nothing
// of the preparation (with valgrind's headers at build time).

#include "benchlots.h"
#include "benchplant.h"
#include "benchquality.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/localip.h"
#include "db/sqltext.h"
#include "db/trace.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_lot_select.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"
#include "reports/frm_s_report_sangsan.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif
#include <functional>
#include <memory>

using namespace vel::db;
using namespace benchplant;
using Home = frm_S_jakupjisi_list_Velmorak;
using Run = frm_S_dayReport_Velmorak;
using General = frm_S_jakupjisi_list;
using Results = frm_S_Report_Sangsan;
using GeneralRun = frm_S_dayReport;

namespace {

vel::FixedClock g_clock(kPlantNow);
QTemporaryDir *g_folder = nullptr;

// ---- the paint probe -------------------------------------------------------------

// Marks the first paint of the answering window and its end, and closes
// message boxes as they come up, keeping the time they stood. An answering
// window that is a modal dialog (a list or a notice the touch brings up) is
// closed after its first paint; the touch ends with that paint, not when the
// dialog's loop returns.
class PaintProbe : public QObject {
public:
    std::function<bool(QWidget *)> answers; // whether a widget's window is the answering one
    bool painted = false;
    qint64 modalNs = 0;
    qint64 answeredNs = -1; // on touchClock: the end of the answering paint; -1 until then
    QElapsedTimer *touchClock = nullptr;
    QPointer<QWidget> touched; // the button the touch pressed, if any
    bool clicking = false;     // while its press and release are delivered

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) && !painted && answers
            && answers(topLevelOf(o)) && !m_handing) {
            // The window's own handling, timed: it paints and flushes.
            m_handing = true;
            static_cast<QObject *>(o)->event(e);
            m_handing = false;
            if (painted && answeredNs < 0)
                answeredNs = touchClock->nsecsElapsed();
            return true;
        }
        if (e->type() == QEvent::Paint && !painted && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            // The touched button repaints itself pressed and released while
            // the finger is on it: that paint of its window is not the answer.
            const bool pressing = clicking && touched && w->window() == touched->window();
            if (answers && !pressing && answers(w->window())) {
                painted = true;
                if (auto *d = qobject_cast<QDialog *>(w->window()); d && d->isModal())
                    closeAfterPaint(d);
            }
        } else if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *d = qobject_cast<QDialog *>(o);
            if (d && d->isModal() && !m_keepDialogs && !(answers && answers(d))) {
                m_modalShown.start();
                QTimer::singleShot(0, d, [this, d] {
                    d->done(QDialog::Accepted);
                    modalNs += m_modalShown.nsecsElapsed();
                });
            }
        }
        return false;
    }
    void keepDialogs(bool keep) { m_keepDialogs = keep; }

private:
    // The top-level widget an UpdateRequest or Expose is for: the widget
    // itself, or the widget of a platform window.
    static QWidget *topLevelOf(QObject *o)
    {
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window();
        if (o->isWindowType())
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->windowHandle() == o)
                    return w;
        return nullptr;
    }

    // The first zero timer after the paint runs once the pass that painted
    // and flushed the dialog has returned.
    void closeAfterPaint(QDialog *d)
    {
        const qint64 modalBefore = modalNs;
        QTimer::singleShot(0, d, [this, d, modalBefore] {
            if (answeredNs < 0)
                answeredNs = touchClock->nsecsElapsed();
            modalNs = modalBefore;
            d->done(QDialog::Rejected);
        });
    }

    QElapsedTimer m_modalShown;
    bool m_keepDialogs = false;
    bool m_handing = false;
};

PaintProbe *g_probe = nullptr;
// The clock of the touch being timed, and when (on it) the touch itself
// happened: a touch that first needs a dialog to come up moves it on.
QElapsedTimer g_touchClock;
qint64 g_touchAtNs = 0;
// What the last touch left for after its paint (the rest of a long list
// read once its first rows were painted), timed apart from the touch.
qint64 g_afterPaintNs = 0;

// Processes events until the answering window was painted; false after 10 s.
bool waitForPaint()
{
    QElapsedTimer limit;
    limit.start();
    do {
        QApplication::processEvents();
    } while (!g_probe->painted && limit.elapsed() < 10000);
    return g_probe->painted;
}

// Times `touch` up to the end of the answering window's next paint, in
// seconds; negative when the window was not painted.
double timeTouch(const std::function<bool(QWidget *)> &answers, const std::function<void()> &touch)
{
    QApplication::processEvents(); // nothing of the preparation left pending
    g_probe->answers = answers;
    g_probe->painted = false;
    g_probe->modalNs = 0;
    g_probe->answeredNs = -1;
    g_probe->touched = nullptr;
    g_touchAtNs = 0;
    g_touchClock.start();
    CALLGRIND_TOGGLE_COLLECT;
    touch();
    // The terminal's event loop deletes what the touch let go (deleteLater)
    // once the touch's event is handled; processEvents() outside a loop never
    // does, and what piled up would be painted on every later touch (the old
    // axes of a chart filled again).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool ok = waitForPaint();
    CALLGRIND_TOGGLE_COLLECT;
    const qint64 end = g_probe->answeredNs >= 0 ? g_probe->answeredNs : g_touchClock.nsecsElapsed();
    const qint64 ns = end - g_touchAtNs - g_probe->modalNs;
    g_probe->answers = nullptr;
    QElapsedTimer after;
    after.start();
    QApplication::processEvents();
    g_afterPaintNs = after.nsecsElapsed();
    return ok ? double(ns) / 1e9 : -1;
}

template <class T>
std::function<bool(QWidget *)> windowOf()
{
    return [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; };
}

void click(QWidget *button)
{
    g_probe->touched = button;
    g_probe->clicking = true;
    QTest::mouseClick(button, Qt::LeftButton);
    g_probe->clicking = false;
}

// ---- the floor: recorded statements on SQLite's own API -----------------------------

struct Recorded {
    enum Kind { Statement, Begin, Commit, Rollback };
    Kind kind = Statement;
    std::shared_ptr<const vel::tsql::Script> script;
};

// The statements (and transaction bounds) `touch` sends, each translated.
QList<Recorded> recordStatements(const std::function<void()> &touch)
{
    const QString path = g_folder->filePath(QStringLiteral("touch-trace.txt"));
    QFile::remove(path);
    setTraceFile(path);
    touch();
    setTraceFile(QString());
    QFile f(path);
    QList<Recorded> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression entry(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (\\w+): "),
                                          QRegularExpression::MultilineOption);
    QList<QRegularExpressionMatch> marks;
    for (auto it = entry.globalMatch(text); it.hasNext();)
        marks << it.next();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QString what = marks[i].captured(1);
        const qsizetype from = marks[i].capturedEnd();
        const qsizetype to = i + 1 < marks.size() ? marks[i + 1].capturedStart() : text.size();
        Recorded r;
        if (what == QLatin1String("begin"))
            r.kind = Recorded::Begin;
        else if (what == QLatin1String("commit"))
            r.kind = Recorded::Commit;
        else if (what == QLatin1String("rollback"))
            r.kind = Recorded::Rollback;
        else if (what == QLatin1String("sent")) {
            QString error;
            r.script = engine()->translator().translate(text.mid(from, to - from).chopped(1), error);
            if (!r.script) {
                std::fprintf(stderr, "not translated: %s\n", qPrintable(error));
                continue;
            }
        } else
            continue;
        out << r;
    }
    return out;
}

bool runRaw(sqlite3 *db, const QString &sql, bool *truth = nullptr)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, tail, int(end - tail), &st, &tail) != SQLITE_OK)
            return false;
        if (!st)
            continue;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (truth) {
                *truth = sqlite3_column_int64(st, 0) != 0;
                break;
            }
            for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return false;
    }
    return true;
}

// Runs the recorded statements with the control flow of their scripts.
bool replay(const QList<Recorded> &statements)
{
    sqlite3 *db = engine()->handle();
    for (const Recorded &r : statements) {
        bool ok = true;
        switch (r.kind) {
        case Recorded::Begin: ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; break;
        case Recorded::Commit: ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; break;
        case Recorded::Rollback: ok = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK; break;
        case Recorded::Statement:
            for (qsizetype pc = 0; ok && pc < r.script->steps.size();) {
                const vel::tsql::Step &step = r.script->steps.at(pc);
                if (step.kind == vel::tsql::Step::Jump) {
                    pc = step.target;
                } else if (step.kind == vel::tsql::Step::JumpIfFalse) {
                    bool truth = false;
                    ok = runRaw(db, step.sql, &truth);
                    pc = truth ? pc + 1 : step.target;
                } else {
                    ok = runRaw(db, step.sql);
                    ++pc;
                }
            }
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "replay: %s\n", sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// The floor: the statements, then one paint of `target` as it stands, every
// visible widget of it, as when the window is exposed.
double timeFloor(const QList<Recorded> &statements, QWidget *target)
{
    QApplication::processEvents();
    // Marked before the clock starts; nothing paints until the repaint.
    for (QWidget *w : target->findChildren<QWidget *>())
        if (w->isVisible())
            w->update();
    QElapsedTimer t;
    t.start();
    CALLGRIND_TOGGLE_COLLECT;
    const bool ok = replay(statements);
    target->repaint();
    CALLGRIND_TOGGLE_COLLECT;
    const qint64 ns = t.nsecsElapsed();
    return ok ? double(ns) / 1e9 : -1;
}

// Runs one touch benchmark or its floor: `prepare` sets the scene (untimed),
// `touch` is the touch, `answer` the window that answers it, `undo` takes the
// touch's writes back (untimed). The floor records the touch's statements in
// a first, untimed round.
struct Scene {
    std::function<bool()> prepare;
    std::function<void()> touch;
    std::function<QWidget *()> answer;
    std::function<bool(QWidget *)> answers;
    std::function<bool()> undo = [] { return true; };
    // The answer is a modal dialog, closed by the probe once painted.
    bool answeredByDialog = false;
    // Touches that differ in turn (each `prepare` sets the next): the floor
    // records each and replays them in the same turn.
    int rounds = 1;
};

void runTouch(benchmark::State &state, const Scene &s)
{
    double afterPaintMs = 0;
    for (auto _ : state) {
        if (!s.prepare())
            return state.SkipWithError("the scene could not be set");
        const double seconds = timeTouch(s.answers, s.touch);
        if (seconds < 0)
            return state.SkipWithError("the answering window was not painted");
        state.SetIterationTime(seconds);
        afterPaintMs += double(g_afterPaintNs) / 1e6;
        state.counters["after_paint_ms"] = benchmark::Counter(afterPaintMs, benchmark::Counter::kAvgIterations);
        if (!s.undo())
            return state.SkipWithError("undo failed");
    }
}

void runFloor(benchmark::State &state, const Scene &s)
{
    QList<QList<Recorded>> rounds;
    for (int round = 0; round < s.rounds; ++round) {
        if (!s.prepare())
            return state.SkipWithError("the scene could not be set");
        rounds << recordStatements([&s] {
            if (s.answeredByDialog) {
                // The dialog's loop runs inside the touch: it must know its answer.
                g_probe->painted = false;
                g_probe->answers = s.answers;
            }
            s.touch();
            if (!s.answeredByDialog) {
                g_probe->painted = false;
                g_probe->answers = s.answers;
            }
            waitForPaint();
            g_probe->answers = nullptr;
        });
        if (!s.answer() || !s.undo())
            return state.SkipWithError("the touch did not answer");
    }
    qsizetype round = 0;
    for (auto _ : state) {
        // The database as before the touch, the answering window in front
        // with the touch's data on it.
        if (!s.prepare())
            return state.SkipWithError("the scene could not be set");
        QWidget *target = s.answer();
        if (!target)
            return state.SkipWithError("no answering window");
        // A dialog is shown without its loop and stays up for its paint: the
        // probe would close a modal one as it comes up, and the repaint of a
        // hidden window paints nothing.
        g_probe->keepDialogs(true);
        target->show();
        QApplication::processEvents();
        if (!target->isVisible())
            return state.SkipWithError("the answering window is not shown");
        if (s.answeredByDialog) {
            // Showing the dialog painted it just now: its pixels and glyphs
            // would wait in the processor's caches, where the touch finds its
            // dialog's cold (painted an iteration ago, the screen under it
            // prepared and painted since). The windows under it are painted
            // after it, as in the touch's scene.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != target && w->isVisible())
                    w->repaint();
        }
        const QList<Recorded> &statements = rounds.at(round++ % rounds.size());
        const double seconds = timeFloor(statements, target);
        g_probe->keepDialogs(false);
        if (s.answeredByDialog)
            target->hide();
        if (seconds < 0)
            return state.SkipWithError("replay failed");
        state.SetIterationTime(seconds);
        if (!s.undo())
            return state.SkipWithError("undo failed");
    }
    state.counters["statements"] = double(rounds.first().size());
}

// ---- the work-order plant -------------------------------------------------------------

// A step not started, of an order not started, and the step's own record
// once started.
using Target = benchplant::StartTarget;

Target g_target;

void hideAllBut(QWidget *keep)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keep && w->isVisible())
            w->hide();
}

// The home screen in front with the target's order touched and its step
// selected.
Home *homeWithStep()
{
    auto *home = vel::ui::form<Home>();
    hideAllBut(home);
    home->show();
    const int orderRow = rowOf(home->ss, QStringLiteral("작업지시번호"), g_target.order);
    if (orderRow < 1)
        return nullptr;
    home->ss->setActiveCell(1, orderRow);
    home->ss_Click(1, orderRow);
    const int stepRow = rowOf(home->ss2, QStringLiteral("작업지시세부번호"), g_target.step);
    if (stepRow < 1)
        return nullptr;
    home->ss2->setActiveCell(1, stepRow);
    QApplication::processEvents();
    return home;
}

// The run screen in front with the target's job started.
Run *runningJob()
{
    Home *home = homeWithStep();
    if (!home)
        return nullptr;
    g_probe->keepDialogs(false);
    home->btnStart_Click();
    QApplication::processEvents();
    auto *run = vel::ui::loadedForm<Run>();
    if (!run || run->lblOp_seq_sub->text().isEmpty() || !run->isVisible())
        return nullptr;
    return run;
}

bool workOrderPlant()
{
    if (!connectTo(plantPath(1000000)))
        return false;
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The scenes leave their target's job running; the benchmark library
    // runs each benchmark several times, and every run would otherwise start
    // a step of its own and leave it running in the shared plant (whose
    // machines the general edition's start benchmark then finds all busy).
    if (!g_target.step.isEmpty() && !benchplant::undoStart(g_target))
        return false;
    g_target = benchplant::pickStartTarget();
    return !g_target.step.isEmpty() && benchplant::undoStart(g_target);
}

Scene jobStartScene()
{
    auto home = std::make_shared<Home *>(nullptr);
    Scene s;
    s.prepare = [home] { return (*home = homeWithStep()) != nullptr; };
    s.touch = [home] { click((*home)->btnStart); };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::loadedForm<Run>()); };
    s.answers = windowOf<Run>();
    s.undo = [] { return benchplant::undoStart(g_target); };
    return s;
}

Scene jobEndScene()
{
    auto run = std::make_shared<Run *>(nullptr);
    Scene s;
    s.prepare = [run] {
        *run = runningJob();
        if (!*run)
            return false;
        (*run)->lblOk_Cnt->setText(QStringLiteral("10"));
        (*run)->lblJakup_Cnt->setText(QStringLiteral("10"));
        return true;
    };
    s.touch = [run] { click((*run)->btnEnd); };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::form<Home>()); };
    s.answers = windowOf<Home>();
    s.undo = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return benchplant::undoStart(g_target);
    };
    return s;
}

// Types `digits` on the keypad that comes up next and confirms: the clock of
// the touch starts at the confirming click.
struct KeypadEntry {
    QString digits;
};

Scene keypadScene()
{
    auto run = std::make_shared<Run *>(nullptr);
    auto entry = std::make_shared<KeypadEntry>();
    Scene s;
    s.prepare = [run] {
        if (!*run || !vel::ui::loadedForm<Run>() || !(*run)->isVisible())
            *run = runningJob();
        return *run != nullptr;
    };
    s.answer = [run] { return static_cast<QWidget *>(*run); };
    s.answers = windowOf<Run>();
    // The keypad's own appearance is a touch of its own: the time counted
    // here runs from the confirming key to the box painted.
    s.touch = [run, entry] {
        entry->digits = entry->digits == QLatin1String("37") ? QStringLiteral("42") : QStringLiteral("37");
        g_probe->keepDialogs(true);
        QTimer::singleShot(0, [entry] {
            auto *k = qobject_cast<frmKey2 *>(QApplication::activeModalWidget());
            if (!k)
                return;
            for (QChar c : entry->digits)
                k->digitClicked(c.digitValue());
            g_probe->painted = false; // the keypad's own paints are not the answer
            g_probe->answeredNs = -1;
            g_probe->modalNs = 0;
            g_touchAtNs = g_touchClock.nsecsElapsed();
            click(k->Command13);
        });
        (*run)->lblOk_Cnt_Click();
        g_probe->keepDialogs(false);
    };
    return s;
}

Scene tabDayReportScene()
{
    auto home = std::make_shared<Home *>(nullptr);
    Scene s;
    s.prepare = [home] {
        if (!vel::ui::loadedForm<Run>() && !runningJob())
            return false;
        // The home screen in front, the running step selected.
        return (*home = homeWithStep()) != nullptr;
    };
    s.touch = [home] { click((*home)->topBar->btnDayReport); };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::loadedForm<Run>()); };
    s.answers = windowOf<Run>();
    return s;
}

Scene tabWorkOrdersScene()
{
    auto run = std::make_shared<Run *>(nullptr);
    Scene s;
    s.prepare = [run] {
        *run = vel::ui::loadedForm<Run>();
        if (!*run && !(*run = runningJob()))
            return false;
        hideAllBut(*run);
        (*run)->show();
        return true;
    };
    s.touch = [run] { click((*run)->topBar->btnJakupJisi); };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::form<Home>()); };
    s.answers = windowOf<Home>();
    return s;
}

#define TOUCH_PAIR(Name, scene, setup)                                                                                 \
    void BM_Touch##Name(benchmark::State &state)                                                                       \
    {                                                                                                                  \
        if (!(setup))                                                                                                  \
            return state.SkipWithError("no plant");                                                                    \
        runTouch(state, scene());                                                                                      \
    }                                                                                                                  \
    BENCHMARK(BM_Touch##Name)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);                             \
    void BM_Floor##Name(benchmark::State &state)                                                                       \
    {                                                                                                                  \
        if (!(setup))                                                                                                  \
            return state.SkipWithError("no plant");                                                                    \
        runFloor(state, scene());                                                                                      \
    }                                                                                                                  \
    BENCHMARK(BM_Floor##Name)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

TOUCH_PAIR(JobStart, jobStartScene, workOrderPlant())
TOUCH_PAIR(JobEnd, jobEndScene, workOrderPlant())
TOUCH_PAIR(Keypad, keypadScene, workOrderPlant())
TOUCH_PAIR(TabDayReport, tabDayReportScene, workOrderPlant())
TOUCH_PAIR(TabWorkOrders, tabWorkOrdersScene, workOrderPlant())

// ---- the general edition ----------------------------------------------------------------

bool generalPlant()
{
    if (!workOrderPlant())
        return false;
    showScreen<General>();
    return true;
}

// Two shown buttons of `buttons`, touched in turn.
Scene buttonScene(bool machines)
{
    auto turn = std::make_shared<int>(0);
    Scene s;
    s.prepare = [machines] {
        auto *g = vel::ui::form<General>();
        g->show();
        if (machines && g->lvJakup_procode.isEmpty())
            g->btnEquipment_Click(0);
        QApplication::processEvents();
        return true;
    };
    s.touch = [machines, turn] {
        auto *g = vel::ui::form<General>();
        *turn = 1 - *turn;
        click(machines ? g->btnEquipment2.at(*turn) : g->btnEquipment.at(*turn));
    };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::form<General>()); };
    s.answers = windowOf<General>();
    s.rounds = 2;
    return s;
}

void BM_TouchGeneralProcess(benchmark::State &state)
{
    if (!generalPlant())
        return state.SkipWithError("no plant");
    runTouch(state, buttonScene(false));
}
BENCHMARK(BM_TouchGeneralProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_FloorGeneralProcess(benchmark::State &state)
{
    if (!generalPlant())
        return state.SkipWithError("no plant");
    runFloor(state, buttonScene(false));
}
BENCHMARK(BM_FloorGeneralProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_TouchGeneralMachine(benchmark::State &state)
{
    if (!generalPlant())
        return state.SkipWithError("no plant");
    runTouch(state, buttonScene(true));
}
BENCHMARK(BM_TouchGeneralMachine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_FloorGeneralMachine(benchmark::State &state)
{
    if (!generalPlant())
        return state.SkipWithError("no plant");
    runFloor(state, buttonScene(true));
}
BENCHMARK(BM_FloorGeneralMachine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// ---- the results report -------------------------------------------------------------------

// The day and machine with the most records (as bench_reports chooses them).
struct ListChoice {
    QString day;
    QString address;
};

ListChoice chooseList()
{
    ListChoice c;
    sqlite3_stmt *st = nullptr;
    const char *sql = "SELECT A.JISI_DATE, E.ipaddress, COUNT(*) FROM P_SANGSAN_MASTER A"
                      " JOIN B_EQUIPMENT E ON E.equipment_code = A.Equipment_Code"
                      " WHERE A.JISI_DATE IS NOT NULL GROUP BY A.JISI_DATE, E.ipaddress ORDER BY 3 DESC LIMIT 1";
    if (sqlite3_prepare_v2(engine()->handle(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        c.day = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        c.address = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    return c;
}

ListChoice g_list;

bool reportPlant()
{
    if (!connectTo(plantPath(1000000)))
        return false;
    if (g_list.day.isEmpty())
        g_list = chooseList();
    if (g_list.day.isEmpty())
        return false;
    vel::db::setConfiguredAddress(g_list.address);
    showScreen<Results>();
    return true;
}

// The chosen day and the day before it, in turn.
Scene reportDayScene()
{
    auto turn = std::make_shared<int>(0);
    Scene s;
    s.prepare = [turn] {
        auto *r = vel::ui::form<Results>();
        *turn = 1 - *turn;
        r->dtpSt_date->setDate(QDate::fromString(g_list.day, QStringLiteral("yyyy-MM-dd")).addDays(-*turn));
        QApplication::processEvents();
        return true;
    };
    s.touch = [] { click(vel::ui::form<Results>()->btnFind); };
    s.answer = [] { return static_cast<QWidget *>(vel::ui::form<Results>()); };
    s.answers = windowOf<Results>();
    s.rounds = 2;
    return s;
}

void BM_TouchReportDay(benchmark::State &state)
{
    if (!reportPlant())
        return state.SkipWithError("no plant");
    runTouch(state, reportDayScene());
}
BENCHMARK(BM_TouchReportDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_FloorReportDay(benchmark::State &state)
{
    if (!reportPlant())
        return state.SkipWithError("no plant");
    runFloor(state, reportDayScene());
}
BENCHMARK(BM_FloorReportDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// ---- the general run screen's lots ----------------------------------------------------------

// The general run screen showing bench_lots' running job on its plant of
// 1,000,000 ledger rows.
bool lotPlant()
{
    using namespace benchlots;
    if (!ensureLots(1000000) || !connectTo(lotsPath(1000000)))
        return false;
    auto *run = showScreen<GeneralRun>();
    run->lsOpen(benchlots::runningJob(), nullptr);
    QApplication::processEvents();
    return run->ss->maxRows() > 0;
}

// A touch on the first component's lot cell -> the lot-selection list painted
// (the list is closed without a choice, which writes nothing).
Scene lotPickScene()
{
    auto list = std::make_shared<std::unique_ptr<frm_S_lot_select>>();
    Scene s;
    s.prepare = [] {
        auto *run = vel::ui::form<GeneralRun>();
        hideAllBut(run);
        run->show();
        QApplication::processEvents();
        return run->ss->maxRows() > 0;
    };
    // The grid's own click (its scroller holds a press back for 0.12 s to tell
    // a tap from a swipe) is left out: the slot the tap runs is the touch.
    s.touch = [] {
        auto *run = vel::ui::form<GeneralRun>();
        run->ss_Click(run->ss->colFromId(QStringLiteral("LOT NO")), 1);
    };
    // The list as the touch fills it, shown without its loop.
    s.answer = [list]() -> QWidget * {
        using namespace benchlots;
        if (!*list) {
            auto *run = vel::ui::form<GeneralRun>();
            vel::general::LotSelectScreen row{
                run, run->lblProduct_code, run->lblOp_seq_sub, run->lblJakupdate, &run->spread(), 1};
            *list = std::make_unique<frm_S_lot_select>(row);
            (*list)->lsProductCode(component(1), lotOf(1, 1), kRecord, kMachine);
            (*list)->lsLoad();
            if ((*list)->ss->maxRows() != kLotsInStock)
                return nullptr;
        }
        return list->get();
    };
    s.answers = windowOf<frm_S_lot_select>();
    s.answeredByDialog = true;
    return s;
}

TOUCH_PAIR(LotPick, lotPickScene, lotPlant())

// ---- the self-inspection -------------------------------------------------------------------

bool qualityPlant()
{
    if (!benchquality::ensureQuality(1000000) || !connectTo(benchquality::qualityPath(1000000)))
        return false;
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// "등     록" on the stored inspection of work order BW-M (1,000,000 result
// lines) -> its notice painted. The save updates the same rows every time.
Scene inspectionSaveScene()
{
    auto screen = std::make_shared<std::unique_ptr<frm_S_jajutest>>();
    auto notice = std::make_shared<std::unique_ptr<frm_MSG_001>>();
    Scene s;
    s.prepare = [screen] {
        if (!*screen)
            *screen = std::make_unique<frm_S_jajutest>();
        frm_S_jajutest *j = screen->get();
        if (!j->isVisible()) {
            // A save closes the screen; the next opening loads it afresh.
            j->lsOpen(benchquality::jobOf(QStringLiteral("BW-M")));
            // The operator's measurement: an inspection without one is
            // refused before any statement, which is not the touch measured.
            j->ss->setText(j->ss->colFromId(QStringLiteral("x1")), 1, QStringLiteral("OK"));
            hideAllBut(j);
            j->show();
        }
        QApplication::processEvents();
        return j->ss->maxRows() == 5;
    };
    s.touch = [screen] { click((*screen)->btn_Savejaju); };
    s.answer = [screen, notice]() -> QWidget * {
        if (!*notice) {
            *notice = std::make_unique<frm_MSG_001>(screen->get());
            (*notice)->Lb_msg->setText(QStringLiteral("저장이 완료되었습니다."));
        }
        return notice->get();
    };
    s.answers = windowOf<frm_MSG_001>();
    s.answeredByDialog = true;
    return s;
}

TOUCH_PAIR(InspectionSave, inspectionSaveScene, qualityPlant())

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);
    g_folder = &program.folder();
    PaintProbe probe;
    probe.touchClock = &g_touchClock;
    g_probe = &probe;
    qApp->installEventFilter(&probe);

    if (!ensurePlant(1000000))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::ui::unloadAll();
    if (!g_target.step.isEmpty() && connectTo(plantPath(1000000)))
        benchplant::undoStart(g_target);
    gRs.reset();
    gCon.reset();
    return 0;
}
