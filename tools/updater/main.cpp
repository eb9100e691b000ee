// velmorak-update: started by the terminal's start-up (detached, without
// arguments, in the program folder) when the update server publishes a newer
// version than the installed one. It fetches
//   http://<UPDATESERVER>/Velmorak/velmorak_<version>_<arch>.deb
// and its detached signature (.deb.sig), checks them, has the root-owned
// install helper install the package (sudo allows the terminal's user that
// one program), logs what it did in the program folder's error log and
// starts the terminal again. Whatever fails, the installed version stays and
// runs; the reason goes to the log and to velmorak-update.failed, which keeps
// the start-up from handing over for the same version again at once.

#include "updatecheck.h"

#include "common/programfolder.h"
#include "db/errorlog.h"
#include "startup/config.h"
#include "startup/inifile.h"
#include "startup/singleinstance.h"
#include "startup/versioncheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace vel::update;

const char *usageText()
{
    return "Usage: velmorak-update [--program-folder DIR]\n"
           "Installs the newer version the update server publishes (started by the\n"
           "terminal's start-up). The program folder is DIR, VELMORAK_PROGRAM_FOLDER or\n"
           "the working folder; the server is [TERMINAL] UPDATESERVER of its conf.ini.\n"
           "Only a package whose signature verifies against the installed release key\n"
           "is installed. The outcome is logged in the program folder's error log.\n";
}

void note(const QString &message)
{
    std::fprintf(stderr, "velmorak-update: %s\n", qPrintable(message));
    vel::db::logProblem(QStringLiteral("velmorak-update"), message);
}

struct Outcome {
    QString version; // the published version, as far as it was read
    QString failure; // empty: installed
    QString installed;
};

// The update server as the start-up finds it: [TERMINAL] UPDATESERVER, else
// the host of [DB_SETTING] IMIP.
QString serverBase()
{
    const QString ini = vel::startup::configFilePath();
    const QString setting = vel::ini::getPrivateProfileString(QStringLiteral("TERMINAL"),
                                                              QStringLiteral("UPDATESERVER"), QString(), 255, ini);
    const QString imip =
        vel::ini::getPrivateProfileString(QStringLiteral("DB_SETTING"), QStringLiteral("IMIP"), QString(), 255, ini);
    return vel::startup::updateServerBase(setting, imip);
}

