// The embedded engine: opening a file, plain statements, transactions across
// two handles on one file, typed results and error reporting.

#include "common/clock.h"
#include "db/errorlog.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/trace.h"
#include "db/tsql/translator.h"
#include "testfolder.h"

#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace vel::db;

// Every test builds its database in its own TestFolder, so files vanish with the test and no state
// passes between tests.
class TstSqliteEngine : public QObject {
    Q_OBJECT

private:
    static const char *schema()
    {
        // CODE uses the engine's TSQL collation, which the case and trailing-blank tests rely on.
        // The other columns give typedResults one column of each kind it checks.
        return "CREATE TABLE T_ITEM (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODE VARCHAR(20) COLLATE TSQL,"
               " QTY NUMERIC(18,3), CNT INT, DONE BIT, PRICE FLOAT, STAMP DATETIME);";
    }

    // A new file at `path` with the item table and one item ('A', count 0),
    // opened; null when any of it failed.
    static std::unique_ptr<SqliteEngine> openItems(const QString &path)
    {
        DbError err;
        // runRawScript creates the file and its schema before any engine has it open.
        if (!SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err))
            return nullptr;
        auto e = std::make_unique<SqliteEngine>(path);
        // Any failure along the way gives nullptr, so callers need only QVERIFY(items).
        if (!e->open(err)
            || !e->execute(QStringLiteral("INSERT INTO T_ITEM (CODE, CNT) VALUES ('A', 0)"), nullptr, nullptr, err))
            return nullptr;
        return e;
    }

