/*
 * Implements the updater's checks on top of the Debian tools dpkg, dpkg-deb, dpkg-query and gpgv,
 * each run through runProgram, plus a download driven by a local event loop. Every check returns
 * an empty string when it passes and a readable reason when it does not. No state is shared
 * between the functions; download keeps its progress in locals that its lambdas capture by
 * reference.
 */
#include "updatecheck.h"

#include "startup/versioncheck.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace vel::update {

ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ProgramRun r;
    QProcess p;
    // Merging the channels puts stderr into output as well, so error text from the tools can be
    // quoted back.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) {
        r.output = program + QStringLiteral(": ") + p.errorString();
        return r;
    }
    // A program that overruns timeoutMs is killed and given 5 s to end; exitCode stays -1, and the
    // default 60000 ms reads "no end within 60 s".
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.output = QStringLiteral("%1: no end within %2 s").arg(program).arg(timeoutMs / 1000);
        return r;
    }
    r.output = QString::fromUtf8(p.readAll()).trimmed();
    // A crash yields -1, so any test for exit code 0 treats it as failure.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

bool isVersionText(const QString &text)
{
    // Compiled once; "1.10" matches, while "", ".1", "1." and "1..2" do not.
    static const QRegularExpression form(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return text.size() <= 32 && form.match(text).hasMatch();
}

QString newerCheck(const QString &candidate, const QString &installed)
{
    // dpkg exits 0 only for "gt"; a tool that failed to start leaves -1 and so also refuses.
    const ProgramRun dpkg = runProgram(
        QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), candidate, QStringLiteral("gt"), installed});
    // The start-up compares leading numbers (1.2 is newer than 1.10): a
    // version both orders do not call newer would be refused at the next
    // start or undo itself, so it is not installed.
    if (dpkg.exitCode != 0 || startup::leadingNumber(candidate) <= startup::leadingNumber(installed))
        return QStringLiteral("version %1 is not newer than the installed %2").arg(candidate, installed);
    return QString();
}

QString download(const QString &url, const QString &file, qint64 maxBytes, int idleMs)
{
    QFile out(file);
    // Truncate makes a leftover file from an earlier run start empty.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file + QStringLiteral(": ") + out.errorString();

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);
    // Caps what the reply buffers at 1 MiB before take drains it.
    reply->setReadBufferSize(1024 * 1024);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    QString why;
    qint64 written = 0;
    // Each chunk restarts the idle timer and reads at most one byte past the limit, so overflow is
    // seen without reading further: with maxBytes 65536 and written 65000, up to 537 bytes are
    // read, and all 537 arriving make 65537, which stops.
    auto take = [&] {
        idle.start(idleMs);
        const QByteArray chunk = reply->read(maxBytes + 1 - written);
        written += chunk.size();
        if (written > maxBytes) {
            why = QStringLiteral("%1: more than %2 bytes").arg(url).arg(maxBytes);
            loop.quit();
            return;
        }
        if (out.write(chunk) != chunk.size()) {
            why = file + QStringLiteral(": ") + out.errorString();
            loop.quit();
        }
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        why = QStringLiteral("%1: nothing arrived for %2 s").arg(url).arg(idleMs / 1000);
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // A size announced beyond the limit is refused before the body.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            why =
                QStringLiteral("%1: %2 bytes announced, more than %3").arg(url).arg(length.toLongLong()).arg(maxBytes);
            loop.quit();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    // Finishing only leaves the loop; the last bytes and the status are handled below.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(idleMs);
    if (!reply->isFinished())
        loop.exec();

    // Drains whatever is still buffered once the reply has finished, but never after a failure
    // already set a reason.
    if (why.isEmpty() && reply->isFinished())
        take();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status such as 404 fails even when a body was written; replies without an HTTP status skip
    // this test.
    if (why.isEmpty() && status.isValid() && status.toInt() != 200)
        why = QStringLiteral("%1: HTTP %2").arg(url).arg(status.toInt());
    if (why.isEmpty() && reply->error() != QNetworkReply::NoError)
        why = url + QStringLiteral(": ") + reply->errorString();
    // After an early stop the transfer is still running and is cut off here.
    if (!reply->isFinished())
        reply->abort();
    if (why.isEmpty() && !out.flush())
        why = file + QStringLiteral(": ") + out.errorString();
    out.close();
    // On any failure the partial file is deleted, so the file is left only when every step passed.
    if (!why.isEmpty())
        QFile::remove(file);
    return why;
}

QString verifySignature(const QString &file, const QString &signature, const QString &keyring)
{
    if (!QFile::exists(keyring))
        return QStringLiteral("no release key at ") + keyring;
    const ProgramRun gpgv = runProgram(QStringLiteral("gpgv"), {QStringLiteral("--keyring"), keyring, signature, file});
    if (gpgv.exitCode == 0)
        return QString();
    // The last line of gpgv's output is taken as the reason.
    QString said = gpgv.output.section(QLatin1Char('\n'), -1).trimmed();
    return QStringLiteral("the signature does not verify against %1 (%2)").arg(keyring, said);
}

QString checkPackageFields(const QString &file, const QString &version, const QString &architecture)
{
    const ProgramRun info = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), file});
    if (info.exitCode != 0)
        return QStringLiteral("not a Debian package: ") + info.output.section(QLatin1Char('\n'), 0, 0);
    auto field = [&](const QString &name) {
        // Each field is a separate dpkg-deb run; a failed run returns its error text, which then
        // fails the comparison below.
        return runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), file, name}).output.trimmed();
    };
    const QString name = field(QStringLiteral("Package"));
    if (name != packageName())
        return QStringLiteral("the package is '%1', not %2").arg(name, packageName());
    const QString got = field(QStringLiteral("Version"));
    // Compared as exact text, so "1.1" and "1.01" differ here.
    if (got != version)
        return QStringLiteral("the package holds version %1, the server announced %2").arg(got, version);
    const QString arch = field(QStringLiteral("Architecture"));
    if (arch != architecture)
        return QStringLiteral("the package is for %1, this machine is %2").arg(arch, architecture);
    return QString();
}

QString installedVersion()
{
    // A removed package whose configuration stays still has a version: only
    // an installed one counts.
    const ProgramRun q =
        runProgram(QStringLiteral("dpkg-query"),
                   {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Status} ${Version}"), packageName()});
    if (q.exitCode != 0 || !q.output.startsWith(QLatin1String("installed ")))
        return QString();
    // Drops the 10 characters of "installed ": "installed 1.2" gives "1.2".
    return q.output.mid(10).trimmed();
}

} // namespace vel::update
