// The start-up on broken files: a conf.ini it cannot read, a disk too full
// to write conf.ini, and an embedded database file that is missing,
// read-only or damaged. Each start says in words which file is at fault;
// nothing is created in place of a missing file, nothing written into a
// file that cannot be read, and nothing saved into a damaged database.

#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "startup/config.h"
#include "startup/enginesetup.h"
#include "startup/startup.h"

#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QtTest>

#include <sqlite3.h>

using vel::startup::StartupDecision;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray utf16(const QString &text, bool bom)
{
    QStringEncoder enc(QStringEncoder::Utf16LE, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return enc(text);
}

// A tmpfs of `size` mounted on `dir` for as long as it lives; empty why()
// when it is mounted.
class SmallDisk {
public:
    SmallDisk(const QString &dir, const QString &size) : m_dir(dir)
    {
        QProcess p;
        p.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=") + size,
                 QStringLiteral("tmpfs"), dir});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            m_why = QStringLiteral("cannot mount a tmpfs here (needs root): ")
                + QString::fromLocal8Bit(p.readAllStandardError());
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir});
    }
    const QString &why() const { return m_why; }

    // Fills the disk to the last byte with one file, then frees `spare`
    // bytes again.
    bool fill(int spare) const
    {
        {
            QFile room(m_dir + QStringLiteral("/spare"));
            if (!room.open(QIODevice::WriteOnly) || room.write(QByteArray(spare, 's')) != spare)
                return false;
        }
        QFile f(m_dir + QStringLiteral("/filler"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size()) {
        }
        // The last partial block, byte by byte.
        while (f.write("f", 1) == 1) {
        }
        return spare == 0 || QFile::remove(m_dir + QStringLiteral("/spare"));
    }

private:
    QString m_dir;
    QString m_why;
    bool m_mounted = false;
};

// The page of `index` in the file, overwritten with garbage (the file closed
// and its journal folded in first).
QString damageIndexPage(const QString &path, const char *index)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return QStringLiteral("cannot open");
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    qint64 root = 0, pageSize = 0;
    const QByteArray q =
        QByteArray("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = '")
        + index + "'";
    if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        root = sqlite3_column_int64(st, 0);
        pageSize = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (root <= 0 || pageSize <= 0)
        return QStringLiteral("no such index");
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((root - 1) * pageSize))
        return QStringLiteral("cannot write");
    f.write(QByteArray(int(pageSize), '\x5a'));
    return QString();
}

qint64 countRows(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, (QByteArray("SELECT COUNT(*) FROM ") + table).constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

} // namespace

class TstStartFiles : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void unreadableConf_data();
    void unreadableConf();
    void fullDiskKeepsConf();

    void missingDatabaseFile_data();
    void missingDatabaseFile();
    void readOnlyDatabaseFile();
    void damagedDatabaseFile_data();
    void damagedDatabaseFile();
};

void TstStartFiles::cleanup()
{
    vel::startup::stopDatabaseCheck();
    gRs.reset();
    gCon.reset();
    vel::db::setEngineFactory(nullptr);
}

void TstStartFiles::unreadableConf_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("line"); // 0: the file is fine
    QTest::addColumn<QString>("reason");

    const QString good = QStringLiteral("[DB_SETTING]\r\nCOMGB=01\r\n[TERMINAL]\r\nDBENGINE=EMBEDDED\r\n");
    QTest::newRow("UTF-16 with a byte-order mark") << utf16(good, true) << 1 << "UTF-8 텍스트가 아닙니다 (UTF-16 등)";
    QTest::newRow("UTF-16 without a mark") << utf16(good, false) << 1 << "UTF-8 텍스트가 아닙니다 (UTF-16 등)";
    QTest::newRow("section line not closed")
        << QByteArray("[DB_SETTING]\r\nCOMGB=01\r\n[TERMINAL\r\nDBENGINE=EMBEDDED\r\n") << 3
        << "섹션 줄에 \"]\"가 없습니다";
    QTest::newRow("keys before any section")
        << QByteArray("; plant 2\r\n\r\nCOMGB=01\r\n[DB_SETTING]\r\nDBNAME=X\r\n") << 3 << "섹션 앞에 키가 있습니다";
    QTest::newRow("not UTF-8") << QByteArray("[WORK_INFO]\r\nWorkCd=\xb0\xa1\r\n") << 2 << "UTF-8 텍스트가 아닙니다";
    QTest::newRow("comments, blank lines and a mark are fine")
        << QByteArray("\xEF\xBB\xBF; plant 2\r\n# line 1\r\n\r\n[WORK_INFO]\r\nWorkCd=A1\r\n") << 0 << "";
}

