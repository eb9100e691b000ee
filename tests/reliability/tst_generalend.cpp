// Several terminals on the general run screen (frm_S_dayReport): each
// terminal is a process of this executable on one embedded file, driving the
// real screen offscreen.
//
// - Two terminals end one record. Both load the same running job (a step's
//   record and a single-table job's in turn), enter different good
//   quantities on the keypad and press "작업종료" at the same moment. One
//   end is saved whole: its quantity and user on the record, its quantity on
//   the step (or job), one work-in-process addition, and one consumption and
//   one lot-history row per grid row its screen showed. The other terminal
//   is told "저장 실패" and wrote nothing.
// - Two terminals save bad quantities for one record. Both open the
//   bad-quantity dialog from the run screen before either saves, enter
//   different kinds (one kind new on both, one the record already holds)
//   and press save at the same moment. Both saves go through; the record
//   then holds one row per kind, exactly what the terminal that saved last
//   entered, and its Bad_Qty is the sum of its rows, as that terminal's
//   "불량 수량" shows.
// - A terminal is killed (SIGKILL) inside the job end: at a chosen row
//   change of the end's transaction, at its commit, or right after the end
//   was reported saved. The file then holds the end whole or not at all
//   (every table the end writes as before it, or as an end never
//   interrupted leaves them), and a second end afterwards goes through once.
//
// Each terminal prints a line per action; the checks read the file through
// SQLite's own API.
//
// Default: 20 rounds of each race; the end of a step killed at each of its
// row changes, at its commit and after the save. VELMORAK_EXTENDED_TESTS=1:
// 100 rounds of each race, and the end of a single-table job killed likewise.
// VEL_TERMINALS_SHOW=1 prints every line each terminal gave.

#include "../general/generalfixture.h"
#include "roadfixture.h"
#include "terminalprocesses.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/session.h"
#include "db/connection.h"
#include "db/sqltext.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_operation_sheet.h"
#include "general/handover.h"
#include "runscreentouch.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using Run = frm_S_dayReport;

