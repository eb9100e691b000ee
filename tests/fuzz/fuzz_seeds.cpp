// Writes the seed corpus of fuzz_tsql: the screens' statements as they
// build them, one file each, into the folder given as the argument.

#include "db/dbhelpers.h"
#include "screens/run/runscreensql.h"
#include "screens/workorder/workorderstatements.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    using namespace vel::screens::workorder;
    QStringList texts;
    auto take = [&texts] { texts << gSql; };
    gSql = sqlWorkOrderList(QStringLiteral("2026-12-12"), QString());
    take();
    gSql = sqlWorkOrderList(QStringLiteral("2026-12-12"), QStringLiteral("J'1%"));
    take();
    gSql = sqlSteps(QStringLiteral("W1"));
    take();
    gSql = sqlExistingRecord(QStringLiteral("W1-01"));
    take();
    gSql = sqlRunningRecord(QStringLiteral("W1-01"));
    take();
    gSql = sqlStepStatus(QStringLiteral("W1-01"));
    take();
    StartValues v;
    v.workOrder = QStringLiteral("W1");
    v.step = QStringLiteral("W1-01");
    v.processCode = QStringLiteral("P10");
    v.productCode = QStringLiteral("PA");
    v.workerCode = QStringLiteral("E01");
    v.instructionDate = v.today = QStringLiteral("2026-12-12");
    v.dayDigits = QStringLiteral("20261212");
    v.target = 12.5;
    v.workers = 2;
    v.startTime = QStringLiteral("09:05");
    v.changeTime = QStringLiteral("090507");
    gSql = sqlInsertRecord(v);
    take();
    gSql = sqlStepInProgress(v.step);
    take();
    gSql = sqlWorkOrderInProgress(v.workOrder);
    take();
    using namespace vel::screens::run;
    texts << sqlLoadJob(QStringLiteral("20261212001"), QStringLiteral("2026-12-12"))
          << sqlPauseResume(15, QStringLiteral("20261212001")) << sqlWorkerCount(3, QStringLiteral("20261212001"))
          << sqlWorkerList(v.step) << sqlNextStintIdx(v.step);
    // A few forms the screens do not send, for the fuzzer to cross with.
    texts << QStringLiteral("SELECT TOP 1 CONVERT(VARCHAR(10), GETDATE(), 120), ISNULL(NULL, 'x') + '%'")
          << QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET QTY = QTY + 1.5 WHERE SEQ LIKE '[W]%'")
          << QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Op_Seq_sub IN (SELECT MAX(Op_Seq_sub) FROM "
                            "P_SANGSAN_MASTER)")
          << QStringLiteral("SELECT CASE WHEN SUM(qty) > 0 THEN CAST(SUM(qty) AS DECIMAL(18,3)) / 3 ELSE 0 END "
                            "FROM B_JAKUPJISI_MASTER_SUB GROUP BY SEQ ORDER BY 1 DESC");
    for (int i = 0; i < texts.size(); ++i) {
        QFile f(QDir(dir).filePath(QStringLiteral("seed%1.sql").arg(i, 3, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(texts.at(i).toUtf8());
    }
    std::printf("%lld seeds\n", qint64(texts.size()));
    return 0;
}