// The start names the file and the line and ends; the file is left byte
// for byte (no UTF-8 lines appended to a UTF-16 file).
void TstStartFiles::unreadableConf()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, line);
    QFETCH(QString, reason);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    const QString conf = folder.file(QStringLiteral("conf.ini"));
    writeFile(conf, contents);

    const StartupDecision d = vel::startup::loadConfiguration();
    if (line == 0) {
        QCOMPARE(d, StartupDecision::Continue);
        QVERIFY2(sink.shown().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));
        QVERIFY(readFile(conf).contains("DBNAME=MES_VELMORAK"));
        QCOMPARE(vel::startup::config().WorkCd, QStringLiteral("A1"));
        return;
    }
    QCOMPARE(d, StartupDecision::End);
    QCOMPARE(sink.shown().size(), 1);
    const vel::MessageRequest &box = sink.shown().first();
    QCOMPARE(box.text,
             QStringLiteral("설정 파일을 읽을 수 없습니다.\r\n%1 %2번째 줄: %3\r\n시스템을 종료합니다.")
                 .arg(QDir::toNativeSeparators(conf))
                 .arg(line)
                 .arg(reason));
    QCOMPARE(box.caption, QStringLiteral("에러"));
    QCOMPARE(readFile(conf), contents);
}

// conf.ini on a full disk: the new file cannot be written, so the old one
// stays whole (with the keys the start does not write), the month's log gets
// a line (a log line fits where the whole file does not), and the operator
// is told that the disk is full. The start goes on with the settings of the
// old file.
void TstStartFiles::fullDiskKeepsConf()
{
    vel::test::TestFolder outer;
    const QString dir = outer.file(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(dir));
    SmallDisk disk(dir, QStringLiteral("2m"));
    if (!disk.why().isEmpty())
        QSKIP(qPrintable(disk.why()));
    vel::setProgramFolder(dir);
    vel::test::RecordingMessageSink sink;
    const QString conf = dir + QStringLiteral("/conf.ini");
    QByteArray before = "[DB_SETTING]\r\nDBNAME=OLD\r\nCOMGB=07\r\n[WORK_INFO]\r\nWorkCd=W3\r\n"
                        "[TERMINAL]\r\nTERMINALIP=192.168.10.21\r\n";
    for (int i = 0; i < 400; ++i)
        before += "; line " + QByteArray::number(i) + " of the site's notes on this terminal\r\n";
    QVERIFY(before.size() > 3 * 4096);
    writeFile(conf, before);
    QVERIFY(disk.fill(4096));

    QCOMPARE(vel::startup::loadConfiguration(), StartupDecision::Continue);
    vel::setProgramFolder(outer.path());
    QCOMPARE(readFile(conf), before);
    QVERIFY(!QFile::exists(conf + QStringLiteral(".new")));
    QCOMPARE(vel::startup::configWriteResult().failure, vel::ini::WriteFailure::DiskFull);
    QCOMPARE(sink.shown().size(), 1);
    QCOMPARE(sink.shown().first().text, vel::startup::diskFullText(conf));
    QVERIFY(sink.shown().first().text.startsWith(QStringLiteral("디스크가 가득 차서")));
    QCOMPARE(vel::startup::config().COMGB, QStringLiteral("07"));
    QCOMPARE(vel::startup::config().WorkCd, QStringLiteral("W3"));
    QCOMPARE(vel::startup::terminalSettings().TERMINALIP, QStringLiteral("192.168.10.21"));

    // With room again the keys are written, the rest kept.
    QVERIFY(QFile::remove(dir + QStringLiteral("/filler")));
    vel::setProgramFolder(dir);
    sink.clear();
    QCOMPARE(vel::startup::loadConfiguration(), StartupDecision::Continue);
    QVERIFY(sink.shown().isEmpty());
    const QByteArray after = readFile(conf);
    QVERIFY(after.contains("DBNAME=MES_VELMORAK") && after.contains("COMGB=07") && after.contains("WorkCd=W3"));
    QVERIFY2(readFile(vel::db::errorLogPath(QDateTime::currentDateTime())).contains("No space left on device"),
             "the failed write was not logged");
    vel::setProgramFolder(outer.path());
}

void TstStartFiles::missingDatabaseFile_data()
{
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QString>("expected"); // relative to the program folder
    QTest::newRow("default file removed") << QByteArray() << "velmorak.db";
    QTest::newRow("typo in DBFILE") << QByteArray("DBFILE=velmorka.db\r\n") << "velmorka.db";
    QTest::newRow("folder missing") << QByteArray("DBFILE=data/velmorak.db\r\n") << "data/velmorak.db";
}