namespace {

constexpr int kTerminals = 2;
const QString kMachine = QStringLiteral("M1");
const QString kToday = QStringLiteral("2026-12-12");
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kFailed = QStringLiteral("저장 실패");
const QStringList kKinds{"D01", "D02", "D07", "D09"};

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// ---- the plant -------------------------------------------------------------------

// A running job on M1 (process P10, product PA) and its record.
struct Item {
    QString record; // Op_Seq_sub
    QString seq;    // the step (SEQ_SUB), or the single-table job (SEQ)
    bool singleTable = false;
    QString wan; // "완": the step yields the finished product
};

QString number(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
QString recordNumber(int n)
{
    return road::kDay + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + QStringLiteral("001");
}

// The record both terminals end in round r: a step's, then a single-table
// job's, in turn.
Item endItem(int r)
{
    if (r % 2 == 1)
        return {recordNumber(r), QStringLiteral("E%1-1").arg(number(r)), false, QString()};
    return {recordNumber(r), QStringLiteral("EJ%1").arg(number(r)) + QLatin1Char('1'), true, QString()};
}
Item badItem(int r) { return {recordNumber(500 + r), QStringLiteral("B%1-1").arg(number(r)), false, QString()}; }
// The killed ends: the last step of its order, yielding the finished
// product and reaching its target, and a single-table job.
const Item kKillStep{recordNumber(901), QStringLiteral("K-3"), false, QStringLiteral("완")};
const Item kKillJob{recordNumber(902), QStringLiteral("KJ1"), true, QString()};
constexpr int kKillGood = 40;

// What terminal t enters on the keypad in round r.
int goodOf(int t, int r) { return 10 * (t + 1) + r; }

// The bad quantities terminal t enters in round r, per kind of kKinds (0:
// none). Both enter D01, which the record does not hold yet; D02 is held
// (3) and one terminal removes it.
QList<int> badOf(int t, int r)
{
    if (t == 0)
        return {r, 0, 2, 0};
    return {5, 4, 0, r % 3};
}

// The record of a running item, started today at 08:00 by two workers.
QString recordRow(const Item &it, const QString &order, int bad)
{
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                          "Equipment_Code, Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No) "
                          "VALUES ('%1', '%2', '%3', '%4', 'P10', '%5', 'PA', 0, %6, '%7', '08:00', 2, 'E01')")
        .arg(order, it.seq, it.record.left(11), it.record, kMachine)
        .arg(bad)
        .arg(kToday);
}

// A running step or single-table job ordered `orderQty`, with its record
// holding `bad`.
QStringList itemRows(const Item &it, int orderQty, int bad = 0)
{
    using namespace generalfixture;
    if (it.singleTable) {
        const QString prodNo = it.seq.chopped(1);
        return {job(prodNo, "1", "P10", kMachine, "PA", kToday, "", orderQty, 0, bad, "2"), recordRow(it, prodNo, bad)};
    }
    const QString order = it.seq.section(QLatin1Char('-'), 0, 0);
    const int sun = it.seq.section(QLatin1Char('-'), 1).toInt();
    return {workOrder(order, "2"),
            step(it.seq, order, sun, "PA", "P10", kMachine, kToday, orderQty, "0", it.wan, 2, "E01", "2"),
            recordRow(it, order, bad)};
}

// PA is made of C1 (usage 2) and C2 (usage 0.5). Work in process: C1 in
// lots A (30) and B, C2 in lot L1, and rows dated tomorrow that every end
// shifts; finished products likewise. Defect kinds of P10: D01 미성형, D02
// 이물, D07 웰드라인, D09 치수 불량.
QStringList componentRows()
{
    QStringList s{
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, eono, type, car_code, "
                       "unit_code) VALUES ('C1', 'PP 레진', 'R-100', '01', '원자재', 'K1', 'KG'), ('C2', '인서트 "
                       "너트', 'N-200', '02', '부자재', 'K1', 'EA')"),
        QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA', '', 'PA', "
                       "1), ('B-PA-1', 'B-PA', 'C1', 2), ('B-PA-2', 'B-PA', 'C2', 0.5)"),
    };
    const auto ledger = [&s](const char *table, const char *product, const char *lot, const char *date, int in,
                             int balance) {
        s << QStringLiteral("INSERT INTO %1 (PRODUCT_CODE, lot_no, REG_DATE, IPGO_SU, culgo_su, JEGO_SU) "
                            "VALUES ('%2', '%3', '%4', %5, 0, %6)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(product), QString::fromUtf8(lot),
                      QString::fromUtf8(date))
                 .arg(in)
                 .arg(balance);
    };
    ledger("S_PRODUCT_STORE", "C1", "A", "2026-12-01", 30, 30);
    ledger("S_PRODUCT_STORE", "C1", "B", "2026-12-02", 100000, 100030);
    ledger("S_PRODUCT_STORE", "C2", "L1", "2026-12-03", 100000, 100000);
    ledger("S_PRODUCT_STORE", "C1", "F", "2026-12-13", 10, 100040);
    ledger("S_PRODUCT_STORE", "PA", "X", "2026-12-13", 100, 100);
    ledger("P_PRODUCT_STORE", "PA", "Y", "2026-12-13", 7, 7);
    const char *kinds[][2] = {{"D01", "미성형"}, {"D02", "이물"}, {"D07", "웰드라인"}, {"D09", "치수 불량"}};
    for (const auto &k : kinds)
        s << QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('%1', '%2')")
                 .arg(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]))
          << QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES ('%1', 'P10')")
                 .arg(QString::fromUtf8(k[0]));
    return s;
}

