// The terminal's entry point: the start-up window runs the start-up steps and
// hands over to the home screen; every decision to end comes back here.
//
// Options: see usageText() (--help); --help and --version need no display.

#include "common/memorytuning.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "startup/dbwaitnotice.h"
#include "startup/enginesetup.h"
#include "startup/homechain.h"
#include "startup/singleinstance.h"
#include "startup/splash.h"
#include "startup/startup.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/onscreenkeyboard.h"
#include "ui/widgetmessagesink.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *usageText()
{
    return "Usage: velmorak [options]\n"
           "The Velmorak production terminal (full screen, touch).\n"
           "\n"
           "Options:\n"
           "  --program-folder DIR  where conf.ini, the version file, the error logs and\n"
           "                        the embedded database live (default: the folder of\n"
           "                        the executable, or VELMORAK_PROGRAM_FOLDER)\n"
           "  --screenshot FILE     save a picture of the first screen (the home screen,\n"
           "                        or the log-in form with LOGIN=1) a few seconds after\n"
           "                        it appeared, then quit (headless runs: message boxes\n"
           "                        are logged and answered by default)\n"
           "  --help                show this text and end\n"
           "  --version             show the version and end\n"
           "\n"
           "Exit status: 0 after the operator's exit, 1 when the start failed, 75 after\n"
           "handing over to the updater (velmorak-update), which starts it again.\n";
}

// --help and --version are answered before anything else starts: no
// display, no conf.ini, no lock.
bool answeredWithoutStarting(int argc, char *argv[], int &code)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usageText(), stdout);
            code = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velmorak %s\n", VELMORAK_VERSION);
            code = 0;
            return true;
        }
    }
    return false;
}

// Qt wants a private runtime folder; a session without one (a service, a
// shell over ssh) gets the one Qt would pick, made here, without its warning
// at every start.
void ensureRuntimeFolder()
{
    const char *set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set)
        return;
    const QByteArray dir = "/tmp/runtime-" + QByteArray::number(uint(::getuid()));
    ::mkdir(dir.constData(), 0700);
    struct stat st;
    if (::stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
        if ((st.st_mode & 0777) != 0700)
            ::chmod(dir.constData(), 0700);
        ::setenv("XDG_RUNTIME_DIR", dir.constData(), 1);
    }
}

QString optionValue(const QStringList &args, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == name && i + 1 < args.size())
            return args.at(i + 1);
        if (args.at(i).startsWith(prefix))
            return args.at(i).mid(prefix.size());
    }
    return QString();
}

// Saves a picture of `window` to `file`; false when it cannot be written.
bool saveScreenshot(QWidget *window, const QString &file)
{
    const QFileInfo info(file);
    QDir().mkpath(info.absolutePath());
    const bool ok = window->grab().save(info.absoluteFilePath(), "PNG");
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "screenshot saved:" : "cannot save screenshot:",
                 qPrintable(QDir::toNativeSeparators(info.absoluteFilePath())));
    std::fflush(ok ? stdout : stderr);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    using vel::startup::StartupDecision;

    int answered = 0;
    if (answeredWithoutStarting(argc, argv, answered))
        return answered;
    ensureRuntimeFolder();
    // Text boxes get the on-screen keyboard; Qt picks its input method when
    // the application is made.
    vel::ui::prepareOnScreenKeyboard();

    QApplication app(argc, argv);
    vel::tuneMemoryForLongRuns();
    QApplication::setApplicationName(QStringLiteral("Velmorak"));
    const QStringList args = QApplication::arguments();
    vel::applyProgramFolderOption(args);
    const QString screenshotFile = optionValue(args, QStringLiteral("--screenshot"));
    if (screenshotFile.isEmpty()) {
        vel::ui::installWidgetMessageSink();
    } else {
        // Nobody is there to answer a box in a headless run: boxes go to the
        // log and take their first answer, and the run cannot hang.
        vel::setMessageSink(nullptr);
        QTimer::singleShot(120000, &app, [] {
            std::fprintf(stderr, "no home screen within two minutes\n");
            QCoreApplication::exit(1);
        });
    }
    vel::ui::applyHouseStyle(app);
    vel::startup::installDatabaseWaitNotice();

    // Until the home screen stands, closing the start-up window must not end
    // the program on its own: the start-up decides how it ends.
    app.setQuitOnLastWindowClosed(false);

    vel::startup::SingleInstanceGuard guard;
    FrmSplash splash(guard);
    splash.setHomeLoader(vel::startup::openFirstWindow);
    const StartupDecision loaded = splash.Form_Load();
    if (loaded != StartupDecision::Continue)
        return vel::startup::exitCodeFor(loaded);

    QObject::connect(&splash, &FrmSplash::finished, &app, [&](StartupDecision d) {
        if (d != StartupDecision::Continue) {
            QCoreApplication::exit(vel::startup::exitCodeFor(d));
            return;
        }
        app.setQuitOnLastWindowClosed(true);
        if (!screenshotFile.isEmpty()) {
            QWidget *home = splash.homeScreen();
            QTimer::singleShot(3000, &app, [home, screenshotFile] {
                QCoreApplication::exit(saveScreenshot(home, screenshotFile) ? 0 : 1);
            });
        }
    });
    splash.show();
    const int code = app.exec();
    vel::startup::stopDatabaseCheck();

    // The screens and the shared database objects go while the application
    // still stands, not in the unordered clean-up after main returns.
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRs.reset();
    gCon.reset();
    return code;
}