// The start names the missing file and ends; no empty database appears.
void TstStartFiles::missingDatabaseFile()
{
    QFETCH(QByteArray, terminal);
    QFETCH(QString, expected);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    vel::db::DbError err;
    QVERIFY(vel::db::createSchema(folder.file(QStringLiteral("other.db")), err));
    writeFile(folder.file(QStringLiteral("conf.ini")), "[TERMINAL]\r\n" + terminal);
    QCOMPARE(vel::startup::loadConfiguration(), StartupDecision::Continue);

    for (int start = 0; start < 2; ++start) {
        sink.clear();
        QCOMPARE(vel::startup::connectDatabase(), StartupDecision::End);
        QCOMPARE(sink.texts(), QStringList{vel::startup::missingFileText(folder.file(expected))});
        QVERIFY(sink.texts().first().startsWith(QStringLiteral("데이터베이스 파일이 없습니다.\r\n")));
        QCOMPARE(sink.shown().first().caption, QStringLiteral("에러"));
        QVERIFY(!QFile::exists(folder.file(expected)));
        QVERIFY(!gCon || gCon->State() != vel::db::Connection::adStateOpen);
    }
}

// A file whose mode takes no writes is reported at start, for root too,
// instead of failing at the first save.
void TstStartFiles::readOnlyDatabaseFile()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    const QString db = folder.file(QStringLiteral("velmorak.db"));
    vel::db::DbError err;
    QVERIFY(vel::db::createSchema(db, err));
    QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    writeFile(folder.file(QStringLiteral("conf.ini")), "[TERMINAL]\r\n");
    QCOMPARE(vel::startup::loadConfiguration(), StartupDecision::Continue);

    QCOMPARE(vel::startup::connectDatabase(), StartupDecision::End);
    QCOMPARE(sink.texts(), QStringList{vel::startup::readOnlyFileText(db)});
    QVERIFY(sink.texts().first().startsWith(QStringLiteral("데이터베이스 파일이 읽기 전용이라 저장할 수 없습니다.")));
    QVERIFY(!gCon);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
}

void TstStartFiles::damagedDatabaseFile_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("checked beside the home screen") << true;
    QTest::newRow("checked before") << false;
}

// One damaged index page: the check finds it, the operator is told that the
// file is damaged and no job can be started, and every write (also after a
// reconnect) is refused with words that say why.
void TstStartFiles::damagedDatabaseFile()
{
    QFETCH(bool, background);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    const QString db = folder.file(QStringLiteral("velmorak.db"));
    {
        vel::db::DbError err;
        vel::db::SqliteEngine engine(db);
        QVERIFY(vel::db::createSchema(engine, err));
        QString rows = QStringLiteral("CREATE TABLE T_WORK (n INTEGER, code TEXT); "
                                      "CREATE INDEX IX_T_WORK_code ON T_WORK (code); "
                                      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
                                      "INSERT INTO T_WORK SELECT i, printf('CODE-%08d', i) FROM k;");
        QVERIFY2(engine.executeRaw(rows, err), qPrintable(err.description));
    }
    const QString damaged = damageIndexPage(db, "IX_T_WORK_code");
    QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
    writeFile(folder.file(QStringLiteral("conf.ini")), "[TERMINAL]\r\n");
    QCOMPARE(vel::startup::loadConfiguration(), StartupDecision::Continue);

    if (background) {
        QCOMPARE(vel::startup::connectDatabase(), StartupDecision::Continue);
    } else {
        QVERIFY(gfDBConnect());
        QCOMPARE(vel::startup::checkDatabaseFileAfterConnect(vel::startup::QuickCheck::Now), StartupDecision::Continue);
    }
    QVERIFY(vel::startup::waitForDatabaseCheck(60000));
    QCOMPARE(sink.texts(), QStringList{vel::startup::damagedFileText(db)});
    QVERIFY(sink.texts().first().contains(QStringLiteral("작업을 시작할 수 없습니다")));
    QCOMPARE(sink.shown().first().caption, QStringLiteral("에러"));
    QVERIFY(readFile(vel::db::errorLogPath(QDateTime::currentDateTime())).contains("quick check"));

    const qint64 before = countRows(db, "B_JAKUPJISI_MASTER");
    for (int round = 0; round < 2; ++round) {
        sink.clear();
        QVERIFY(!gfExecute(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ) VALUES (1)"), gCon,
                           QStringLiteral("test")));
        QVERIFY2(sink.texts().join(QLatin1Char('|')).contains(vel::startup::damagedWriteText()),
                 qPrintable(sink.texts().join(QLatin1Char('|'))));
        // Reading still works.
        QVERIFY(gfOpenRS(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")));
        // A reconnect refuses writes as well.
        QVERIFY(gfDBConnect());
    }
    QCOMPARE(countRows(db, "B_JAKUPJISI_MASTER"), before);
}

QTEST_MAIN(TstStartFiles)
#include "tst_startfiles.moc"