// The races' plant: per round the record both terminals end and the record
// both save bad quantities for (holding D02 3).
QStringList racePlant(int rounds)
{
    QStringList s = generalfixture::masters() + componentRows();
    for (int r = 1; r <= rounds; ++r) {
        s << itemRows(endItem(r), 1000);
        const Item b = badItem(r);
        s << itemRows(b, 1000, 3);
        s << QStringLiteral("INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, "
                            "Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, "
                            "User_Id) VALUES ('', '', '%1', '%2', 'D02', 3, 'P10', 'M1', '기존', 'PA', 'OLD', "
                            "'2026-12-11', '170000', 'OLD')")
                 .arg(b.record.left(11), b.record);
    }
    return s;
}

// The kill's plant: the killed ends' jobs, each ordered kKillGood.
QStringList killPlant()
{
    return generalfixture::masters() + componentRows() + itemRows(kKillStep, kKillGood) + itemRows(kKillJob, kKillGood);
}

// ---- a terminal ------------------------------------------------------------------

// Connects the terminal (program folder, clock, user) to the file.
bool connectTerminal(const char *db, const char *folder, const QString &user)
{
    vel::setProgramFolder(QString::fromLocal8Bit(folder));
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    if (!road::connectTo(QString::fromLocal8Bit(db)))
        return false;
    gUserID = user;
    return true;
}

void disconnectTerminal()
{
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
}

// The run screen handed the item, as the list screens hand it over; null
// when the job did not load.
Run *openItem(const Item &it)
{
    vel::general::GeneralRunJob job;
    job.lvEquipment_code = kMachine;
    job.lblseq = it.seq;
    job.lblOp_seq_sub = it.record;
    job.lblProcess_code = QStringLiteral("P10");
    job.lblWan_Yn = it.wan;
    vel::general::openGeneralRunScreen(job, nullptr);
    Run *s = vel::ui::loadedForm<Run>();
    if (!s || !QTest::qWaitForWindowExposed(s) || s->lblOp_seq_sub->text() != it.record)
        return nullptr;
    return s;
}

// "양품 수량" on the keypad; the allocation fills the grid.
bool enterGood(Run *s, int good)
{
    vel::test::keypad(QString::number(good));
    vel::test::clickLabel(s->lblOk_Cnt);
    return vel::test::ModalDriver::finish() && s->lblOk_Cnt->text() == QString::number(good);
}

// "<grid rows> <투입수량 summed>" of the run screen.
QString gridSummary(Run *s)
{
    double taken = 0;
    for (int r = 1; r <= s->ss->maxRows(); ++r)
        taken += vel::readNumber(s->spread().ValueWithColID(QStringLiteral("투입수량"), r)).value_or(0);
    return QStringLiteral("%1 %2").arg(s->ss->maxRows()).arg(vel::numberText(taken));
}

// "작업종료"; the notices it showed.
QString pressEnd(Run *s, vel::test::NoticeCatcher &notices)
{
    notices.texts.clear();
    // A saved end with good output offers the process sheet: closed unprinted.
    QTimer sheetCloser;
    sheetCloser.setInterval(5);
    QObject::connect(&sheetCloser, &QTimer::timeout, [] {
        if (auto *sheet = qobject_cast<frm_S_operation_sheet *>(QApplication::activeModalWidget()))
            sheet->cmdUnload->click();
    });
    sheetCloser.start();
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    return notices.texts.join(QLatin1Char('|'));
}

