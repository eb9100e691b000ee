// The terminal's executable from the outside: how each ending of the
// start-up becomes its exit status, a full start to the home screen
// (headless: --screenshot saves the home screen and quits, message boxes are
// logged and answered by default), and the program folder it works in.

#include "tst_startup_httpserver.h"

#include "db/schemainit.h"
#include "startup/singleinstance.h"

#include <QDir>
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
    QByteArray output; // stdout and stderr
};
} // namespace

class TstStartupProgram : public QObject {
    Q_OBJECT
private slots:
    void init();
    void endings_data();
    void endings();
    void programFolderForms_data();
    void programFolderForms();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();

private:
    // Runs the terminal while the event loop keeps serving the responder.
    Run runProgram(const QStringList &arguments, const QProcessEnvironment &environment);

    QTemporaryDir m_folder;
};

void TstStartupProgram::init()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QFile::exists(QStringLiteral(VELMORAK_BIN)));
}

Run TstStartupProgram::runProgram(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(VELMORAK_BIN), arguments);
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    QEventLoop loop;
    connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit); // never hang the suite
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
    QTest::newRow("updater started") << "newer" << 75 << QByteArray();
    QTest::newRow("database folder missing") << "nodb" << 1 << QByteArray("에러 : 데이터베이스 파일이 없습니다.");
    QTest::newRow("database file removed") << "dbremoved" << 1 << QByteArray("에러 : 데이터베이스 파일이 없습니다.");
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
    if (situation == QLatin1String("dbremoved"))
        QVERIFY(QFile::remove(m_folder.filePath(QStringLiteral("velmorak.db"))));
    const QString updater = m_folder.filePath(QStringLiteral("velmorak-update"));
    writeFile(updater, "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    vel::startup::SingleInstanceGuard holder(m_folder.path());
    if (situation == QLatin1String("locked"))
        QCOMPARE(holder.tryAcquire(), vel::startup::SingleInstanceGuard::Result::Acquired);

    const QString shot = m_folder.filePath(QStringLiteral("home.png"));
    // A session without a runtime folder, as under a service manager.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const Run r =
        runProgram({QStringLiteral("--program-folder"), m_folder.path(), QStringLiteral("--screenshot"), shot}, env);
    QVERIFY2(r.exitCode == exitCode, r.output.constData());
    if (!message.isEmpty())
        QVERIFY2(r.output.contains(message), r.output.constData());
    QVERIFY2(!r.output.contains("XDG_RUNTIME_DIR"), r.output.constData());
    // The terminal never makes its database.
    if (situation == QLatin1String("dbremoved"))
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("velmorak.db"))));
    if (situation == QLatin1String("nodb"))
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("no-such-folder/velmorak.db"))));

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
        QCOMPARE(confAfter, terminal); // ended before the configuration step
    else
        QVERIFY(confAfter.contains("DBNAME=MES_VELMORAK"));
}

void TstStartupProgram::programFolderForms_data()
{
    // "@A" and "@B" stand for two prepared program folders; the environment
    // column is empty when VELMORAK_PROGRAM_FOLDER is not set.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::newRow("--program-folder DIR") << QStringList{"--program-folder", "@A"} << "";
    QTest::newRow("--program-folder=DIR") << QStringList{"--program-folder=@A"} << "";
    QTest::newRow("VELMORAK_PROGRAM_FOLDER") << QStringList() << "@A";
    QTest::newRow("the command line over the environment") << QStringList{"--program-folder=@A"} << "@B";
}

// The terminal takes its files from the folder named and from no other: both
// folders hold the same files, with an update server that cannot be reached,
// so the start ends early, after writing the built-in keys into the conf.ini
// of the folder it works in.
void TstStartupProgram::programFolderForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);

    QTemporaryDir a;
    QTemporaryDir b;
    QVERIFY(a.isValid() && b.isValid());
    const QByteArray conf =
        "[TERMINAL]\r\nUPDATESERVER=127.0.0.1:" + QByteArray::number(TinyHttpServer::closedPort()) + "\r\n";
    for (const QTemporaryDir *d : {&a, &b}) {
        writeFile(d->filePath(QStringLiteral("conf.ini")), conf);
        writeFile(d->filePath(QStringLiteral("Velmorak_pnversion.txt")), "3\r\n");
    }
    const auto place = [&](QString text) {
        return text.replace(QStringLiteral("@A"), a.path()).replace(QStringLiteral("@B"), b.path());
    };
    for (QString &arg : arguments)
        arg = place(arg);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VELMORAK_PROGRAM_FOLDER"));
    if (!environment.isEmpty())
        env.insert(QStringLiteral("VELMORAK_PROGRAM_FOLDER"), place(environment));

    const Run r = runProgram(
        arguments + QStringList{QStringLiteral("--screenshot"), a.filePath(QStringLiteral("home.png"))}, env);
    QVERIFY2(r.exitCode == 1, r.output.constData());
    QVERIFY2(r.output.contains("에러 : 서버에 접속할 수 없습니다."), r.output.constData());
    QFile inA(a.filePath(QStringLiteral("conf.ini")));
    QVERIFY(inA.open(QIODevice::ReadOnly));
    const QByteArray afterA = inA.readAll();
    QVERIFY2(afterA.contains("DBNAME=MES_VELMORAK"), afterA.constData());
    QVERIFY(afterA.contains(conf)); // the terminal's own section is kept
    QFile inB(b.filePath(QStringLiteral("conf.ini")));
    QVERIFY(inB.open(QIODevice::ReadOnly));
    QCOMPARE(inB.readAll(), conf);
}

void TstStartupProgram::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("--help") << "--help" << QByteArray("Usage: velmorak [options]\n");
    QTest::newRow("--version") << "--version" << QByteArray("velmorak " VELMORAK_VERSION "\n");
}

// --help and --version print and end: no display is needed, no window
// opens, and nothing is written into the program folder.
void TstStartupProgram::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, output);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("VELMORAK_PROGRAM_FOLDER"), folder.path());
    const Run r = runProgram({option}, env);
    QVERIFY2(r.exitCode == 0, r.output.constData());
    QVERIFY2(r.output.startsWith(output), r.output.constData());
    if (option == QLatin1String("--help"))
        QVERIFY2(r.output.contains("--program-folder") && r.output.contains("--version"), r.output.constData());
    QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

QTEST_MAIN(TstStartupProgram)
#include "tst_startup_program.moc"
