// Four terminals on one file, on the roads the general edition, the quality
// and the report screens opened, through their write paths without widgets
// (generalroads.h). Every round the four terminals check (plan) one action at
// the same moment and then write it at the same moment, so each write races
// with three others that read the same state:
//   - a customer-edition start and a general-edition start of the round's
//     shared steps: exactly one of each goes through;
//   - the general step's end by all four, its component grid allocated from
//     the same lots of C1: exactly one is saved, the others "저장 실패";
//     mixed with it (half of the terminals before, half after) the
//     customer step's end at its target by all four: exactly one is saved
//     and completes the customer order, the others "저장 실패";
//   - an end of a step of its own on each terminal, all allocating C1 from
//     the same lots: all saved;
//   - a 22-inch registration on each terminal and a cancel of one shared
//     job by all four: every registration numbered, one cancel;
//   - bad quantities of one record: all saved, the file holding one
//     terminal's entries whole;
//   - a self-inspection of one work order: all saved, at the latest on the
//     second try, under one header.
// Afterwards groads::faults (numbers of both editions in one series without
// gaps, nothing started or ended twice, each customer order completed once,
// ledgers and lots, bad-quantity kinds, one inspection header) and each
// lot's stock as the allocation reads it: its receipt less every
// consumption the terminals reported.
//
// Default: 3 rounds. VELMORAK_EXTENDED_TESTS=1: 30 rounds.
// VEL_TERMINALS_SHOW=1 prints every line each terminal gave.

#include "generalroads.h"
#include "recordingmessagesink.h"
#include "terminalprocesses.h"
#include "testfolder.h"

#include "common/clock.h"
#include "common/programfolder.h"

#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTerminals = 4;

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// --terminal DB FOLDER GOFILE TERMINAL ROUNDS
//
// Per round: "CSTART <round> <outcome>", "GSTART <round> <outcome>", "CEND
// <round> <outcome>", "GEND <round> <outcome> <takes>", "OEND <round>
// <outcome> <takes>", "REG <outcome> <number>", "CANCEL <round> <outcome>",
// "BAD <round> <saved 0|1>", "INSP <round> <first outcome> <second outcome or ->"; "BOX <texts>" when a
// message box came up.
int terminalMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 7)
        return 2;
    const QString go = QString::fromLocal8Bit(argv[4]);
    const int t = std::atoi(argv[5]);
    const int rounds = std::atoi(argv[6]);
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    vel::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    if (!road::connectTo(QString::fromLocal8Bit(argv[2]), 30000))
        return 3;
    gUserID = QStringLiteral("T%1").arg(t);
    if (!road::readyAndWaitForGo(go))
        return 5;
    int step = 0;
    // Every terminal reaches the write at the same moment.
    const auto together = [&] { road::barrier(go, QStringLiteral("b%1").arg(++step), kTerminals); };
    using namespace vel::general;
    namespace wo = vel::screens::workorder;
    const QString runForm = QString::fromLatin1(kGeneralRunFormName);

    for (int r = 1; r <= rounds; ++r) {
        together();
        const auto cPlan = wo::planJobStart(groads::customerStart(r));
        together();
        say(QStringLiteral("CSTART %1 %2").arg(r).arg(int(wo::runJobStart(cPlan).outcome)));

        together();
        const auto gPlan = planGeneralStart(groads::generalStart(r), gCon, QString::fromLatin1(kStepListFormName));
        together();
        say(QStringLiteral("GSTART %1 %2")
                .arg(r)
                .arg(int(runGeneralStart(gPlan, gCon, QString::fromLatin1(kStepListFormName)).outcome)));

        together();
        const QString record = gfGetValue(sqlRunningRecord(groads::generalStep(r)), gCon, runForm).toString();
        const auto shared = groads::generalEnd(groads::generalOrder(r), groads::generalStep(r), record, 10);
        const auto sPlan = planGeneralJobEnd(shared);
        const auto ePlan = vel::screens::run::planJobEnd(groads::customerEnd(r));
        together();
        // Half of the terminals end the customer step first, the others the
        // general step first: each edition's end races with the other's
        // postings of the same product.
        const auto customerEnd = [&] {
            say(QStringLiteral("CEND %1 %2").arg(r).arg(int(vel::screens::run::runJobEnd(ePlan).outcome)));
        };
        if (t % 2 == 0)
            customerEnd();
        say(QStringLiteral("GEND %1 %2 %3")
                .arg(r)
                .arg(int(runGeneralJobEnd(sPlan).outcome))
                .arg(groads::takesOf(shared)));
        if (t % 2 != 0)
            customerEnd();

        together();
        const auto own =
            groads::generalEnd(groads::ownOrder(r, t), groads::ownStep(r, t), groads::ownRecord(r, t, kTerminals), 10);
        const auto oPlan = planGeneralJobEnd(own);
        together();
        say(QStringLiteral("OEND %1 %2 %3").arg(r).arg(int(runGeneralJobEnd(oPlan).outcome)).arg(groads::takesOf(own)));

        together();
        const auto rPlan = planJobRegister(groads::registration());
        together();
        const auto reg = runJobRegister(rPlan);
        say(QStringLiteral("REG %1 %2").arg(int(reg.outcome)).arg(reg.number));
        together();
        const CancelInput cancel{true, QStringLiteral("미완료"), groads::cancelJob(r), groads::cancelJob(r) + "1"};
        say(QStringLiteral("CANCEL %1 %2")
                .arg(r)
                .arg(int(lsCancelJob(cancel, gCon, QString::fromLatin1(kJobListFormName)).outcome)));

        together();
        const auto bPlan = groads::badSave(groads::badRecord(r), groads::badOf(t, r));
        together();
        say(QStringLiteral("BAD %1 %2")
                .arg(r)
                .arg(runBadQtySave(bPlan, gCon, QString::fromLatin1(kBadQtyFormName)).has_value() ? 1 : 0));

        together();
        const auto input = groads::inspection(groads::inspectionOrder(r), t);
        const auto iPlan = vel::quality::planInspectionSave(input);
        together();
        const bool first = vel::quality::runInspectionSave(iPlan).saved();
        // The operator presses save again after "저장 실패".
        const QString second = first
            ? QStringLiteral("-")
            : QString::number(vel::quality::runInspectionSave(vel::quality::planInspectionSave(input)).saved());
        say(QStringLiteral("INSP %1 %2 %3").arg(r).arg(first ? 1 : 0).arg(second));
    }
    if (!sink.texts().isEmpty())
        say(QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|')));
    gRs.reset();
    gCon.reset();
    return 0;
}

} // namespace