// --race end|bad DB FOLDER GOFILE TERMINAL ROUNDS
//
// end: per round "END <record> <good> <grid rows> <taken>" for a saved end,
// else "ENDFAIL <record> <notices>". bad: per round "BAD <record> <불량
// 수량 after the save>", else "BADFAIL <record> <what went wrong>". Either:
// "NOLOAD <record>" when the job did not load, "BOX <message boxes>" when
// one came up.
int raceMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 8)
        return 2;
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString go = QString::fromLocal8Bit(argv[5]);
    const int t = std::atoi(argv[6]);
    const int rounds = std::atoi(argv[7]);
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    if (!connectTerminal(argv[3], argv[4], QStringLiteral("T%1").arg(t)))
        return 3;
    vel::test::ModalDriver::setReportFailures(false);
    vel::test::NoticeCatcher notices;
    if (!road::readyAndWaitForGo(go))
        return 5;

    for (int r = 1; r <= rounds; ++r) {
        sink.clear();
        const Item it = kind == QLatin1String("end") ? endItem(r) : badItem(r);
        Run *s = openItem(it);
        if (!s) {
            say(QStringLiteral("NOLOAD ") + it.record);
            road::barrier(go, QStringLiteral("%1-%2").arg(kind).arg(r), kTerminals);
            continue;
        }
        if (kind == QLatin1String("end")) {
            const int good = goodOf(t, r);
            const bool entered = enterGood(s, good);
            const QString grid = gridSummary(s);
            road::barrier(go, QStringLiteral("end-%1").arg(r), kTerminals);
            const QString said = entered ? pressEnd(s, notices) : QStringLiteral("<keypad failed>");
            if (said == kSaved)
                say(QStringLiteral("END %1 %2 %3").arg(it.record).arg(good).arg(grid));
            else
                say(QStringLiteral("ENDFAIL %1 %2").arg(it.record, said));
        } else {
            // The lists of both terminals are loaded before either saves.
            QString failure;
            vel::test::ModalDriver::onNext<frm_S_badqty>([&](frm_S_badqty *d) {
                const QList<int> bad = badOf(t, r);
                for (int k = 0; k < kKinds.size(); ++k) {
                    const int row = vel::test::rowWith(d->ss, QStringLiteral("부적합코드"), kKinds.at(k));
                    if (row < 1
                        || !d->ss->setText(d->ss->colFromId(QStringLiteral("수량")), row, QString::number(bad.at(k))))
                        failure = QStringLiteral("<no row for %1>").arg(kKinds.at(k));
                }
                road::barrier(go, QStringLiteral("bad-%1").arg(r), kTerminals);
                notices.texts.clear();
                vel::test::press(d, QStringLiteral("cmdSave"));
            });
            vel::test::clickLabel(s->lblBad_Cnt);
            if (!vel::test::ModalDriver::finish())
                failure += vel::test::ModalDriver::errors().join(QLatin1Char('|'));
            failure += notices.texts.join(QLatin1Char('|'));
            if (failure.isEmpty())
                say(QStringLiteral("BAD %1 %2").arg(it.record, s->lblBad_Cnt->text()));
            else
                say(QStringLiteral("BADFAIL %1 %2").arg(it.record, failure));
        }
        if (!sink.texts().isEmpty())
            say(QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|')));
    }
    disconnectTerminal();
    return 0;
}

// ---- a terminal killed inside the end ----------------------------------------------

// Where the terminal stops: at the n-th row the end's transaction changes
// in the file, or at its commit. It says so and waits for the SIGKILL.
struct KillPoint {
    int change = 0;
    bool atCommit = false;
    int seen = 0;
};
KillPoint gKill;