Outcome update()
{
    Outcome o;
    o.installed = installedVersion();
    if (o.installed.isEmpty()) {
        o.failure = QStringLiteral("the terminal is not installed from its package");
        return o;
    }
    const QString base = serverBase();
    if (base.isEmpty()) {
        o.failure = QStringLiteral("no update server in conf.ini");
        return o;
    }
    const vel::startup::FetchResult published = vel::startup::httpGet(base + vel::startup::remoteVersionPath(), 10000);
    if (!published.ok) {
        o.failure = published.error;
        return o;
    }
    o.version = vel::startup::firstField(published.body.toUtf8());
    if (!isVersionText(o.version)) {
        o.failure = QStringLiteral("the published version '%1' is not a version number").arg(o.version.left(40));
        return o;
    }
    if (const QString why = newerCheck(o.version, o.installed); !why.isEmpty()) {
        o.failure = why;
        return o;
    }
    const QString arch = runProgram(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output;
    if (arch.isEmpty()) {
        o.failure = QStringLiteral("dpkg --print-architecture gave nothing");
        return o;
    }

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/velmorak-update-XXXXXX"));
    if (!work.isValid()) {
        o.failure = QStringLiteral("no temporary folder: ") + work.errorString();
        return o;
    }
    const QString name = QStringLiteral("velmorak_%1_%2.deb").arg(o.version, arch);
    const QString deb = work.filePath(name);
    const QString sig = deb + QStringLiteral(".sig");
    const QString url = base + QStringLiteral("/Velmorak/") + name;
    if (QString why = download(url, deb, kMaxPackageBytes); !why.isEmpty()) {
        o.failure = why;
        return o;
    }
    if (QString why = download(url + QStringLiteral(".sig"), sig, kMaxSignatureBytes); !why.isEmpty()) {
        o.failure = why;
        return o;
    }
    // The signature first: nothing else reads the file before it is known
    // to come from the site's release key.
    if (QString why = verifySignature(deb, sig, releaseKeyring()); !why.isEmpty()) {
        o.failure = why;
        return o;
    }
    if (QString why = checkPackageFields(deb, o.version, arch); !why.isEmpty()) {
        o.failure = why;
        return o;
    }

    // The one privileged step: the helper copies both files into a folder
    // only root writes and checks them again before installing.
    QStringList args{installHelper(), deb, sig, o.version};
    QString program = QStringLiteral("sudo");
    if (::geteuid() == 0)
        program = args.takeFirst();
    else
        args.prepend(QStringLiteral("-n"));
    const ProgramRun helper = runProgram(program, args, 15 * 60 * 1000);
    if (helper.exitCode != 0) {
        o.failure =
            QStringLiteral("the install helper failed (%1): %2").arg(helper.exitCode).arg(helper.output.right(400));
        return o;
    }
    const QString now = installedVersion();
    if (now != o.version)
        o.failure = QStringLiteral("after the install helper the installed version is '%1'").arg(now);
    return o;
}

// The start-up reads this to run the installed version instead of handing
// over again for the same published version.
void recordFailure(const Outcome &o)
{
    QSaveFile f(vel::programFile(vel::startup::updateFailureFileName()));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(o.version.toUtf8() + '\n' + QString(o.failure).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8()
                + '\n');
        f.commit();
    }
}

// Starts the terminal beside this program once the copy that handed over
// has let go of its single-instance lock.
void startTerminal()
{
    if (qEnvironmentVariableIsSet("VELMORAK_SERVICE")) {
        // The kiosk service starts it when this program has ended.
        return;
    }
    vel::startup::SingleInstanceGuard guard(vel::programFolder());
    const QDeadlineTimer deadline(30000);
    while (guard.tryAcquire() == vel::startup::SingleInstanceGuard::Result::HeldByAnother && !deadline.hasExpired())
        QThread::msleep(100);
    guard.release();
    QProcess terminal;
    terminal.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmorak")));
    terminal.setWorkingDirectory(vel::programFolder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORAK_PROGRAM_FOLDER"), vel::programFolder());
    terminal.setProcessEnvironment(env);
    if (!terminal.startDetached())
        note(QStringLiteral("cannot start the terminal %1: %2").arg(terminal.program(), terminal.errorString()));
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usageText(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velmorak-update %s\n", VELMORAK_VERSION);
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    if (vel::applyProgramFolderOption(QCoreApplication::arguments()).isEmpty())
        vel::setProgramFolder(QDir::currentPath());

    // One update at a time per program folder; a second start leaves it to
    // the first.
    const QByteArray lockPath = QFile::encodeName(vel::programFile(QStringLiteral("velmorak-update.lock")));
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        std::fprintf(stderr, "velmorak-update: another update runs in %s\n", qPrintable(vel::programFolder()));
        return lock < 0 ? 1 : 0;
    }

    const Outcome o = update();
    int code = 0;
    if (o.failure.isEmpty()) {
        QFile::remove(vel::programFile(vel::startup::updateFailureFileName()));
        note(QStringLiteral("version %1 installed (was %2): signature verified, package checked")
                 .arg(o.version, o.installed));
    } else {
        recordFailure(o);
        note(QStringLiteral("update to %1 not installed, version %2 stays: %3")
                 .arg(o.version.isEmpty() ? QStringLiteral("?") : o.version,
                      o.installed.isEmpty() ? QStringLiteral("?") : o.installed, o.failure));
        code = 1;
    }
    startTerminal();
    return code;
}
