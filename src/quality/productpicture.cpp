/*
 * Maps a network path read from the standards table onto a locally mounted folder and loads the
 * picture from there. productPicture first runs the optional hook through runPictureHook, and only
 * when the hook succeeds does it read the stored path and pass it to localPicturePath. Any failure
 * along the way ends at the no-photo image. While the hook runs, the database wait hook keeps the
 * screen painted.
 */
#include "productpicture.h"

#include "common/programfolder.h"
#include "db/dbwait.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "db/sqltext.h"
#include "startup/config.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QVariant>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace vel::quality {

namespace {

// The location under which every hook problem is logged.
const QString kHookLocation = QStringLiteral("PICTUREHOOK");

// How many leading characters of the stored path and of "\\" + address must
// agree: enough to tell the plant's own network from another.
constexpr int kSameServerPrefix = 12;

} // namespace

QString localPicturePath(const QString &storedPath, const QString &terminalAddress, const QString &pictureRoot)
{
    // Leading and trailing blanks of the stored value are dropped before any check.
    const QString path = storedPath.trimmed();
    if (path.isEmpty() || pictureRoot.isEmpty())
        return {};
    const QString own = QStringLiteral("\\\\") + terminalAddress;
    if (path.left(kSameServerPrefix) != own.left(kSameServerPrefix))
        return {};
    // "\\host\share\rest...": host and share name the mount, rest lies under it.
    const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
    // Fewer than three parts leaves nothing below the share, as in "\\host\share".
    if (parts.size() < 3)
        return {};
    const QStringList rest = parts.mid(2);
    // Every component is checked, host and share too. A doubled backslash (an empty part) is
    // refused, and so is a "/" inside a part, since the parts are rejoined with "/".
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char('/')))
            return {};
    }
    // Example: "\\host\pics\a\b.jpg" splits into host, pics, a, b.jpg, and the result is
    // PICTUREROOT/a/b.jpg.
    return QDir(pictureRoot).filePath(rest.join(QLatin1Char('/')));
}

bool runPictureHook(const QString &hookLine, int timeoutMs)
{
    // Splits on blanks with quote grouping; no shell expands anything.
    const QStringList words = QProcess::splitCommand(hookLine);
    if (words.isEmpty())
        return true;
    QProcess hook;
    // Its own process group, so a hook that overruns is stopped together
    // with whatever it started (a mount helper, a sleep).
    hook.setChildProcessModifier([] { ::setpgid(0, 0); });
    hook.setProcessChannelMode(QProcess::MergedChannels);
    // Gives the hook end-of-file at once on its input.
    hook.setStandardInputFile(QProcess::nullDevice());
    hook.start(words.first(), words.mid(1));
    if (!hook.waitForStarted(timeoutMs)) {
        vel::db::logProblem(kHookLocation,
                            QStringLiteral("cannot start \"%1\": %2").arg(words.first(), hook.errorString()));
        return false;
    }
    // Wait in short slices through the database wait hook, so the screen
    // keeps painting (and takes no input) while a share is being mounted.
    QElapsedTimer waited;
    waited.start();
    // Checks every 20 ms until the hook ends or timeoutMs has passed, handing the elapsed time to
    // the wait hook on each round.
    while (!hook.waitForFinished(20) && waited.elapsed() < timeoutMs)
        vel::db::waitAWhile(int(waited.elapsed()));
    // Closes the wait state opened by waitAWhile, however the loop ended.
    vel::db::waitEnded();
    if (hook.state() != QProcess::NotRunning) {
        ::kill(-pid_t(hook.processId()), SIGKILL);
        hook.waitForFinished(1000);
        vel::db::logProblem(
            kHookLocation,
            QStringLiteral("\"%1\" did not end within %2 ms and was stopped").arg(words.first()).arg(timeoutMs));
        return false;
    }
    if (hook.exitStatus() != QProcess::NormalExit || hook.exitCode() != 0) {
        // The channels are merged, so this holds both output streams; only the last 200 characters
        // go to the log.
        const QString said = QString::fromLocal8Bit(hook.readAll()).trimmed().right(200);
        vel::db::logProblem(kHookLocation,
                            QStringLiteral("\"%1\" ended with %2%3")
                                .arg(words.first(),
                                     hook.exitStatus() == QProcess::NormalExit
                                         ? QStringLiteral("exit code %1").arg(hook.exitCode())
                                         : QStringLiteral("a crash"),
                                     said.isEmpty() ? QString() : QStringLiteral(": ") + said));
        return false;
    }
    return true;
}

QString noPhotoPath() { return programFile(QStringLiteral("img/no_photo.gif")); }

QPixmap productPicture(const QString &standardNumber, ConRef con, const QString &location)
{
    const auto &settings = vel::startup::terminalSettings();
    QPixmap picture;
    // A failed hook skips the read altogether, so the picture falls back to no-photo.
    if (runPictureHook(settings.PICTUREHOOK)) {
        const QString stored =
            gfGetValue(vel::db::SqlText{QStringLiteral("Select"), QStringLiteral("    ISNULL(path,'')"),
                                        QStringLiteral("From"), QStringLiteral("    Q_CHOJUNGJONGTEST_STD"),
                                        QStringLiteral("Where"),
                                        QStringLiteral("    process_test_num = '%1'").arg(gfSqlStr(standardNumber))},
                       con, location)
                .toString();
        const QString file = localPicturePath(stored, gfGetLocalIP(), settings.PICTUREROOT);
        // isFile also rules out a directory at that path.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            picture.load(file);
    }
    // Also covers a file that exists but does not load as an image.
    if (picture.isNull())
        picture.load(noPhotoPath());
    return picture;
}

} // namespace vel::quality
