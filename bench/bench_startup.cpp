// Start-up to the home screen against an empty window of the same size.
//
//   BM_StartupHome    a process that runs the start-up steps (conf.ini, the
//                     version check against a local update server, the
//                     database connection on the demo plant, the server
//                     time) and shows the home screen, then ends
//   BM_StartupGeneral the same with [TERMINAL] HOME=GENERAL: the general
//                     edition's step screen as the home screen
//   BM_StartupEmpty   the floor: a process that shows an empty 1920x1040
//                     window, then ends
// Both are timed from the process start to its end, so process creation
// and teardown weigh on both alike; each case runs once untimed first, then
// 20 times (a run varies by a few milliseconds on a shared machine).
// Counters rss_kb: the resident size at the moment the window was shown.
// Targets: StartupHome and StartupGeneral <= 2 x StartupEmpty, rss_kb of the
// home screen <= 1.5 x the empty window's.
//
// The one-second pause of the start-up window before it connects is left
// out: it is a wait the terminal chooses, not work.
//
// Environment: VEL_BENCH_DEMO_DB (the demo plant; scripts/bench.sh makes it)
// and VEL_BENCH_UPDATESERVER ("127.0.0.1:port" serving demo/www).

#include "common/clock.h"
#include "common/memorytuning.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "general/generallistscreen.h"
#include "grid/spreadview.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/homechain.h"
#include "startup/startup.h"
#include "startup/versioncheck.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/onscreenkeyboard.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int childEmpty(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.resize(1920, 1040);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 4;
    std::printf("RSS %ld\n", residentKb());
    return 0;
}

int childHome(int argc, char **argv)
{
    // As the terminal's main does: the on-screen keyboard, memory tuning and
    // the house style (fonts, palette) before the first window.
    vel::ui::prepareOnScreenKeyboard();
    QApplication app(argc, argv);
    vel::tuneMemoryForLongRuns();
    vel::ui::applyHouseStyle(app);
    // A 1920x1040 panel, the size of the floor's window (the offscreen
    // platform's own screen is 800x600).
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    vel::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    using vel::startup::StartupDecision;
    if (vel::startup::loadConfiguration() != StartupDecision::Continue)
        return 3;
    if (vel::startup::lsVersionCheck(vel::startup::versionCheckSettingsFromConfig(10000)) != StartupDecision::Continue)
        return 4;
    if (vel::startup::connectDatabase() != StartupDecision::Continue)
        return 5;
    // The home screen conf.ini names, as the start-up hands over to it.
    QWidget *home = vel::startup::homeScreenForm();
    home->show();
    if (!QTest::qWaitForWindowExposed(home))
        return 6;
    QApplication::processEvents();
    const auto *customer = qobject_cast<frm_S_jakupjisi_list_Velmorak *>(home);
    const auto *general = qobject_cast<vel::general::GeneralListScreen *>(home);
    if (customer ? customer->ss->maxRows() < 1 : !general || general->ss->maxRows() < 1)
        return 7;
    std::printf("RSS %ld\n", residentKb());
    std::fflush(stdout);
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}

// A program folder as the run command prepares it: the demo plant, the
// installed version file and conf.ini pointing at the local update server;
// `general`: with the general edition's step screen as the home screen.
QTemporaryDir *folder(bool general = false)
{
    static QTemporaryDir *dirs[2] = {};
    QTemporaryDir *&dir = dirs[general ? 1 : 0];
    if (!dir)
        dir = [general] {
            auto *d = new QTemporaryDir;
            const QString db = qEnvironmentVariable("VEL_BENCH_DEMO_DB");
            const QString server = qEnvironmentVariable("VEL_BENCH_UPDATESERVER");
            QFile::copy(db, d->filePath(QStringLiteral("velmorak.db")));
            QFile v(d->filePath(vel::startup::localVersionFileName()));
            const QString source = qEnvironmentVariable("VEL_BENCH_VERSION_FILE");
            QFile::copy(source, v.fileName());
            QFile conf(d->filePath(QStringLiteral("conf.ini")));
            if (conf.open(QIODevice::WriteOnly))
                conf.write(
                    QStringLiteral("[TERMINAL]\r\nDBENGINE=EMBEDDED\r\nDBFILE=velmorak.db\r\nUPDATESERVER=%1\r\n%2")
                        .arg(server, general ? QStringLiteral("HOME=GENERAL\r\n") : QString())
                        .toUtf8());
            return d;
        }();
    return dir;
}

// Runs the child once; false (with the state's error set) if it failed.
bool runChildOnce(benchmark::State &state, const QStringList &args, long &rss)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        state.SkipWithError(qPrintable(QStringLiteral("child failed, exit code %1").arg(p.exitCode())));
        return false;
    }
    const QByteArray out = p.readAllStandardOutput();
    const int at = out.indexOf("RSS ");
    if (at >= 0)
        rss = out.mid(at + 4).trimmed().toLong();
    return true;
}

void runChild(benchmark::State &state, const QStringList &args)
{
    long rss = 0;
    // A first run, not timed, for every case alike: it reads the program,
    // its libraries and fonts and the plant's files into the page cache, and
    // makes the files a terminal makes once (the plant's journal, the logs);
    // it took a quarter longer than the runs after it.
    if (!runChildOnce(state, args, rss))
        return;
    for (auto _ : state)
        if (!runChildOnce(state, args, rss))
            break;
    state.counters["rss_kb"] = double(rss);
}

void BM_StartupHome(benchmark::State &state)
{
    if (qEnvironmentVariable("VEL_BENCH_DEMO_DB").isEmpty() || qEnvironmentVariable("VEL_BENCH_UPDATESERVER").isEmpty())
        return state.SkipWithError("VEL_BENCH_DEMO_DB / VEL_BENCH_UPDATESERVER not set (run scripts/bench.sh)");
    runChild(state, {QStringLiteral("--child-home"), folder()->path()});
}
BENCHMARK(BM_StartupHome)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupGeneral(benchmark::State &state)
{
    if (qEnvironmentVariable("VEL_BENCH_DEMO_DB").isEmpty() || qEnvironmentVariable("VEL_BENCH_UPDATESERVER").isEmpty())
        return state.SkipWithError("VEL_BENCH_DEMO_DB / VEL_BENCH_UPDATESERVER not set (run scripts/bench.sh)");
    runChild(state, {QStringLiteral("--child-home"), folder(true)->path()});
}
BENCHMARK(BM_StartupGeneral)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupEmpty(benchmark::State &state) { runChild(state, {QStringLiteral("--child-empty")}); }
BENCHMARK(BM_StartupEmpty)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-empty") == 0)
        return childEmpty(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--child-home") == 0)
        return childHome(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