[[noreturn]] void stopHere(const QString &where)
{
    say(QStringLiteral("AT ") + where);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void onRowChange(void *, int, const char *db, const char *table, sqlite3_int64)
{
    if (std::strcmp(db, "main") != 0)
        return;
    if (++gKill.seen == gKill.change)
        stopHere(QStringLiteral("change %1 %2").arg(gKill.seen).arg(QString::fromUtf8(table)));
}

int onCommit(void *)
{
    if (gKill.atCommit)
        stopHere(QStringLiteral("commit"));
    return 0;
}

// --kill DB FOLDER RECORD SEQ WAN MOMENT
//
// Loads the record, enters kKillGood and presses "작업종료"; MOMENT is
// "none", "change:<n>", "commit" or "after" (once the end was reported
// saved). Prints "END <grid rows> <taken> <notices>" and "CHANGES <rows
// changed>", or "NOJOB" when the record no longer loads.
int killMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 8)
        return 2;
    const QString moment = QString::fromLocal8Bit(argv[7]);
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    if (!connectTerminal(argv[2], argv[3], QStringLiteral("K")))
        return 3;
    vel::test::ModalDriver::setReportFailures(false);
    vel::test::NoticeCatcher notices;
    const Item it{QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]), false,
                  QString::fromLocal8Bit(argv[6])};
    Run *s = openItem(it);
    if (!s) {
        say(QStringLiteral("NOJOB"));
        disconnectTerminal();
        return 0;
    }
    if (!enterGood(s, kKillGood))
        return 4;
    const QString grid = gridSummary(s);

    if (moment.startsWith(QLatin1String("change:")))
        gKill.change = moment.mid(7).toInt();
    gKill.atCommit = moment == QLatin1String("commit");
    auto *engine = dynamic_cast<vel::db::SqliteEngine *>(gCon->engine());
    if (!engine)
        return 6;
    sqlite3_update_hook(engine->handle(), &onRowChange, nullptr);
    sqlite3_commit_hook(engine->handle(), &onCommit, nullptr);
    const QString said = pressEnd(s, notices);
    sqlite3_update_hook(engine->handle(), nullptr, nullptr);
    sqlite3_commit_hook(engine->handle(), nullptr, nullptr);
    say(QStringLiteral("END %1 %2").arg(grid, said));
    say(QStringLiteral("CHANGES %1").arg(gKill.seen));
    if (!sink.texts().isEmpty())
        say(QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|')));
    if (moment == QLatin1String("after"))
        stopHere(QStringLiteral("after"));
    disconnectTerminal();
    return 0;
}

// ---- the test's side -------------------------------------------------------------

// The arguments of both race terminals.
QList<QStringList> raceArguments(const QString &kind, const QString &db, const QString &folder, const QString &go,
                                 int rounds)
{
    QList<QStringList> out;
    for (int t = 0; t < kTerminals; ++t)
        out << QStringList{QStringLiteral("--race"), kind, db, folder, go, QString::number(t), QString::number(rounds)};
    return out;
}

// The file's rows for `sql`, through SQLite's own API, each joined with
// '|', numbers in one spelling ("40.0" and "40" alike).
QStringList fileLines(const QString &db, const QString &sql)
{
    vel::db::SqliteEngine engine(db);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return {QStringLiteral("<cannot open> ") + err.description};
    QStringList out;
    for (QStringList r : road::rawRows(engine.handle(), sql.toUtf8().constData())) {
        for (QString &field : r) {
            bool isNumber = false;
            const double n = field.toDouble(&isNumber);
            if (isNumber)
                field = QString::number(n, 'g', 15);
        }
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

// A number a terminal printed, in the spelling of fileLines.
QString num(const QString &text) { return QString::number(text.toDouble(), 'g', 15); }

// What the job end writes, table by table, as the file holds it.
QStringList endTables(const QString &db)
{
    QStringList out;
    for (const char *t : {"P_SANGSAN_MASTER", "B_JAKUPJISI_MASTER", "B_JAKUPJISI_MASTER_SUB", "S_PRODUCT_STORE",
                          "P_PRODUCT_STORE", "P_PRODUCT_IPGO", "S_LOT_HISTORY"}) {
        out << QString::fromLatin1(t);
        out << fileLines(db, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t) + QStringLiteral(" ORDER BY 1"));
    }
    return out;
}

// The first line where two table dumps differ, for a failure's message.
QString firstDifference(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: \"%2\" / \"%3\"").arg(i).arg(a.value(i), b.value(i));
    return QStringLiteral("none");
}

// The file sound, and every ledger row's balance the sum of its product's
// movements up to it (road::plantFaults' checks that hold on any plant).
QStringList ledgerFaults(const QString &db)
{
    static const QRegularExpression kept(QStringLiteral("^(integrity_check|cannot|S_PRODUCT_STORE row|P_PRODUCT_STORE "
                                                        "row)"));
    return road::plantFaults(db).filter(kept);
}

// Copies the untouched plant over `work` (its WAL gone with it).
bool freshCopy(const QString &plant, const QString &work)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(work + suffix);
    return QFile::copy(plant, work);
}

} // namespace

