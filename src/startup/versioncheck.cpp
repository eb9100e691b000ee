/*
 * Decides at start-up whether the installed program is current, and hands over to an updater when
 * it is not. lsVersionCheck ties the steps together: it reads the first field of the local version
 * file, fetches the published version over HTTP with a timeout and a size cap, then compares the
 * leading numbers of both texts. When an update is due and no recent failure is recorded for that
 * version, the updater is started detached. An unreadable local file, a failed fetch or an updater
 * that cannot start all end the start-up after the server-failure box.
 */
#include "versioncheck.h"

#include "common/programfolder.h"
#include "startup/config.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace vel::startup {

namespace {
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

// Reads a number the way a leading-number parse does: "1.2abc" gives 1.2, and "abc", "-" or "."
// give 0.
double leadingNumber(const QString &text)
{
    // Blanks are dropped wherever they stand, so " 1 .2" reads as 1.2.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isBlank(c))
            s.append(c);
    }

    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.append(s[i++]);
    qsizetype digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        number.append(s[i++]);
        ++digits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number.append(s[i++]);
        while (i < s.size() && isDigit(s[i])) {
            number.append(s[i++]);
            ++digits;
        }
    }
    // Counts digits on both sides of the point, so ".5" passes and a lone sign or point does not.
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it ("2E" is 2).
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            number.append(s.mid(i, j - i));
        }
    }
    // "3." becomes "3.0" before conversion.
    if (number.endsWith(QLatin1Char('.')))
        number.append(QLatin1Char('0'));
    bool ok = false;
    const double value = number.toDouble(&ok); // QString::toDouble uses the C locale
    if (ok)
        return value;
    // Out of range: the sign decides.
    return number.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
}

// Only the first line counts, after any byte-order mark and a trailing CR are dropped.
QString firstField(const QByteArray &contents)
{
    QString text = QString::fromUtf8(contents);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);

    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    // A quoted field keeps its commas and inner blanks: "\"1,2\" ,x" gives 1,2. With no closing
    // quote the rest of the line is taken.
    if (i < line.size() && line[i] == QLatin1Char('"')) {
        // A quoted field may hold commas; it ends at the closing quote.
        const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
        return close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), i);
    // Unquoted, the field runs to the first comma with trailing blanks and tabs cut: " 3.1 ,x"
    // gives "3.1".
    QString field = comma < 0 ? line.mid(i) : line.mid(i, comma - i);
    while (!field.isEmpty() && (field.back() == QLatin1Char(' ') || field.back() == QLatin1Char('\t')))
        field.chop(1);
    return field;
}

LocalVersion readLocalVersion(const QString &path)
{
    LocalVersion v;
    // A missing file is not an error here; v is returned as constructed.
    if (!QFileInfo::exists(path))
        return v;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        v.status = LocalVersionStatus::Unreadable;
        return v;
    }
    const QByteArray contents = f.readAll();
    // An empty file is Unreadable and ends the start-up, while a file whose first field is empty
    // is Read with empty text and so asks for an update.
    if (contents.isEmpty()) {
        // Nothing to read at all: not the same as a present but empty field.
        v.status = LocalVersionStatus::Unreadable;
        return v;
    }
    v.status = LocalVersionStatus::Read;
    v.text = firstField(contents);
    return v;
}

// "1.10" against "1.9" compares 1.1 with 1.9, so an update is needed. A non-numeric remote text
// reads as 0.
bool isUpdateNeeded(const QString &localText, const QString &remoteText)
{
    if (localText.isEmpty())
        return true;
    return leadingNumber(localText) < leadingNumber(remoteText);
}

