#pragma once
// Several terminals as processes of one test executable: the test starts
// them (runTerminals), each says READY and waits for the go file, rounds
// begin together at barriers (files beside the go file), and each prints one
// line per action, which the test collects.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace road {

// The terminal's side: says READY, then waits for the go file; false when
// it has not come within a minute.
inline bool readyAndWaitForGo(const QString &go)
{
    std::printf("READY\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(go)) {
        if (waited.elapsed() > 60000)
            return false;
        QThread::usleep(200);
    }
    return true;
}

// The terminal's side: waits until `count` terminals reached the mark `name`
// (a file per terminal beside the go file); false after a minute.
inline bool barrier(const QString &go, const QString &name, int count)
{
    const QDir folder = QFileInfo(go).dir();
    QFile mark(folder.filePath(name + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid())));
    if (!mark.open(QIODevice::WriteOnly))
        return false;
    mark.close();
    QElapsedTimer w;
    w.start();
    while (folder.entryList({name + QStringLiteral("-*")}, QDir::Files).size() < count) {
        if (w.elapsed() > 60000)
            return false;
        QThread::usleep(200);
    }
    return true;
}

// The test's side: starts one terminal process of this executable per
// argument list, waits until each has said READY, creates the go file and
// waits for them all to end. `lines` gets what each said after READY
// (printed as well with VEL_TERMINALS_SHOW set). Empty text when every
// terminal ended well, else what went wrong (the others are then killed).
inline QString runTerminals(const QList<QStringList> &arguments, const QString &go, QList<QStringList> &lines)
{
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (const QStringList &a : arguments) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(a);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        if (!p->waitForStarted(10000))
            return QStringLiteral("terminal %1 did not start").arg(terminals.size());
        terminals.push_back(std::move(p));
    }
    for (std::size_t t = 0; t < terminals.size(); ++t) {
        QProcess &p = *terminals[t];
        QElapsedTimer w;
        w.start();
        while (!p.canReadLine() && w.elapsed() < 60000 && p.state() == QProcess::Running)
            p.waitForReadyRead(100);
        const QByteArray first = p.readLine().trimmed();
        if (first != "READY")
            return QStringLiteral("terminal %1 said \"%2\" instead of READY").arg(t).arg(QString::fromUtf8(first));
    }
    QFile signal(go);
    if (!signal.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot create ") + go;
    signal.close();
    lines.clear();
    for (std::size_t t = 0; t < terminals.size(); ++t) {
        QProcess &p = *terminals[t];
        if (!p.waitForFinished(240000))
            return QStringLiteral("terminal %1 did not end").arg(t);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("terminal %1 ended with status %2, code %3")
                .arg(t)
                .arg(int(p.exitStatus()))
                .arg(p.exitCode());
        lines << QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (qEnvironmentVariableIsSet("VEL_TERMINALS_SHOW"))
            for (const QString &l : std::as_const(lines.last()))
                qInfo("%d %s", int(t), qPrintable(l));
    }
    return {};
}

// What one killed (or finished) terminal said.
struct KillRun {
    QStringList lines;
    bool killed = false; // stopped where it was told, then killed
    QString failure;
};

// Starts this executable with `arguments` as a terminal that stops at a
// point and says "AT ..." there, and kills it (SIGKILL) once it has said so;
// a terminal that never stops runs to its end.
inline KillRun runAndKill(const QStringList &arguments)
{
    KillRun out;
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForStarted(10000)) {
        out.failure = QStringLiteral("not started");
        return out;
    }
    QByteArray said;
    QElapsedTimer w;
    w.start();
    const auto stopped = [&said] { return said.startsWith("AT ") || said.contains("\nAT "); };
    while (p.state() == QProcess::Running && !stopped() && w.elapsed() < 60000) {
        p.waitForReadyRead(20);
        said += p.readAllStandardOutput();
    }
    if (stopped()) {
        p.kill();
        out.killed = true;
    }
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(10000);
        out.failure = QStringLiteral("did not end");
    } else if (!out.killed && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)) {
        out.failure = QStringLiteral("ended with status %1, code %2").arg(int(p.exitStatus())).arg(p.exitCode());
    } else if (out.killed && p.exitStatus() != QProcess::CrashExit) {
        out.failure = QStringLiteral("ended by itself after it stopped");
    }
    said += p.readAllStandardOutput();
    out.lines = QString::fromUtf8(said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (qEnvironmentVariableIsSet("VEL_TERMINALS_SHOW"))
        qInfo("%s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
              qPrintable(out.lines.join(QStringLiteral(" / "))));
    return out;
}

// The first of `lines` that starts with `start`; empty when none does.
inline QString lineStarting(const QStringList &lines, const QString &start)
{
    for (const QString &l : lines)
        if (l.startsWith(start))
            return l;
    return {};
}

} // namespace road