class tst_GeneralEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vel::ui::setDisplaySizeOverride(QSize(1920, 1040)); }

    void twoTerminalsEndOneRecord()
    {
        const int rounds = extended() ? 100 : 20;
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = vel::test::createPlant(db, racePlant(rounds), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString go = folder.file(QStringLiteral("go"));
        QList<QStringList> output;
        const QString ran =
            road::runTerminals(raceArguments(QStringLiteral("end"), db, folder.path(), go, rounds), go, output);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));

        // record -> the saved end's "terminal good rows taken"; the refusals
        QMap<QString, QStringList> saved;
        QMap<QString, QStringList> refused;
        for (int t = 0; t < kTerminals; ++t) {
            for (const QString &line : output.at(t)) {
                const QStringList f = line.split(QLatin1Char(' '));
                if (f.value(0) == QLatin1String("END"))
                    saved[f.value(1)] << QStringList{QString::number(t), f.value(2), f.value(3), f.value(4)}.join(' ');
                else if (f.value(0) == QLatin1String("ENDFAIL"))
                    refused[f.value(1)] << QString::number(t) + QLatin1Char(' ') + line.section(QLatin1Char(' '), 2);
                else
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(t).arg(line)));
            }
        }

        int won[kTerminals] = {};
        for (int r = 1; r <= rounds; ++r) {
            const Item it = endItem(r);
            QCOMPARE(saved.value(it.record).size(), 1);
            QCOMPARE(refused.value(it.record).size(), 1);
            const QStringList w = saved.value(it.record).first().split(QLatin1Char(' '));
            const int winner = w.value(0).toInt();
            ++won[winner];
            QCOMPARE(refused.value(it.record).first(), QStringLiteral("%1 %2").arg(1 - winner).arg(kFailed));
            const QString good = w.value(1);
            const QString rows = w.value(2);
            const QString taken = w.value(3);
            QVERIFY2(rows.toInt() >= 2, qPrintable(it.record)); // a row per component at least
            const QString lot = it.seq.left(8).right(6) + QStringLiteral("/P10");
            const QString where = QStringLiteral(" WHERE Op_Seq_sub = '%1'").arg(it.record);

            // The winner's end, and nothing of the loser's.
            QCOMPARE(fileLines(db, "SELECT Qty, Bad_Qty, Edate, lot_no, User_id FROM P_SANGSAN_MASTER" + where),
                     QStringList{QStringLiteral("%1|0|%2|%3|T%4").arg(good, kToday, lot).arg(winner)});
            const QString owner = it.singleTable
                ? QStringLiteral("SELECT QTY, end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(it.seq)
                : QStringLiteral("SELECT qty, END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(it.seq);
            QCOMPARE(fileLines(db, owner), QStringList{good + QStringLiteral("|1")});
            const QStringList added = fileLines(
                db,
                QStringLiteral("SELECT COUNT(*), SUM(IPGO_SU), MIN(lot_no) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = "
                               "'재공품추가' AND IPGO_NO_SUB = '%1'")
                    .arg(it.record));
            QCOMPARE(added, QStringList{QStringLiteral("1|%1|%2").arg(good, lot)});
            const QStringList consumed =
                fileLines(db,
                          QStringLiteral("SELECT COUNT(*), IFNULL(SUM(culgo_su),0) FROM S_PRODUCT_STORE "
                                         "WHERE CULGO_TYPE = '재공품소모' AND culgo_no_sub = '%1'")
                              .arg(it.record))
                    .value(0)
                    .split(QLatin1Char('|'));
            QCOMPARE(consumed, (QStringList{rows, num(taken)}));
            QCOMPARE(fileLines(db,
                               QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT lot_no), MIN(lot_no) FROM "
                                              "S_LOT_HISTORY WHERE ipgo_no_sub = '%1'")
                                   .arg(it.record)),
                     QStringList{rows + QStringLiteral("|1|") + lot});
        }
        QCOMPARE(fileLines(db, "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가'"),
                 QStringList{QString::number(rounds)});
        const QStringList faults = ledgerFaults(db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
        qInfo("%d rounds: terminal 0 won %d ends, terminal 1 %d", rounds, won[0], won[1]);
    }

    void twoTerminalsSaveBadQuantities()
    {
        const int rounds = extended() ? 100 : 20;
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = vel::test::createPlant(db, racePlant(rounds), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString go = folder.file(QStringLiteral("go"));
        QList<QStringList> output;
        const QString ran =
            road::runTerminals(raceArguments(QStringLiteral("bad"), db, folder.path(), go, rounds), go, output);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));

        // "<terminal> <record>" -> the 불량 수량 its screen showed after its save
        QMap<QString, QString> shown;
        for (int t = 0; t < kTerminals; ++t) {
            for (const QString &line : output.at(t)) {
                const QStringList f = line.split(QLatin1Char(' '));
                QVERIFY2(f.value(0) == QLatin1String("BAD") && f.size() == 3,
                         qPrintable(QStringLiteral("%1: %2").arg(t).arg(line)));
                shown.insert(QString::number(t) + QLatin1Char(' ') + f.value(1), f.value(2));
            }
        }

        // Entered kinds as the file would hold them: "code|qty" of every kind
        // above 0, and their sum.
        const auto entered = [](int t, int r, int *sum) {
            QStringList rows;
            const QList<int> bad = badOf(t, r);
            *sum = 0;
            for (int k = 0; k < kKinds.size(); ++k)
                if (bad.at(k) > 0) {
                    rows << QStringLiteral("%1|%2").arg(kKinds.at(k)).arg(bad.at(k));
                    *sum += bad.at(k);
                }
            return rows;
        };
        QCOMPARE(fileLines(db,
                           "SELECT Op_seq_sub, ProcessBad_code FROM P_BADQTY GROUP BY Op_seq_sub, "
                           "ProcessBad_code HAVING COUNT(*) > 1"),
                 QStringList{});
        int lastSaver[kTerminals] = {};
        for (int r = 1; r <= rounds; ++r) {
            const QString record = badItem(r).record;
            const QStringList rows = fileLines(db,
                                               QStringLiteral("SELECT ProcessBad_code, Bad_Qty FROM P_BADQTY "
                                                              "WHERE Op_seq_sub = '%1' ORDER BY ProcessBad_code")
                                                   .arg(record));
            // One terminal's entries whole: the one that saved last.
            int sums[kTerminals] = {};
            int last = -1;
            for (int t = 0; t < kTerminals; ++t)
                if (entered(t, r, &sums[t]) == rows)
                    last = t;
            QVERIFY2(last >= 0, qPrintable(record + QStringLiteral(": ") + rows.join(QLatin1Char(','))));
            ++lastSaver[last];
            const QString total = QString::number(sums[last]);
            QCOMPARE(
                fileLines(db,
                          QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record)),
                QStringList{total});
            QVERIFY2(shown.contains(QString::number(last) + QLatin1Char(' ') + record), qPrintable(record));
            QCOMPARE(shown.value(QString::number(last) + QLatin1Char(' ') + record), total);
            // The first saver read its own total back, or the last one's
            // when that came in between.
            const int first = 1 - last;
            const QString firstShown = shown.value(QString::number(first) + QLatin1Char(' ') + record);
            QVERIFY2(firstShown == QString::number(sums[first]) || firstShown == total,
                     qPrintable(record + QStringLiteral(": ") + firstShown));
        }
        const QStringList faults = ledgerFaults(db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
        qInfo("%d rounds: terminal 0 saved last %d times, terminal 1 %d", rounds, lastSaver[0], lastSaver[1]);
    }

    void killedInsideTheEnd_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("seq");
        QTest::addColumn<QString>("wan");
        QTest::newRow("the order's last step, finished product") << kKillStep.record << kKillStep.seq << kKillStep.wan;
        if (extended())
            QTest::newRow("a single-table job") << kKillJob.record << kKillJob.seq << kKillJob.wan;
    }
    void killedInsideTheEnd()
    {
        QFETCH(QString, record);
        QFETCH(QString, seq);
        QFETCH(QString, wan);
        vel::test::TestFolder folder;
        const QString plant = folder.file(QStringLiteral("plant.db"));
        const QString made = vel::test::createPlant(plant, killPlant(), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const auto arguments = [&](const QString &moment) {
            return QStringList{QStringLiteral("--kill"), db, folder.path(), record, seq, wan, moment};
        };
        const QStringList before = endTables(plant);

        // The end never interrupted: what the file holds after it.
        QVERIFY(freshCopy(plant, db));
        const road::KillRun whole = road::runAndKill(arguments(QStringLiteral("none")));
        QVERIFY2(whole.failure.isEmpty() && !whole.killed, qPrintable(whole.failure));
        const QString end = road::lineStarting(whole.lines, QStringLiteral("END "));
        QCOMPARE(end.section(QLatin1Char(' '), 3), kSaved);
        const int rows = end.section(QLatin1Char(' '), 1, 1).toInt();
        const int changes =
            road::lineStarting(whole.lines, QStringLiteral("CHANGES ")).section(QLatin1Char(' '), 1).toInt();
        const QStringList after = endTables(db);
        QVERIFY(after != before);
        QCOMPARE(
            fileLines(db, QStringLiteral("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = '%1'").arg(record)),
            QStringList{QString::number(rows)});
        QVERIFY2(rows >= 2 && changes > rows * 2,
                 qPrintable(end + QStringLiteral(", changes ") + QString::number(changes)));
        QVERIFY(ledgerFaults(db).isEmpty());

        // The moments: every row change of the transaction, its commit, and
        // after the end was reported saved.
        QStringList moments;
        for (int c = 1; c <= changes; ++c)
            moments << QStringLiteral("change:%1").arg(c);
        moments << QStringLiteral("commit") << QStringLiteral("after");

        for (const QString &moment : std::as_const(moments)) {
            QVERIFY(freshCopy(plant, db));
            const road::KillRun k = road::runAndKill(arguments(moment));
            QVERIFY2(k.failure.isEmpty(), qPrintable(moment + QStringLiteral(": ") + k.failure));
            QVERIFY2(k.killed, qPrintable(moment + QStringLiteral(": ") + k.lines.join(QStringLiteral(" / "))));
            const QStringList killedAt = endTables(db);
            const bool kept = killedAt == after;
            QVERIFY2(kept || killedAt == before,
                     qPrintable(QStringLiteral("%1 (%2): neither as before (%3) nor whole (%4)")
                                    .arg(moment, road::lineStarting(k.lines, QStringLiteral("AT ")),
                                         firstDifference(killedAt, before), firstDifference(killedAt, after))));
            // Only a kill after the commit keeps the end.
            QCOMPARE(kept, moment == QLatin1String("after"));
            QVERIFY(ledgerFaults(db).isEmpty());

            // The second end: saved when the first is gone; nothing left to
            // end when it was kept.
            const road::KillRun again = road::runAndKill(arguments(QStringLiteral("none")));
            QVERIFY2(again.failure.isEmpty() && !again.killed,
                     qPrintable(moment + QStringLiteral(": ") + again.failure));
            if (kept)
                QCOMPARE(again.lines, QStringList{QStringLiteral("NOJOB")});
            else
                QCOMPARE(road::lineStarting(again.lines, QStringLiteral("END ")).section(QLatin1Char(' '), 3), kSaved);
            const QStringList second = endTables(db);
            QVERIFY2(second == after, qPrintable(moment + QStringLiteral(": ") + firstDifference(second, after)));
        }
        qInfo("%lld kills of %d row changes", qint64(moments.size()), changes);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--race") == 0)
        return raceMain(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--kill") == 0)
        return killMain(argc, argv);
    QApplication app(argc, argv);
    tst_GeneralEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_generalend.moc"