QString updateServerBase(const QString &setting, const QString &imip)
{
    QString base = setting.trimmed();
    if (base.isEmpty()) {
        // "server,1433" or "server\instance,1433": the server's host name.
        QString host = imip.section(QLatin1Char(','), 0, 0).trimmed();
        host = host.section(QLatin1Char('\\'), 0, 0).trimmed();
        if (host.isEmpty())
            return QString();
        return QStringLiteral("http://") + host;
    }
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("http://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

FetchResult httpGet(const QString &url, int timeoutMs)
{
    FetchResult result;
    const QUrl target(url);
    // Rejected without touching the network; the status stays at its default.
    if (!target.isValid() || target.host().isEmpty()) {
        result.error = QStringLiteral("invalid address: ") + url;
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);
    // The body is read as it arrives and never past kMaxBodyBytes: a server
    // that sends without end must not fill the terminal's memory.
    reply->setReadBufferSize(kMaxBodyBytes);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray body;
    bool tooLong = false;
    auto take = [&] {
        // Reading at most one byte past the cap is enough to tell that the body is too long.
        body += reply->read(kMaxBodyBytes + 1 - body.size());
        if (body.size() > kMaxBodyBytes) {
            tooLong = true;
            loop.quit();
        }
    };
    // The loop ends on whichever comes first: the timeout, the reply finishing, or the body
    // passing the cap.
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 when no HTTP status came back, as on a refused connection; lsVersionCheck uses 0 to choose
    // the plain box.
    result.status = status.isValid() ? status.toInt() : 0;
    if (tooLong) {
        reply->abort();
        result.error = QStringLiteral("%1: more than %2 bytes").arg(url).arg(kMaxBodyBytes);
        return result;
    }
    // Still running after the loop means the timer ended it.
    if (!reply->isFinished()) {
        reply->abort();
        result.error = QStringLiteral("%1: no answer within %2 ms").arg(url).arg(timeoutMs);
        return result;
    }
    if (!status.isValid()) {
        result.error = url + QStringLiteral(": ") + reply->errorString();
        return result;
    }
    // Only the file itself counts: an error page ("404 page not found")
    // would otherwise read as version 404.
    if (result.status != 200) {
        result.error = QStringLiteral("%1: HTTP %2").arg(url).arg(result.status);
        return result;
    }
    // Picks up bytes that arrived after the last readyRead; these can also push the body past the
    // cap.
    take();
    if (tooLong) {
        result.error = QStringLiteral("%1: more than %2 bytes").arg(url).arg(kMaxBodyBytes);
        return result;
    }
    result.ok = true;
    result.body = QString::fromUtf8(body);
    return result;
}

QString updaterPath()
{
    // The installed updater comes first: a file in the program folder (which
    // the terminal's user can write) is only the fallback of a source build.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(updaterFileName());
    if (QFileInfo(beside).isFile())
        return beside;
    const QString inFolder = programFile(updaterFileName());
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    return QString();
}

bool startUpdater()
{
    const QString path = updaterPath();
    if (path.isEmpty())
        return false;
    // Detached, so the updater keeps running after this process ends; it starts in the program
    // folder.
    return QProcess::startDetached(path, QStringList(), programFolder());
}

QString recentUpdateFailure(const QString &publishedVersion)
{
    QFile f(programFile(updateFailureFileName()));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QDateTime written = QFileInfo(f).lastModified();
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    // The record applies only when its first line matches the published version, after trimming
    // both.
    if (lines.isEmpty() || QString::fromUtf8(lines.first()).trimmed() != publishedVersion.trimmed())
        return QString();
    const qint64 age = written.secsTo(QDateTime::currentDateTime());
    // Only a record younger than kUpdateRetrySeconds counts; a modification time in the future is
    // ignored.
    if (age < 0 || age >= kUpdateRetrySeconds)
        return QString();
    const QString reason = lines.size() > 1 ? QString::fromUtf8(lines.at(1)).trimmed() : QString();
    return reason.isEmpty() ? QStringLiteral("(no reason recorded)") : reason;
}

VersionCheckSettings versionCheckSettingsFromConfig(int timeoutMs)
{
    VersionCheckSettings s;
    // Reads the loaded configuration; Form_Load calls this only after loadConfiguration returned
    // Continue.
    s.serverBase = updateServerBase(terminalSettings().UPDATESERVER, config().IMIP);
    s.timeoutMs = timeoutMs;
    return s;
}

StartupDecision lsVersionCheck(const VersionCheckSettings &settings)
{
    const LocalVersion local = readLocalVersion(programFile(localVersionFileName()));
    // Checked before any network request, so a bad local file ends the start-up at once.
    if (local.status == LocalVersionStatus::Unreadable) {
        showServerFailure();
        return StartupDecision::End;
    }
    const FetchResult remote = httpGet(settings.serverBase + remoteVersionPath(), settings.timeoutMs);
    if (!remote.ok) {
        // A server that answered with another status is named with it.
        if (remote.status != 0)
            showServerFailure(QStringLiteral("업데이트 서버 응답 오류: ") + remote.error);
        else
            showServerFailure();
        return StartupDecision::End;
    }
    if (!isUpdateNeeded(local.text, remote.body))
        return StartupDecision::Continue;
    // The updater failed on this very version a short while ago (a broken
    // download, a bad signature): the installed version runs on, and the
    // reason goes to the log at this start.
    const QString published = firstField(remote.body.toUtf8());
    const QString failure = recentUpdateFailure(published);
    if (!failure.isEmpty()) {
        logStartProblem(QStringLiteral("update"),
                        QStringLiteral("version %1 not installed, running %2: %3").arg(published, local.text, failure));
        return StartupDecision::Continue;
    }
    // No updater file found, or a start that fails, ends the start-up rather than running the old
    // version.
    if (!startUpdater()) {
        showServerFailure();
        return StartupDecision::End;
    }
    return StartupDecision::EndAfterUpdater;
}

} // namespace vel::startup