private slots:
    void opensAndCreatesFile()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("new.db"));
        // The file must be absent beforehand, so its presence after open shows that open created
        // it.
        QVERIFY(!QFile::exists(path));
        SqliteEngine e(path);
        DbError err;
        QVERIFY2(e.open(err), qPrintable(err.description));
        QVERIFY(e.isOpen());
        QCOMPARE(e.kind(), QStringLiteral("SQLITE"));
        QVERIFY(QFile::exists(path));
        sqlite3_stmt *st = nullptr;
        // Reads the journal mode through the raw handle, since the engine offers no call for it;
        // "wal" is what open is expected to leave set.
        QCOMPARE(sqlite3_prepare_v2(e.handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QByteArray("wal"));
        sqlite3_finalize(st);
        // An engine that has just been opened accepts any database name.
        QVERIFY(e.useDatabase(QStringLiteral("ANY_NAME"), err));
        e.close();
        QVERIFY(!e.isOpen());
    }

    void typedResults()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        DbError err;
        QVERIFY2(SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err), qPrintable(err.description));
        SqliteEngine e(path);
        QVERIFY(e.open(err));
        qint64 n = 0;
        // The statement starts with a line feed, the way screen statements are joined, and still
        // reports one inserted row.
        QVERIFY2(e.execute(QStringLiteral("\nINSERT INTO T_ITEM (CODE, QTY, CNT, DONE, PRICE, STAMP)\nVALUES ('A1', "
                                          "12, 3, 1, 2.5, '2026-12-12 09:00:00.000')"),
                           nullptr, &n, err),
                 qPrintable(err.description));
        QCOMPARE(n, qint64(1));
        QVERIFY(e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE) VALUES ('B2')"), nullptr, &n, err));
        ResultSet rs;
        QVERIFY2(
            e.execute(
                QStringLiteral(
                    "SELECT CODE, QTY, CNT, DONE, PRICE, STAMP, 7 AS SEVEN, NULL AS NONE_HERE FROM T_ITEM ORDER BY ID"),
                &rs, &n, err),
            qPrintable(err.description));
        // A query reports -1 rows affected, not the count of rows it returned.
        QCOMPARE(n, qint64(-1));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(rs.names, (QStringList{"CODE", "QTY", "CNT", "DONE", "PRICE", "STAMP", "SEVEN", "NONE_HERE"}));
        QCOMPARE(rs.at(0, 0).metaType(), QMetaType::fromType<QString>());
        // QTY was inserted as 12 into a NUMERIC column and comes back as a double; the constant 7
        // further on comes back as qlonglong.
        QCOMPARE(rs.at(0, 1).metaType(), QMetaType::fromType<double>());
        QCOMPARE(rs.at(0, 1).toDouble(), 12.0);
        QCOMPARE(rs.at(0, 2).metaType(), QMetaType::fromType<qlonglong>());
        QCOMPARE(rs.at(0, 3).metaType(), QMetaType::fromType<bool>());
        QCOMPARE(rs.at(0, 3).toBool(), true);
        QCOMPARE(rs.at(0, 4).toDouble(), 2.5);
        QCOMPARE(rs.at(0, 5).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        QCOMPARE(rs.at(0, 6).metaType(), QMetaType::fromType<qlonglong>());
        // Nulls keep the column's type.
        QVERIFY(isSqlNull(rs.at(1, 1)));
        QCOMPARE(rs.at(1, 1).metaType(), QMetaType::fromType<double>());
        QVERIFY(isSqlNull(rs.at(1, 3)));
        QCOMPARE(rs.at(1, 3).metaType(), QMetaType::fromType<bool>());
        QVERIFY(isSqlNull(rs.at(1, 7)));
        // A column holding only NULL is typed QString.
        QCOMPARE(rs.types.at(7), QMetaType::fromType<QString>());
        QCOMPARE(rs.types.at(6), QMetaType::fromType<qlonglong>());
    }

    void rowsAffectedOfLastWrite()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        DbError err;
        QVERIFY(SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err));
        SqliteEngine e(path);
        QVERIFY(e.open(err));
        qint64 n = 0;
        QVERIFY(
            e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE) VALUES ('A');INSERT INTO T_ITEM (CODE) VALUES ('B');"
                                     "INSERT INTO T_ITEM (CODE) VALUES ('C')"),
                      nullptr, &n, err));
        // Three inserts in one batch report 1: the rows affected by the last statement, not the
        // sum of 3.
        QCOMPARE(n, qint64(1));
        QVERIFY(e.execute(QStringLiteral("UPDATE T_ITEM SET CNT = 1 WHERE CODE <> 'A'"), nullptr, &n, err));
        // 'B' and 'C' differ from 'A', so 2 rows change.
        QCOMPARE(n, qint64(2));
        QVERIFY(e.execute(QStringLiteral("UPDATE T_ITEM SET CNT = 1 WHERE CODE = 'none'"), nullptr, &n, err));
        QCOMPARE(n, qint64(0));
        // The first result set comes back even when a write follows it.
        ResultSet rs;
        // The DELETE names 'c' in lower case and still removes 'C' through the case-blind
        // collation. rs keeps the SELECT's count of 3, while n is the DELETE's 1.
        QVERIFY(e.execute(QStringLiteral("SELECT COUNT(*) FROM T_ITEM; DELETE FROM T_ITEM WHERE CODE = 'c'"), &rs, &n,
                          err));
        QCOMPARE(rs.at(0, 0).toLongLong(), 3);
        QCOMPARE(n, qint64(1));
    }

    void transactionsAcrossHandles()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        DbError err;
        QVERIFY(SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err));
        SqliteEngine a(path), b(path);
        QVERIFY(a.open(err));
        QVERIFY(b.open(err));
        // A 50 ms busy timeout makes b's begin below fail quickly instead of waiting on a's lock.
        b.setBusyTimeout(50);
        QCOMPARE(b.busyTimeout(), 50);

        QVERIFY(a.beginTransaction(err));
        QVERIFY(a.inTransaction());
        QVERIFY(a.execute(QStringLiteral("INSERT INTO T_ITEM (CODE) VALUES ('X')"), nullptr, nullptr, err));
        // The other terminal cannot start writing while the batch runs.
        DbError busy;
        // While a holds its write transaction, b can't start one; the failure comes back as
        // kErrCommand with a message text.
        QVERIFY(!b.beginTransaction(busy));
        QCOMPARE(busy.number, kErrCommand);
        QVERIFY(!busy.description.isEmpty());
        QVERIFY(a.rollbackTransaction(err));
        QVERIFY(!a.inTransaction());

        ResultSet rs;
        QVERIFY(b.execute(QStringLiteral("SELECT COUNT(*) FROM T_ITEM"), &rs, nullptr, err));
        // After the rollback, b sees none of a's insert.
        QCOMPARE(rs.at(0, 0).toLongLong(), 0);

        QVERIFY(a.beginTransaction(err));
        QVERIFY(a.execute(QStringLiteral("INSERT INTO T_ITEM (CODE) VALUES ('Y')"), nullptr, nullptr, err));
        QVERIFY(a.commitTransaction(err));
        // After the commit, b sees a's 'Y' as the table's only row.
        QVERIFY(b.execute(QStringLiteral("SELECT CODE FROM T_ITEM"), &rs, nullptr, err));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Y"));
    }

    void errorsCarryTheMessage()
    {
        vel::test::TestFolder folder;
        SqliteEngine e(folder.file(QStringLiteral("t.db")));
        DbError err;
        QVERIFY(e.open(err));
        // The file has no schema, so the table is missing; the message uses SQL Server's wording,
        // not SQLite's.
        QVERIFY(!e.execute(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), nullptr, nullptr, err));
        QCOMPARE(err.number, kErrCommand);
        QCOMPARE(err.description, QStringLiteral("Invalid object name 'NO_SUCH_TABLE'."));
    }

    // Every error keeps ADO's number for the terminal and carries SQL
    // Server's own number of its message beside it (0 where the message has
    // none), and the error log's record shows both.
    void errorsCarrySqlServersNumber_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("native");
        QTest::newRow("missing table (found by SQLite)") << "SELECT * FROM NO_SUCH_TABLE" << 208;
        // The test inserts a row with CNT 3, and 3 × 2147483647 exceeds the 32-bit range, so this
        // fails only while the statement runs.
        QTest::newRow("overflow at run time") << "SELECT CNT * 2147483647 FROM T_ITEM" << 8115;
        QTest::newRow("overflow of constants") << "SELECT 2147483647 + 1" << 8115;
        QTest::newRow("conversion") << "SELECT CAST('x' AS INT)" << 245;
        QTest::newRow("date text") << "SELECT CAST('13/01/2017' AS DATETIME)" << 241;
        QTest::newRow("syntax") << "SELECT 0xZZ" << 102;
        QTest::newRow("unknown column") << "SELECT NOPE FROM T_ITEM" << 207;
        QTest::newRow("layer's own refusal") << "SELECT TRY_PARSE('1' AS INT)" << 0;
    }
    void errorsCarrySqlServersNumber()
    {
        QFETCH(QString, sql);
        QFETCH(int, native);
        vel::test::TestFolder folder;
        SqliteEngine e(folder.file(QStringLiteral("t.db")));
        DbError err;
        QVERIFY(e.open(err));
        // executeRaw puts the schema on the handle that is already open, so no second connection
        // is involved.
        QVERIFY(e.executeRaw(QString::fromLatin1(schema()), err));
        QVERIFY(e.execute(QStringLiteral("INSERT INTO T_ITEM (CNT) VALUES (3)"), nullptr, nullptr, err));
        QVERIFY(!e.execute(sql, nullptr, nullptr, err));
        QCOMPARE(err.number, kErrCommand);
        QCOMPARE(err.nativeNumber, native);
        // A native number of 0 has no bracketed part in the log line, so the record check is
        // skipped.
        if (native == 0)
            return;
        const QByteArray record = errorLogRecord(err, QStringLiteral("m"), QStringLiteral("frmX"),
                                                 QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9)));
        // The record's error line carries kErrCommand, the message and the native number in
        // brackets, then five blanks and CRLF.
        QVERIFY2(record.contains(QStringLiteral("ERR NO(%1) : %2 [Msg %3]     \r\n")
                                     .arg(kErrCommand)
                                     .arg(err.description)
                                     .arg(native)
                                     .toUtf8()),
                 record.constData());
        err.nativeNumber = 0; // a record without SQL Server's number reads as it always did
        // With the native number cleared, the line ends after the message and five blanks, with no
        // bracketed part.
        QVERIFY(errorLogRecord(err, QString(), QString(), QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9)))
                    .endsWith(QStringLiteral("ERR NO(%1) : %2     ").arg(kErrCommand).arg(err.description).toUtf8()));
    }

    // A statement run again reuses its prepared form, with fresh results,
    // also after it failed, and fails cleanly once its table is gone.
    void repeatedStatements()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        const std::unique_ptr<SqliteEngine> items = openItems(path);
        QVERIFY(items);
        SqliteEngine &e = *items;
        DbError err;
        const QString sql = QStringLiteral("SELECT 10 / CNT FROM T_ITEM");
        ResultSet rs;
        // CNT is 0 from openItems, so the first run fails with divide by zero; the same text is
        // then run again after that failure.
        QVERIFY(!e.execute(sql, &rs, nullptr, err));
        QCOMPARE(err.description, QStringLiteral("Divide by zero error encountered."));
        QVERIFY(e.execute(QStringLiteral("UPDATE T_ITEM SET CNT = 2"), nullptr, nullptr, err));
        QVERIFY2(e.execute(sql, &rs, nullptr, err), qPrintable(err.description));
        // 10 / 2 = 5 here, then 10 / 5 = 2 after the next update: each run of the kept statement
        // gives fresh results.
        QCOMPARE(rs.at(0, 0), QVariant(qlonglong(5)));
        QVERIFY(e.execute(QStringLiteral("UPDATE T_ITEM SET CNT = 5"), nullptr, nullptr, err));
        QVERIFY(e.execute(sql, &rs, nullptr, err));
        QCOMPARE(rs.at(0, 0), QVariant(qlonglong(2)));
        // another connection writes while the statement is kept: no lock is held
        SqliteEngine other(path);
        QVERIFY(other.open(err));
        // The other connection's commit must go through within 100 ms while e still keeps its
        // statement.
        other.setBusyTimeout(100);
        QVERIFY(other.beginTransaction(err));
        QVERIFY(other.execute(QStringLiteral("UPDATE T_ITEM SET CNT = 1"), nullptr, nullptr, err));
        QVERIFY2(other.commitTransaction(err), qPrintable(err.description));
        QVERIFY(e.execute(sql, &rs, nullptr, err));
        // CNT is now 1 from the other connection, so the result is 10 / 1 = 10: e sees the
        // committed change.
        QCOMPARE(rs.at(0, 0), QVariant(qlonglong(10)));
        QVERIFY(e.execute(QStringLiteral("DROP TABLE T_ITEM"), nullptr, nullptr, err));
        // Once the table is dropped, the kept statement fails with SQL Server's missing-object
        // message.
        QVERIFY(!e.execute(sql, &rs, nullptr, err));
        QCOMPARE(err.description, QStringLiteral("Invalid object name 'T_ITEM'."));
    }

    // A kept statement's result is made as large as its last one at once;
    // when fewer rows come, the result set holds no room for the many (a
    // grid keeps its result set as long as it shows it).
    void repeatedStatementsSizeTheirResult()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        const std::unique_ptr<SqliteEngine> items = openItems(path);
        QVERIFY(items);
        SqliteEngine &e = *items;
        DbError err;
        // Twelve doublings of the one row give 2^12 = 4096 rows. Each copy has CNT one higher and
        // an 'x' appended, so CNT runs from 0 to 12.
        for (int doubling = 0; doubling < 12; ++doubling)
            QVERIFY2(e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE, CNT) SELECT CODE + 'x', CNT + 1 FROM T_ITEM"),
                               nullptr, nullptr, err),
                     qPrintable(err.description));
        const QString sql = QStringLiteral("SELECT CODE, CNT FROM T_ITEM WHERE CNT >= 0");
        // Two rounds, so the second run uses the kept statement, sized from the first run's 4096
        // rows.
        for (int round = 0; round < 2; ++round) {
            ResultSet many;
            QVERIFY(e.execute(sql, &many, nullptr, err));
            QCOMPARE(many.rowCount(), 4096);
            QCOMPARE(many.at(4095, 1).toLongLong(), 12);
        }
        // There are C(12, k) rows with CNT k, so keeping CNT 0 and 1 leaves 1 + 12 = 13 rows.
        QVERIFY(e.execute(QStringLiteral("DELETE FROM T_ITEM WHERE CNT > 1"), nullptr, nullptr, err));
        ResultSet few;
        QVERIFY(e.execute(sql, &few, nullptr, err));
        QCOMPARE(few.rowCount(), 13);
        // 13 rows of 2 columns are 26 cells, so capacity must stay under 2 × 26 + 1024 = 1076, far
        // below the 8192 cells of the 4096-row result.
        QVERIFY2(few.cells.capacity() < 2 * few.cells.size() + 1024, qPrintable(QString::number(few.cells.capacity())));
    }

    // A text equal to the one above it in its column shares that cell's
    // string; anything else (a Null, another case, a longer or shorter text,
    // a date) is read as it stands.
    void repeatedTextsShareTheCellAbove()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        const std::unique_ptr<SqliteEngine> items = openItems(path);
        QVERIFY(items);
        SqliteEngine &e = *items;
        DbError err;
        QVERIFY(e.execute(QStringLiteral("DELETE FROM T_ITEM"), nullptr, nullptr, err));
        // Twelve codes in insertion order. The Null, the change of case ('a' then 'A'), the change
        // of length ('A' then 'AB') and the empty texts each cover a case where no sharing may
        // happen.
        const QList<QVariant> codes{
            QStringLiteral("A"), QStringLiteral("A"),  QStringLiteral("AB"),   QStringLiteral("AB"),
            QVariant(),          QStringLiteral("AB"), QStringLiteral("가나"), QStringLiteral("가나"),
            QStringLiteral(""),  QStringLiteral(""),   QStringLiteral("a"),    QStringLiteral("A")};
        for (const QVariant &code : codes) {
            const QString value = code.isValid() ? "'" + code.toString() + "'" : QStringLiteral("NULL");
            QVERIFY2(e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE, STAMP) VALUES (%1, '2026-12-13 08:00:00.000')")
                                   .arg(value),
                               nullptr, nullptr, err),
                     qPrintable(err.description));
        }
        ResultSet rs;
        QVERIFY(e.execute(QStringLiteral("SELECT CODE, STAMP FROM T_ITEM ORDER BY ID"), &rs, nullptr, err));
        QCOMPARE(rs.rowCount(), codes.size());
        // True only where a text equals the row above exactly: rows 1, 3 and 7. Row 5 follows a
        // Null and row 11 differs from row 10 in case.
        const QList<bool> shared{false, true, false, true, false, false, false, true, false, false, false, false};
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QVariant &cell = rs.at(r, 0);
            // The Null row is only checked for being null; its neighbours' pointer checks skip it.
            if (!codes.at(r).isValid()) {
                QVERIFY(isSqlNull(cell));
                continue;
            }
            QCOMPARE(cell.metaType(), QMetaType::fromType<QString>());
            QCOMPARE(cell.toString(), codes.at(r).toString());
            // Sharing is checked by comparing the strings' data pointers; empty texts are left out
            // of these checks.
            if (shared.at(r) && !cell.toString().isEmpty())
                QVERIFY2(cell.toString().constData() == rs.at(r - 1, 0).toString().constData(),
                         qPrintable(QString::number(r)));
            else if (r > 0 && !cell.toString().isEmpty())
                QVERIFY(cell.toString().constData() != rs.at(r - 1, 0).toString().constData());
            // The STAMP column beside CODE reads the same date in every row.
            QCOMPARE(rs.at(r, 1).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        }
    }

    // A query's first rows now, the rest when asked for, or read into the
    // stream by whatever the engine runs next (here a write), so the rest is
    // what the query gave before it. What cannot be left open runs whole: a
    // batch, a write, a column whose type only its values tell.
    void firstRowsThenTheRest_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("one query") << QStringLiteral("SELECT CODE, CNT FROM T_ITEM ORDER BY ID") << true;
        QTest::newRow("a batch") << QStringLiteral(
            "UPDATE T_ITEM SET CNT = CNT WHERE ID < 0; SELECT CODE, CNT FROM T_ITEM ORDER BY ID")
                                 << false;
        QTest::newRow("untyped column") << QStringLiteral("SELECT CODE, NULL AS N FROM T_ITEM ORDER BY ID") << false;
    }
    void firstRowsThenTheRest()
    {
        QFETCH(QString, sql);
        QFETCH(bool, leftOpen);
        vel::test::TestFolder folder;
        const std::unique_ptr<SqliteEngine> items = openItems(folder.file(QStringLiteral("t.db")));
        QVERIFY(items);
        SqliteEngine &e = *items;
        DbError err;
        // Eight doublings give 256 rows, with CNT from 0 to 8.
        for (int doubling = 0; doubling < 8; ++doubling)
            QVERIFY(e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE, CNT) SELECT CODE + 'x', CNT + 1 FROM T_ITEM"),
                              nullptr, nullptr, err));
        ResultSet first;
        std::unique_ptr<RowStream> rest;
        // Asks for 100 rows now. A query left open returns exactly 100 plus a stream; a batch or
        // an untyped column returns all 256 and no stream.
        QVERIFY2(e.executeFirstRows(sql, 100, first, rest, err), qPrintable(err.description));
        QCOMPARE(rest != nullptr, leftOpen);
        QCOMPARE(first.rowCount(), leftOpen ? 100 : 256);
        QCOMPARE(first.columnCount(), 2);
        QCOMPARE(first.types.size(), 2);
        if (!leftOpen)
            return;
        qint64 changed = 0;
        // The update runs while the stream is open and changes all 256 rows, yet the rest the
        // stream reads must show the codes from before it.
        QVERIFY2(e.execute(QStringLiteral("UPDATE T_ITEM SET CODE = 'B'"), nullptr, &changed, err),
                 qPrintable(err.description));
        QCOMPARE(changed, 256);
        QVERIFY(rest->readRest(first, err));
        QCOMPARE(first.rowCount(), 256);
        for (int r = 0; r < first.rowCount(); ++r)
            QCOMPARE(first.at(r, 0).toString(),
                     QStringLiteral("A") + QString(first.at(r, 1).toInt(), QLatin1Char('x')));
        // the same text again runs from the start, and a stream dropped
        // unread leaves the statement free for it
        ResultSet again;
        std::unique_ptr<RowStream> more;
        QVERIFY(e.executeFirstRows(sql, 10, again, more, err));
        QVERIFY(more);
        // The stream is dropped unread before the same text runs again; the full run then gets all
        // 256 rows with the updated 'B'.
        more.reset();
        QVERIFY(e.execute(sql, &again, nullptr, err));
        QCOMPARE(again.rowCount(), 256);
        QCOMPARE(again.at(0, 0).toString(), QStringLiteral("B"));
    }

    // Translations are kept across grid fills, which name the database again
    // each time; another name drops them. A schema changed by another
    // connection is seen at the next statement, with no call in between:
    // ISNULL's result takes the length of the column as it is now.
    void translationsFollowTheSchema()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        DbError err;
        QVERIFY(SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err));
        SqliteEngine e(path);
        QVERIFY(e.open(err));
        QVERIFY(e.useDatabase(QStringLiteral("VELMORAK"), err));
        QVERIFY(e.execute(QStringLiteral("INSERT INTO T_ITEM (CNT) VALUES (1)"), nullptr, nullptr, err));
        // ISNULL's result takes CODE's declared length, so the 10-character default survives while
        // CODE is VARCHAR(20).
        const QString sql = QStringLiteral("SELECT ISNULL(CODE, 'abcdefghij') AS C FROM T_ITEM");
        ResultSet rs;
        QVERIFY2(e.execute(sql, &rs, nullptr, err), qPrintable(err.description));
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("abcdefghij"));
        // The first statement left at least one translation in the cache.
        const qsizetype kept = e.translator().cacheSize();
        QVERIFY(kept > 0);
        // Naming the same database again, in either case, keeps the cache at the same size.
        for (const char *same : {"VELMORAK", "velmorak"}) {
            QVERIFY(e.useDatabase(QString::fromLatin1(same), err));
            QCOMPARE(e.translator().cacheSize(), kept);
        }

        // another connection: the code column now holds four characters
        const QString narrower = QStringLiteral("DROP TABLE T_ITEM; CREATE TABLE T_ITEM (ID INTEGER PRIMARY KEY, "
                                                "CODE VARCHAR(4) COLLATE TSQL, CNT INT);"
                                                "INSERT INTO T_ITEM (CNT) VALUES (1);");
        // runRawScript changes the schema through its own connection; e is given no call in
        // between.
        QVERIFY(SqliteEngine::runRawScript(path, narrower, err));
        QVERIFY2(e.execute(sql, &rs, nullptr, err), qPrintable(err.description));
        // The next statement already follows CODE's new length of 4, so the default is cut to
        // "abcd".
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("abcd"));

        QVERIFY(e.useDatabase(QStringLiteral("OTHER"), err));
        // Another database name empties the cache, and three-part names must then use the new
        // name; the old one fails.
        QCOMPARE(e.translator().cacheSize(), qsizetype(0));
        QVERIFY(!e.execute(QStringLiteral("SELECT CNT FROM VELMORAK.dbo.T_ITEM"), &rs, nullptr, err));
        QVERIFY(e.execute(QStringLiteral("SELECT CNT FROM OTHER.dbo.T_ITEM"), &rs, nullptr, err));
    }

    // VELMORAK_SQL_TRACE: the text as translated goes into the trace.
    void traceShowsTranslation()
    {
        vel::test::TestFolder folder;
        const QString traceFile = folder.file(QStringLiteral("trace.txt"));
        // Tracing writes to this file until setTraceFile is given an empty name, which happens
        // before the file is read.
        vel::db::setTraceFile(traceFile);
        SqliteEngine e(folder.file(QStringLiteral("t.db")));
        DbError err;
        QVERIFY(e.open(err));
        QVERIFY(e.execute(QStringLiteral("SELECT ISNULL(NULL, 'x') AS [a]"), nullptr, nullptr, err));
        vel::db::setTraceFile(QString());
        const QByteArray text = folder.read(QStringLiteral("trace.txt"));
        // The trace shows ISNULL turned into ifnull and the bracketed alias turned into a
        // double-quoted one.
        QVERIFY2(text.contains("translated: SELECT ifnull(NULL, 'x') AS \"a\""), text.constData());
    }

    void collationIgnoresCaseAndTrailingBlanks()
    {
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("t.db"));
        DbError err;
        QVERIFY(SqliteEngine::runRawScript(path, QString::fromLatin1(schema()), err));
        SqliteEngine e(path);
        QVERIFY(e.open(err));
        // The value is stored in lower case with two trailing blanks, yet the comparison with
        // 'ABC' counts it.
        QVERIFY(e.execute(QStringLiteral("INSERT INTO T_ITEM (CODE) VALUES ('abc  ')"), nullptr, nullptr, err));
        ResultSet rs;
        QVERIFY(e.execute(QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE CODE = 'ABC'"), &rs, nullptr, err));
        QCOMPARE(rs.at(0, 0).toLongLong(), 1);
    }

    // A file whose index was built while the collation put accented letters
    // after every plain one (schema version 1) is reindexed once on open:
    // afterwards the index agrees with the collation (integrity check), a
    // lookup through it finds an accented key in any case, and the version
    // says it is done. A file of version 2 only has its version raised (it
    // has no steps table); a current or newer one is left as it is.
    void olderCollationOrderReindexedOnOpen_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("order"); // as the index gives it
        QTest::newRow("version 1: reindexed")
            << 1 << kSchemaVersion << QStringList{"Magic", "Muffler", "Mülle", "MX Systems"};
        // Not rebuilt: the index still holds its byte order.
        QTest::newRow("version 2: not reindexed")
            << 2 << kSchemaVersion << QStringList{"MX Systems", "Magic", "Muffler", "Mülle"};
        QTest::newRow("current version: untouched")
            << kSchemaVersion << kSchemaVersion << QStringList{"MX Systems", "Magic", "Muffler", "Mülle"};
        QTest::newRow("newer version: untouched")
            << kSchemaVersion + 1 << kSchemaVersion + 1 << QStringList{"MX Systems", "Magic", "Muffler", "Mülle"};
    }
    void olderCollationOrderReindexedOnOpen()
    {
        QFETCH(int, version);
        QFETCH(int, after);
        QFETCH(QStringList, order);
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("old.db"));
        {
            // The older order, as a collation of its own name on a bare handle.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            // memcmp over the shorter length, with the shorter string first on a tie: plain byte
            // order under the TSQL name, so the index is built in the old order.
            const auto older = [](void *, int na, const void *a, int nb, const void *b) {
                const int r = memcmp(a, b, size_t(std::min(na, nb)));
                return r != 0 ? r : na - nb;
            };
            QCOMPARE(sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, older), SQLITE_OK);
            // user_version stores the schema version that the engine reads when it opens the file.
            const QByteArray script = "CREATE TABLE T_NAME (NAME VARCHAR(40) COLLATE TSQL);"
                                      "CREATE INDEX IX_T_NAME ON T_NAME (NAME);"
                                      "INSERT INTO T_NAME VALUES ('MX Systems'), ('Mülle'), ('Muffler'), ('Magic');"
                                      "PRAGMA user_version = "
                + QByteArray::number(version) + ";";
            QCOMPARE(sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            // The bare handle is closed before the engine opens the file, so the engine finds the
            // file as the older program left it.
            sqlite3_close(db);
        }
        SqliteEngine e(path);
        DbError err;
        QVERIFY2(e.open(err), qPrintable(err.description));
        ResultSet rs;
        QVERIFY(e.execute(QStringLiteral("SELECT NAME FROM T_NAME ORDER BY NAME"), &rs, nullptr, err));
        QStringList names;
        for (int r = 0; r < rs.rowCount(); ++r)
            names << rs.at(r, 0).toString();
        // The expected order shows whether open rebuilt the index under the engine's collation or
        // left the byte order in place.
        QCOMPARE(names, order);
        if (version == 1) {
            // The upper-case, accented 'MÜLLE' finds 'Mülle' through the rebuilt index.
            QVERIFY(e.execute(QStringLiteral("SELECT COUNT(*) FROM T_NAME WHERE NAME = 'MÜLLE'"), &rs, nullptr, err));
            QCOMPARE(rs.at(0, 0).toLongLong(), 1);
        }
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(e.handle(), "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), after);
        sqlite3_finalize(st);
        if (version == 1) {
            // integrity_check gives "ok" only when the index order agrees with the collation
            // installed now.
            QCOMPARE(sqlite3_prepare_v2(e.handle(), "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QByteArray("ok"));
            sqlite3_finalize(st);
        }
    }

    // A file of version 2 or 3 gets the indexes of steps by process it lacks
    // when it is opened (once: the version says they are there).
    void olderVersionsGetTheStepsByProcessIndexes_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("version 2") << 2 << QByteArray();
        // Version 3 already has the process index with its older column list; version 2 has no
        // index on the table.
        QTest::newRow("version 3") << 3
                                   << QByteArray(
                                          "CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_process ON B_JAKUPJISI_MASTER_SUB "
                                          "(process_code, equipment_code, END_YN, end_date);");
    }
    void olderVersionsGetTheStepsByProcessIndexes()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, before);
        vel::test::TestFolder folder;
        const QString path = folder.file(QStringLiteral("old.db"));
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            const QByteArray setUp = "CREATE TABLE B_JAKUPJISI_MASTER_SUB (SEQ_SUB VARCHAR(20), Jakup_Sun INT, "
                                     "process_code VARCHAR(20), equipment_code VARCHAR(20), "
                                     "ORDER_QTY NUMERIC(18,3), END_YN VARCHAR(1), end_date VARCHAR(10));"
                                     "INSERT INTO B_JAKUPJISI_MASTER_SUB VALUES ('S1', 1, 'P10', 'M1', 5, '1', NULL);"
                + before + "PRAGMA user_version = " + QByteArray::number(version) + ";";
            QCOMPARE(sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        SqliteEngine e(path);
        DbError err;
        QVERIFY2(e.open(err), qPrintable(err.description));
        sqlite3_stmt *st = nullptr;
        QCOMPARE(
            sqlite3_prepare_v2(e.handle(),
                               "SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'index'"
                               " AND tbl_name = 'B_JAKUPJISI_MASTER_SUB' ORDER BY name)",
                               -1, &st, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // After open both indexes exist, listed by name.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                 QByteArray("IX_B_JAKUPJISI_MASTER_SUB_process,IX_B_JAKUPJISI_MASTER_SUB_process_seq"));
        sqlite3_finalize(st);
        // the index by process and machine gives the step order too
        QCOMPARE(sqlite3_prepare_v2(e.handle(),
                                    "SELECT sql FROM sqlite_schema WHERE name = 'IX_B_JAKUPJISI_MASTER_SUB_process'",
                                    -1, &st, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // The rebuilt process index places SEQ_SUB and Jakup_Sun between the machine and end
        // columns.
        QVERIFY(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                    .contains("(process_code, equipment_code, SEQ_SUB, Jakup_Sun, END_YN, end_date)"));
        sqlite3_finalize(st);
        ResultSet rs;
        // The lookup with lower-case 'p10' still finds the row stored as 'P10'.
        QVERIFY(e.execute(QStringLiteral("SELECT SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB WHERE process_code = 'p10'"), &rs,
                          nullptr, err));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(sqlite3_prepare_v2(e.handle(), "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // Open raised the version to the current one, so these indexes are not added again on the
        // next open.
        QCOMPARE(sqlite3_column_int(st, 0), kSchemaVersion);
        sqlite3_finalize(st);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TstSqliteEngine)
#include "tst_sqliteengine.moc"
