// Writes the seed corpus of fuzz_tsql: every statement the terminal sends,
// as its builders make it, one file each, into the folder given as the
// argument.

#include "dialogs/downtimesql.h"
#include "dialogs/workerpickersql.h"
#include "screens/run/completion.h"
#include "screens/run/jobend.h"
#include "screens/run/runscreensql.h"
#include "screens/workorder/workorderstatements.h"
#include "startup/startup.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Without a folder argument it prints the usage line and exits with 2. A file that cannot be
// opened makes it exit with 1, and the seeds already written stay in the folder.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The folder and any missing parents are created. The result is not checked; a folder that
    // cannot be made shows up as the first file failing to open.
    QDir().mkpath(dir);
    // A fixed date and record number give the same seed texts on every run.
    const QString today = QStringLiteral("2026-12-12");
    const QString record = QStringLiteral("20261212001");
    QStringList texts = {vel::startup::serverTimeQuery()};

    // Work-order screen and job start.
    using namespace vel::screens::workorder;
    // The job-start values. The order record below copies its work order, process, product, worker
    // and times from them, so both insert statements describe the same job.
    StartValues v;
    v.workOrder = QStringLiteral("W1");
    v.step = QStringLiteral("W1-01");
    v.processCode = QStringLiteral("P10");
    v.productCode = QStringLiteral("PA");
    v.workerCode = QStringLiteral("E01");
    v.instructionDate = v.today = today;
    v.dayDigits = QStringLiteral("20261212");
    v.target = 12.5;
    v.workers = 2;
    v.startTime = QStringLiteral("09:05");
    v.changeTime = QStringLiteral("090507");
    OrderRecordValues o;
    o.prodNo = o.workOrder = v.workOrder;
    o.processCode = v.processCode;
    o.productCode = v.productCode;
    o.orderQty = 100;
    o.instructionDate = o.workDate = o.today = today;
    o.workers = 1;
    o.workerCode = v.workerCode;
    o.dayDigits = v.dayDigits;
    o.startTime = v.startTime;
    o.changeTime = v.changeTime;
    // The second list query carries a filter with a quote and a percent sign, so the corpus also
    // holds the escaped forms.
    texts << sqlWorkOrderList(today, QString()) << sqlWorkOrderList(today, QStringLiteral("J'1%"))
          << sqlSteps(v.workOrder) << sqlExistingRecord(v.step) << sqlRunningRecord(v.step) << sqlStepStatus(v.step)
          << sqlInsertRecord(v) << sqlStepInProgress(v.step) << sqlWorkOrderInProgress(v.workOrder)
          << sqlOrderRecordSource(v.workOrder) << sqlInsertOrderRecord(o) << sqlOrderRunning(v.workOrder);

    // Run screen, job end and completion.
    using namespace vel::screens::run;
    texts << sqlLoadJob(record, today) << sqlPauseResume(15, record) << sqlWorkerCount(3, record)
          << sqlWorkerList(v.step) << sqlNextStintIdx(v.step)
          << sqlStintInsert(2, v.workOrder, v.step, QStringLiteral("E02"), today, QStringLiteral("09:10"))
          << sqlStintEnd(2, v.step, today, QStringLiteral("09:40"), 30);
    RecordEndValues end;
    end.record = record;
    end.wholeGood = 12;
    end.today = today;
    end.endTime = QStringLiteral("09:40");
    end.status = QStringLiteral("1");
    end.minutes = 35;
    end.workers = 2;
    end.employeeNo = v.workerCode;
    end.changeTime = QStringLiteral("094000");
    texts << sqlOpenStints(v.step) << sqlOrderState(v.workOrder, v.step)
          << sqlTakeJob(v.workOrder, v.step, record, OrderCheck::Finishes)
          << sqlCloseStint(QStringLiteral("1"), v.step, today, QStringLiteral("09:40"), 35)
          << sqlStepEnd(v.step, 12.5, QStringLiteral("1"), today) << sqlRecordEnd(end);
    CompletionValues c;
    c.product = v.productCode;
    c.order = v.workOrder;
    c.record = record;
    c.quantity = QStringLiteral("100");
    c.today = today;
    c.time = QStringLiteral("094000");
    texts << sqlCompletionLot(c) << sqlCompletionHeader(c) << sqlWipShiftUp(c) << sqlWipAddition(c)
          << sqlWipShiftDown(c) << sqlWipRemoval(c) << sqlProductReceipt(c) << sqlProductShiftUp(c)
          << sqlProductAddition(c);

    // Downtime dialog and worker pickers.
    using namespace vel::dialogs;
    const DowntimeRow stop{true, v.step, QStringLiteral("B01"), 15};
    DowntimeContext when;
    when.workers = QStringLiteral("2");
    when.now = QDateTime(QDate(2026, 12, 12), QTime(9, 40));
    // The employee search gets a % in the name and an _ in the number, so that its escaped LIKE
    // text is part of the corpus.
    texts << sqlDowntimeList(v.step, v.productCode) << sqlDowntimeInsert(stop, when) << sqlDowntimeUpdate(stop, when)
          << sqlDowntimeDelete(stop) << sqlEmployeeSearch(QStringLiteral("김%"), QStringLiteral("0_"))
          << sqlProductionEmployees() << sqlRecordWorker(QStringLiteral("employee_No2"), QStringLiteral("E02"), record);

    // A few forms the screens do not send, for the fuzzer to cross with.
    texts << QStringLiteral("SELECT TOP 1 CONVERT(VARCHAR(10), GETDATE(), 120), ISNULL(NULL, 'x') + '%'")
          << QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET QTY = QTY + 1.5 WHERE SEQ LIKE '[W]%'")
          << QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Op_Seq_sub IN (SELECT MAX(Op_Seq_sub) FROM "
                            "P_SANGSAN_MASTER)")
          << QStringLiteral("SELECT CASE WHEN SUM(qty) > 0 THEN CAST(SUM(qty) AS DECIMAL(18,3)) / 3 ELSE 0 END "
                            "FROM B_JAKUPJISI_MASTER_SUB GROUP BY SEQ ORDER BY 1 DESC")
          << QStringLiteral("SELECT TRY_CAST('Apr 12 2000' AS DATE), TRY_CONVERT(DATETIME, '31/12/20', 3), "
                            "CAST(12345678901234567.89 AS DECIMAL(38,2)) * 3 FROM B_CAR HAVING COUNT(*) > 0")
          << QStringLiteral("UPDATE B_CAR SET car_name = c.car_name + 'x' FROM B_CAR c JOIN B_PROCESS p ON "
                            "p.process_code = c.car_code");
    // Deep nesting and long chains, around and past SQL Server's limits.
    auto nested = [](const char *open, const char *inner, const char *close, int depth) {
        // Wraps inner in depth copies of open and close. For example, ("(", "1", ")", 3) gives
        // (((1))).
        return QString::fromLatin1(open).repeated(depth) + QString::fromLatin1(inner)
            + QString::fromLatin1(close).repeated(depth);
    };
    // SQL Server allows ten levels of nested CASE, so the 10 and 11 forms fall on either side of
    // that limit.
    texts << QStringLiteral("SELECT ") + nested("CASE WHEN 1=1 THEN ", "1", " END", 10)
          << QStringLiteral("SELECT ") + nested("CASE WHEN 1=1 THEN ", "1", " END", 11)
          << QStringLiteral("SELECT ") + nested("ISNULL(", "1", ",0)", 60)
          << QStringLiteral("SELECT ") + nested("(", "1", ")", 200)
          << QStringLiteral("SELECT 1 WHERE ") + QStringLiteral("NOT ").repeated(70) + QStringLiteral("1=1")
          << QStringLiteral("SELECT ") + nested("(SELECT ", "1", ")", 40)
          << QStringLiteral("SELECT 1") + QStringLiteral("+1").repeated(5000)
          << QStringLiteral("SELECT COUNT(*) FROM B_CAR WHERE 1=1")
            + QStringLiteral(" AND car_code <> 'x'").repeated(3000)
          << QStringLiteral("SELECT car_code") + QStringLiteral(" + 'a'").repeated(1000)
            + QStringLiteral(" FROM B_CAR");
    // Files are numbered from the position in texts. arg with width 3 and the fill '0' makes i = 7
    // into seed007.sql. From 1000 on the name simply grows to four digits.
    for (int i = 0; i < texts.size(); ++i) {
        QFile f(QDir(dir).filePath(QStringLiteral("seed%1.sql").arg(i, 3, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // Each seed is written as UTF-8, with no newline added after it.
        f.write(texts.at(i).toUtf8());
    }
    // The count is cast to qint64 to match the %lld in the format.
    std::printf("%lld seeds\n", qint64(texts.size()));
    return 0;
}