class tst_TerminalsGeneral : public QObject {
    Q_OBJECT

private slots:
    void fourTerminalsOnTheNewRoads()
    {
        using namespace vel::general;
        namespace wo = vel::screens::workorder;
        const int rounds = extended() ? 30 : 3;
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = vel::test::createPlant(db, groads::plant(rounds, kTerminals), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString go = folder.file(QStringLiteral("go"));
        QList<QStringList> arguments;
        for (int t = 0; t < kTerminals; ++t)
            arguments << QStringList{QStringLiteral("--terminal"), db, folder.path(), go, QString::number(t),
                                     QString::number(rounds)};
        QList<QStringList> output;
        const QString ran = road::runTerminals(arguments, go, output);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));

        // "<kind> <round>" -> the outcomes the terminals reported
        QMap<QString, QStringList> outcomes;
        QMap<QString, int> taken; // lot -> quantity the saved ends took
        QStringList numbers;
        for (int t = 0; t < kTerminals; ++t) {
            for (const QString &line : output.at(t)) {
                const QStringList f = line.split(QLatin1Char(' '));
                const QString kind = f.value(0);
                QVERIFY2(kind != QLatin1String("BOX"), qPrintable(QStringLiteral("%1: %2").arg(t).arg(line)));
                if (kind == QLatin1String("REG")) {
                    QCOMPARE(f.value(1).toInt(), int(JobRegisterOutcome::Saved));
                    numbers << f.value(2);
                    continue;
                }
                outcomes[kind + QLatin1Char(' ') + f.value(1)] << f.value(2) + (f.size() > 3 ? " " + f.value(3) : "");
                const bool saved = f.value(2).toInt() == int(GeneralEndOutcome::Ended);
                if ((kind == QLatin1String("GEND") || kind == QLatin1String("OEND")) && saved)
                    for (const QString &take : f.value(3).split(QLatin1Char(','))) {
                        QVERIFY2(!take.isEmpty(), qPrintable(line));
                        taken[take.section(QLatin1Char(':'), 0, 0)] += take.section(QLatin1Char(':'), 1).toInt();
                    }
            }
        }
        const auto count = [&](const QString &key, const QString &outcome) {
            int n = 0;
            for (const QString &o : outcomes.value(key))
                n += o.section(QLatin1Char(' '), 0, 0) == outcome;
            return n;
        };
        for (int r = 1; r <= rounds; ++r) {
            const QString n = QString::number(r);
            QCOMPARE(outcomes.value("CSTART " + n).size(), kTerminals);
            QCOMPARE(count("CSTART " + n, QString::number(int(wo::JobStartOutcome::Started))), 1);
            QCOMPARE(count("GSTART " + n, QString::number(int(wo::JobStartOutcome::Started))), 1);
            // The customer step ended at its target by one terminal, which
            // completes its order; the others refused with nothing written.
            QCOMPARE(outcomes.value("CEND " + n).size(), kTerminals);
            QCOMPARE(count("CEND " + n, QString::number(int(vel::screens::run::JobEndOutcome::Completed))), 1);
            QCOMPARE(count("CEND " + n, QString::number(int(vel::screens::run::JobEndOutcome::SaveFailed))),
                     kTerminals - 1);
            QCOMPARE(count("GEND " + n, QString::number(int(GeneralEndOutcome::Ended))), 1);
            QCOMPARE(count("GEND " + n, QString::number(int(GeneralEndOutcome::SaveFailed))), kTerminals - 1);
            QCOMPARE(count("OEND " + n, QString::number(int(GeneralEndOutcome::Ended))), kTerminals);
            QCOMPARE(count("CANCEL " + n, QString::number(int(CancelOutcome::Cancelled))), 1);
            QCOMPARE(count("CANCEL " + n, QString::number(int(CancelOutcome::Failed))), kTerminals - 1);
            QCOMPARE(count("BAD " + n, QStringLiteral("1")), kTerminals);
            // Saved on the first try, or on the second after "저장 실패".
            QCOMPARE(outcomes.value("INSP " + n).size(), kTerminals);
            for (const QString &o : outcomes.value("INSP " + n))
                QVERIFY2(o == QLatin1String("1 -") || o == QLatin1String("0 1"), qPrintable(n + ": " + o));

            // The bad quantities of one terminal whole.
            const QString record = groads::badRecord(r);
            const QStringList rows = groads::fileLines(
                db,
                QStringLiteral("SELECT ProcessBad_code, Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = '%1' "
                               "ORDER BY ProcessBad_code")
                    .arg(record));
            bool whole = false;
            for (int t = 0; t < kTerminals && !whole; ++t) {
                QStringList entered;
                for (int k = 0; k < groads::kKinds.size(); ++k)
                    if (groads::badOf(t, r).at(k) > 0)
                        entered << QStringLiteral("%1|%2").arg(groads::kKinds.at(k)).arg(groads::badOf(t, r).at(k));
                whole = entered == rows;
            }
            QVERIFY2(whole, qPrintable(record + ": " + rows.join(',')));
            QCOMPARE(groads::fileLines(db,
                                       QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE PROD_NO = "
                                                      "'%1'")
                                           .arg(groads::cancelJob(r))),
                     QStringList{"0"});
            QCOMPARE(groads::fileLines(db,
                                       QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = "
                                                      "'%1'")
                                           .arg(groads::inspectionOrder(r))),
                     QStringList{"1"});
        }

        // Two records a round, both editions in one series.
        QCOMPARE(groads::fileLines(db, "SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq LIKE '20261212%'"),
                 QStringList{QString::number(2 * rounds)});
        // Registrations: the day's series over PROD_NO without gaps or twins.
        numbers.sort();
        QStringList due;
        for (int i = 1; i <= rounds * kTerminals; ++i)
            due << road::kDay + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(numbers, due);
        QCOMPARE(groads::fileLines(db,
                                   "SELECT PROD_NO FROM B_JAKUPJISI_MASTER WHERE PROD_NO LIKE '20261212%' "
                                   "ORDER BY PROD_NO"),
                 due);

        const QStringList faults = groads::faults(db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));

        // Consumption per lot as the terminals reported it, and each lot's
        // stock as the allocation reads it.
        QMap<QString, int> booked;
        for (const QString &l : groads::fileLines(db,
                                                  "SELECT lot_no, SUM(culgo_su) FROM S_PRODUCT_STORE WHERE "
                                                  "PRODUCT_CODE = 'C1' AND CULGO_TYPE = '재공품소모' GROUP BY lot_no"))
            booked[l.section('|', 0, 0)] = l.section('|', 1).toInt();
        QCOMPARE(booked, taken);
        QVERIFY(road::connectTo(db));
        LedgerLots ledger(gCon, QStringLiteral("test"));
        QMap<QString, double> stock;
        for (const Lot &lot : ledger.lots(QStringLiteral("C1")))
            stock[lot.lotNo] = lot.stock;
        for (int i = 0; i < groads::kLots.size(); ++i) {
            const QString lot = groads::kLots.at(i);
            const int left = groads::kLotReceipts.at(i) - taken.value(lot);
            if (left > 0)
                QCOMPARE(stock.value(lot, -1), double(left));
            else
                QVERIFY2(!stock.contains(lot), qPrintable(lot));
        }
        gRs.reset();
        gCon.reset();
        qInfo("%d rounds; taken per lot: %s", rounds, qPrintable(QStringList(taken.keys()).join(',') + " / " + [&] {
                  QStringList v;
                  for (int q : taken)
                      v << QString::number(q);
                  return v.join(',');
              }()));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--terminal") == 0)
        return terminalMain(argc, argv);
    QApplication app(argc, argv);
    tst_TerminalsGeneral test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminals_general.moc"
