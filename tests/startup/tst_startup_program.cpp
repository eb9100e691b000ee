// The terminal's executable from the outside: how each ending of the
// start-up becomes its exit status, and a full start to the home screen
// (headless: --screenshot saves the home screen and quits, message boxes are
// logged and answered by default).

#include "tst_startup_httpserver.h"

#include "db/schemainit.h"
#include "startup/singleinstance.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Run {
    int exitCode = -1;
    QByteArray output;   // stdout and stderr
};
} // namespace

class TstStartupProgram : public QObject {
    Q_OBJECT
private slots:
    void init();
    void endings_data();
    void endings();

private:
    // Runs the terminal on `folder` while the event loop keeps serving the
    // responder.
    Run runTerminal(const QStringList &extra = QStringList());

    QTemporaryDir m_folder;
};

void TstStartupProgram::init()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QFile::exists(QStringLiteral(VELMORAK_BIN)));
}

Run TstStartupProgram::runTerminal(const QStringList &extra)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VELMORAK_BIN), QStringList{QStringLiteral("--program-folder"), m_folder.path()} + extra);
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    QEventLoop loop;
    connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);   // never hang the suite
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll();
    return r;
}

void TstStartupProgram::endings_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("home screen") << "ok" << 0 << QByteArray();
    QTest::newRow("second copy") << "locked" << 1 << QByteArray("알림 : 이미 실행중입니다.");
    QTest::newRow("update server unreachable") << "unreachable" << 1 << QByteArray("에러 : 서버에 접속할 수 없습니다.");
    QTest::newRow("updater started") << "newer" << 0 << QByteArray();
    QTest::newRow("database cannot be opened") << "nodb" << 1 << QByteArray("에러 : 서버에 접속할 수 없습니다.");
}

void TstStartupProgram::endings()
{
    QFETCH(QString, situation);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    QTemporaryDir fresh;
    m_folder.swap(fresh);
    TinyHttpServer server;
    QVERIFY(server.listen());
    server.respond(200, situation == QLatin1String("newer") ? "4" : "3");
    const quint16 port = situation == QLatin1String("unreachable") ? TinyHttpServer::closedPort() : server.port();
    QByteArray terminal = "[TERMINAL]\r\nUPDATESERVER=127.0.0.1:" + QByteArray::number(port) + "\r\n";
    if (situation == QLatin1String("nodb"))
        terminal += "DBFILE=no-such-folder/velmorak.db\r\n";
    writeFile(m_folder.filePath(QStringLiteral("conf.ini")), terminal);
    writeFile(m_folder.filePath(QStringLiteral("Velmorak_pnversion.txt")), "3\r\n");
    vel::db::DbError err;
    QVERIFY2(vel::db::createSchema(m_folder.filePath(QStringLiteral("velmorak.db")), err), qPrintable(err.description));
    const QString updater = m_folder.filePath(QStringLiteral("update.exe"));
    writeFile(updater, "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    vel::startup::SingleInstanceGuard holder(m_folder.path());
    if (situation == QLatin1String("locked"))
        QCOMPARE(holder.tryAcquire(), vel::startup::SingleInstanceGuard::Result::Acquired);

    const QString shot = m_folder.filePath(QStringLiteral("home.png"));
    const Run r = runTerminal({QStringLiteral("--screenshot"), shot});
    QVERIFY2(r.exitCode == exitCode, r.output.constData());
    if (!message.isEmpty())
        QVERIFY2(r.output.contains(message), r.output.constData());

    if (situation == QLatin1String("ok")) {
        QVERIFY2(r.output.contains("screenshot saved: " + shot.toUtf8()), r.output.constData());
        const QImage img(shot);
        QVERIFY(!img.isNull());
        QVERIFY(img.width() >= 800);
    } else {
        QVERIFY(!QFile::exists(shot));
    }
    if (situation == QLatin1String("newer"))
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_folder.filePath(QStringLiteral("updater-ran"))), 10000);
    QFile conf(m_folder.filePath(QStringLiteral("conf.ini")));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QByteArray confAfter = conf.readAll();
    if (situation == QLatin1String("locked"))
        QCOMPARE(confAfter, terminal);   // ended before the configuration step
    else
        QVERIFY(confAfter.contains("DBNAME=MES_VELMORAK"));
}

QTEST_MAIN(TstStartupProgram)
#include "tst_startup_program.moc"
