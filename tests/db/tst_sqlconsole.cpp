// The SQL console, driven as a site would drive it: creating the demo
// database, printing results as tab-separated text, batches split at GO,
// exit codes and messages on errors, the work-order screen's statements
// (list, steps, job start) run through it on the demo database, and keys of
// a conf.ini set with the terminal's profile writer.

#include "startup/inifile.h"

#include "testfolder.h"
#include "tst_demo_statements.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sqlite3.h>

using namespace vel;

namespace {

// kToday and kNow fix the clock for the whole run. The demo is created with --now kNow, and
// workOrder() builds order numbers from the same date, so the expected orders only match while
// these agree.
const QString kToday = QStringLiteral("2026-12-12");
const QString kNow = QStringLiteral("2026-12-12 09:30:00");

// Result of one console process. exitCode stays -1 when run() gives up (no start, timeout) or the
// process does not exit normally, so it never collides with the console's own codes 0, 1 and 2.
struct Run {
    int exitCode = -1;
    QString out, err;
    QStringList lines() const
    {
        // A trailing LF leaves one empty last piece, which is dropped: "n\n5\n" gives {"n", "5"}.
        // Blank lines between result sets stay as empty entries.
        QStringList l = out.split(QLatin1Char('\n'));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
};

QString workOrder(int daysAgo, int n)
{
    // Counts days back from the demo's date and pads the number to two digits. For example,
    // workOrder(3, 1) gives 2026-12-09, formatted "261209", and so "WO261209-01".
    return QStringLiteral("WO%1-%2")
        .arg(QDate(2026, 12, 12).addDays(-daysAgo).toString(QStringLiteral("yyMMdd")))
        .arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// All slots share the one demo database made in initTestCase. Qt Test runs them in declaration
// order, so jobStart, which inserts a record into it, runs after the tests that read the untouched
// demo data.
class TestSqlConsole : public QObject {
    Q_OBJECT

private:
    // Owned here and deleted in cleanupTestCase; every database and ini file of the run is created
    // inside it.
    test::TestFolder *m_folder = nullptr;
    QString m_db;

    // Starts the console with args and feeds input on stdin. A null input writes nothing, but the
    // write channel is still closed, so the console sees end of input instead of waiting. It waits
    // 10 s to start and 120 s to finish; either timeout returns a default Run with exit code -1
    // and empty output.
    Run run(const QStringList &args, const QByteArray &input = QByteArray())
    {
        QProcess p;
        p.setProgram(QStringLiteral(VELMORAK_SQL_EXE));
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(10000))
            return {};
        if (!input.isNull())
            p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {};
        Run r;
        // A crash counts as -1 rather than whatever exitCode() reports after an abnormal exit.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    Run sql(const QStringList &statements)
    {
        // Each statement becomes its own -e argument, so each is a separate batch against the
        // shared demo database.
        QStringList args{QStringLiteral("--db"), m_db};
        for (const QString &s : statements)
            args << QStringLiteral("-e") << s;
        return run(args);
    }
    // The values of one column of a single result printed by the console.
    static QStringList column(const Run &r, int c)
    {
        QStringList out;
        const QStringList l = r.lines();
        // Starts at 1 to skip the header. value(c) yields an empty string for a row with fewer
        // fields, so short rows give "" instead of failing.
        for (qsizetype i = 1; i < l.size(); ++i)
            out.append(l.at(i).split(QLatin1Char('\t')).value(c));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = new test::TestFolder;
        m_db = m_folder->file(QStringLiteral("demo.db"));
        // Creating the demo must print nothing on stdout; the exit code alone reports success.
        const Run r = run({QStringLiteral("--create-demo"), m_db, QStringLiteral("--now"), kNow});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(m_db));
        QVERIFY(r.out.isEmpty());
    }

    void cleanupTestCase() { delete m_folder; }

    void createRefusesExistingFile()
    {
        const QString file = m_folder->file(QStringLiteral("again.db"));
        // --create-schema makes an empty schema, giving a file that exists but has no demo rows.
        Run r = run({QStringLiteral("--create-schema"), file});
        QCOMPARE(r.exitCode, 0);
        // The demo refuses the existing file with exit code 2 and a message saying it exists.
        r = run({QStringLiteral("--create-demo"), file, QStringLiteral("--now"), kNow});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QLatin1String("exists")), qPrintable(r.err));
        r = run(
            {QStringLiteral("--db"), file, QStringLiteral("-e"), QStringLiteral("SELECT COUNT(*) AS n FROM B_CAR")});
        // B_CAR still has 0 rows, so the refused create wrote nothing into the file.
        QCOMPARE(r.lines(), (QStringList{"n", "0"}));
        // --force replaces it; statements then run on the new file.
        r = run({QStringLiteral("--create-demo"), file, QStringLiteral("--force"), QStringLiteral("--now"), kNow,
                 QStringLiteral("-e"), QStringLiteral("SELECT COUNT(*) AS n FROM B_CAR")});
        QCOMPARE(r.exitCode, 0);
        // The demo data holds 6 cars, proving the forced create rebuilt the file before the -e
        // statement ran.
        QCOMPARE(r.lines(), (QStringList{"n", "6"}));
    }

    void printsTabSeparatedRows()
    {
        // 'car99' in lower case still finds CAR99, and the stored spelling is what prints.
        const Run r = sql({QStringLiteral(
            "SELECT car_code, car_name FROM B_CAR WHERE car_code IN ('CAR01', 'car99') ORDER BY car_code")});
        QCOMPARE(r.exitCode, 0);
        // Exact bytes: a header row, a tab between columns, and an LF after every row including
        // the last; stderr stays empty on success.
        QCOMPARE(r.out, QStringLiteral("car_code\tcar_name\nCAR01\tHV300\nCAR99\t공용\n"));
        QVERIFY(r.err.isEmpty());
    }

    void printsNullsNumbersAndFlags_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("expected");
        // A NULL prints as the word NULL, while whole quantities print without a decimal part.
        QTest::newRow("null date, whole quantities")
            << QStringLiteral("SELECT Jisi_Date, order_qty, QTY FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'")
                   .arg(workOrder(0, 4))
            << QStringList{"Jisi_Date\torder_qty\tQTY", "NULL\t300\t0"};
        QTest::newRow("decimals") << QStringLiteral("SELECT usage FROM B_BOM WHERE bom_code = 'BOM-P0001-01'")
                                  << QStringList{"usage", "0.45"};
        QTest::newRow("bit")
            << QStringLiteral("SELECT Pause_check FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1-02'").arg(workOrder(5, 5))
            << QStringList{"Pause_check", "1"};
        // A query with no rows still prints its header and nothing else.
        QTest::newRow("no rows") << QStringLiteral("SELECT car_code FROM B_CAR WHERE car_code = 'none'")
                                 << QStringList{"car_code"};
    }

    void printsNullsNumbersAndFlags()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, expected);
        const Run r = sql({statement});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), expected);
    }

    void batchesFromStdinSplitAtGo()
    {
        // GO is matched case-insensitively, with blanks around it and CRLF or LF endings. The two
        // GO lines with a blank between make an empty batch, which prints nothing, so the expected
        // output has exactly one blank line between the two results.
        const QByteArray script = "SELECT COUNT(*) AS customers FROM B_CUSTOMER\r\n"
                                  "  go  \r\n"
                                  "\n"
                                  "GO\n"
                                  "SELECT process_code, process_Name\n"
                                  "FROM B_PROCESS\n"
                                  "WHERE process_code IN ('P10', 'P50')\n"
                                  "ORDER BY process_code\n";
        // No -e argument, so the console reads the script from stdin.
        const Run r = run({QStringLiteral("--db"), m_db}, script);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(),
                 (QStringList{"customers", "5", "", "process_code\tprocess_Name", "P10\t사출", "P50\t포장"}));
    }

    void errorStopsTheRun()
    {
        // Three batches: the first succeeds, the second names a missing table, and the third would
        // rename every process.
        const Run r = sql({QStringLiteral("SELECT COUNT(*) AS n FROM B_PROCESS"),
                           QStringLiteral("SELECT nothing FROM NO_SUCH_TABLE"),
                           QStringLiteral("UPDATE B_PROCESS SET process_Name = 'x'")});
        // Exit code 1 for a failed statement, and the output of the batch before the failure is
        // still printed.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines(), (QStringList{"n", "5"}));
        QVERIFY2(r.err.contains(QLatin1String("NO_SUCH_TABLE"), Qt::CaseInsensitive), qPrintable(r.err));
        // The batch after the failing one did not run.
        const Run check = sql({QStringLiteral("SELECT process_Name FROM B_PROCESS WHERE process_code = 'P10'")});
        QCOMPARE(check.lines(), (QStringList{"process_Name", "사출"}));
    }

    // Every result set of a batch, in order, each with its header; a
    // writing statement between them prints nothing.
    void printsEveryResultSet_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");
        // Result sets are separated by one empty line, and each carries its own header.
        QTest::newRow("two selects in one batch")
            << QStringList{"SELECT 1 AS a; SELECT 2 AS b"} << QStringList{"a", "1", "", "b", "2"};
        // Three statements separated only by line breaks form one batch; the UPDATE in the middle
        // adds no output and no extra blank line.
        QTest::newRow("a write between two reads")
            << QStringList{"SELECT COUNT(*) AS n FROM B_CAR WHERE car_code = 'CAR01'\n"
                           "UPDATE B_CAR SET car_name = car_name WHERE car_code = 'CAR01'\n"
                           "SELECT car_name FROM B_CAR WHERE car_code = 'CAR01'"}
            << QStringList{"n", "1", "", "car_name", "HV300"};
        // The empty first result still prints its header, followed by the separating blank line.
        QTest::newRow("an empty result set keeps its header")
            << QStringList{"SELECT car_code FROM B_CAR WHERE 1 = 0; SELECT 3 AS c"}
            << QStringList{"car_code", "", "c", "3"};
        // The blank-line separator also appears between results of different -e batches.
        QTest::newRow("results across -e batches") << QStringList{"SELECT 1 AS a; SELECT 2 AS b", "SELECT 4 AS d"}
                                                   << QStringList{"a", "1", "", "b", "2", "", "d", "4"};
    }

    void printsEveryResultSet()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expected);
        const Run r = sql(statements);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), expected);
    }

    // --check runs SQLite's integrity check with the TSQL collation: "ok"
    // on a sound file; the problems and exit code 1 on a damaged one.
    void checkOption()
    {
        // A separate copy of the demo, so the damage below never reaches the shared database.
        const QString file = m_folder->file(QStringLiteral("check.db"));
        QCOMPARE(run({QStringLiteral("--create-demo"), file, QStringLiteral("--now"), kNow}).exitCode, 0);
        Run r = run({QStringLiteral("--check"), QStringLiteral("--db"), file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), QStringList{"ok"});

        // An index entry swapped behind SQLite's back: the index no longer
        // matches its table.
        {
            sqlite3 *db = nullptr;
            // Opened with the plain SQLite library; the schema edit below only touches the stored
            // CREATE text.
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
            // writable_schema lets the index definition be rewritten to name product_name while
            // its stored entries still follow car_code. The integrity check then finds entries
            // that disagree with the table.
            QCOMPARE(sqlite3_exec(db,
                                  "PRAGMA writable_schema=ON; "
                                  "UPDATE sqlite_master SET sql = replace(sql, '(car_code)', '(product_name)') "
                                  "WHERE name = 'IX_B_PRODUCT_MASTER_car'; PRAGMA writable_schema=OFF;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        r = run({QStringLiteral("--check"), QStringLiteral("--db"), file});
        QCOMPARE(r.exitCode, 1);
        // The report names the damaged index on stdout.
        QVERIFY2(r.out.contains(QLatin1String("IX_B_PRODUCT_MASTER_car")), qPrintable(r.out + r.err));
        // With the damage present, "ok" must not appear as any line of the report.
        QVERIFY(!r.lines().contains(QStringLiteral("ok")));
    }

    // SQLite's own shell reads and checks a terminal's database once it has
    // loaded the extension built with the terminal; without it the indexes
    // on texts cannot be read.
    void sqliteShellLoadsTheCollation()
    {
        // Looked up on PATH; when it is absent the test is skipped rather than failed.
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed (scripts/setup-deps.sh installs it)");
        QVERIFY(QFileInfo::exists(QStringLiteral(VELMORAK_TSQL_EXTENSION)));
        // Merges stderr into stdout, so error messages come back in the returned text. The shell's
        // output is trimmed, so a single value compares directly.
        auto shellRun = [&](const QStringList &args) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(shell, args);
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAll()).trimmed();
        };
        const QString bare = shellRun({m_db, QStringLiteral("PRAGMA integrity_check")});
        // Without the extension, the shell cannot open the indexes declared with the TSQL
        // collation, and integrity_check reports the missing collation.
        QVERIFY2(bare.contains(QLatin1String("no such collation sequence: TSQL")), qPrintable(bare));

        // The shell runs its arguments after the database path as commands, in order, so the .load
        // precedes the query in the same process.
        const QString load = QStringLiteral(".load ") + QStringLiteral(VELMORAK_TSQL_EXTENSION);
        QCOMPARE(shellRun({m_db, load, QStringLiteral("PRAGMA integrity_check")}), QStringLiteral("ok"));
        // The collation orders as the terminal does: case and trailing
        // blanks do not count.
        QCOMPARE(shellRun({m_db, load,
                           QStringLiteral("SELECT COUNT(*) FROM B_CAR WHERE car_code = 'car01  ' COLLATE TSQL")}),
                 QStringLiteral("1"));
    }

    void usageAndFileProblems_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Each row gives the expected exit code and a piece of the stderr message. The help row
        // has no message and exit code 0.
        QTest::newRow("missing database")
            << QStringList{"--db", "MISSING", "-e", "SELECT 1"} << 2 << QStringLiteral("no database file");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QStringLiteral("unknown argument");
        QTest::newRow("option without value") << QStringList{"-e"} << 2 << QStringLiteral("needs a value");
        QTest::newRow("bad clock") << QStringList{"--now", "tomorrow"} << 2 << QStringLiteral("--now");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
    }

    void usageAndFileProblems()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // MISSING is replaced with a path inside the test folder that is never created.
        for (QString &a : args)
            if (a == QLatin1String("MISSING"))
                a = m_folder->file(QStringLiteral("missing.db"));
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        // An empty message marks the help row, whose usage text goes to stdout.
        if (message.isEmpty())
            QVERIFY(r.out.startsWith(QLatin1String("Usage: velmorak-sql")));
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A mistyped path does not leave an empty database behind.
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("missing.db"))));
    }

    // --set-profile FILE SECTION KEY VALUE, as scripts/run.sh uses it: the file
    // after the run, byte for byte, and what the terminal then reads.
    void setProfile_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QStringList>("keys");  // SECTION KEY VALUE, repeated
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("creates the file") << QByteArray() << QStringList{"TERMINAL", "UPDATESERVER", "127.0.0.1:8080"}
                                          << QByteArray("[TERMINAL]\r\nUPDATESERVER=127.0.0.1:8080\r\n");
        // The section and key are found regardless of case ([terminal], updateserver). The matched
        // line becomes key=value in the file's own spelling, with the blanks around it dropped;
        // every other line keeps its bytes.
        QTest::newRow("replaces in place, other lines byte for byte")
            << QByteArray("; panel 7\r\n[DB_SETTING]\r\nIMIP=velmorak-db,1433\r\n[terminal]\r\nDBENGINE=ODBC\r\n"
                          "  updateserver = old:1 \r\nTERMINALIP=10.0.0.5\r\n")
            << QStringList{"TERMINAL", "UPDATESERVER", "127.0.0.1:8080"}
            << QByteArray("; panel 7\r\n[DB_SETTING]\r\nIMIP=velmorak-db,1433\r\n[terminal]\r\nDBENGINE=ODBC\r\n"
                          "updateserver=127.0.0.1:8080\r\nTERMINALIP=10.0.0.5\r\n");
        // The new key goes after the section's last key, before the blank line. The written line
        // ends in CRLF even though the file's other lines keep LF.
        QTest::newRow("added at the end of its section, LF lines kept")
            << QByteArray("[TERMINAL]\nDBENGINE=EMBEDDED\n\n[DB_SETTING]\nDBNAME=MES_VELMORAK\n")
            << QStringList{"TERMINAL", "UPDATESERVER", "127.0.0.1:8080"}
            << QByteArray("[TERMINAL]\nDBENGINE=EMBEDDED\nUPDATESERVER=127.0.0.1:8080\r\n\n[DB_SETTING]\n"
                          "DBNAME=MES_VELMORAK\n");
        // The last line has no line end, so CRLF is added before the new section. The second key
        // lands in the section the first one created.
        QTest::newRow("section added, two keys in one run")
            << QByteArray("[DB_SETTING]\r\nDBNAME=MES_VELMORAK")
            << QStringList{"TERMINAL", "UPDATESERVER", "127.0.0.1:8080", "TERMINAL", "TERMINALIP", "192.168.10.21"}
            << QByteArray("[DB_SETTING]\r\nDBNAME=MES_VELMORAK\r\n[TERMINAL]\r\nUPDATESERVER=127.0.0.1:8080\r\n"
                          "TERMINALIP=192.168.10.21\r\n");
        // The UTF-8 value is written unchanged, including its inner blank.
        QTest::newRow("Korean value, blanks inside kept")
            << QByteArray("[WORK_INFO]\r\n") << QStringList{"WORK_INFO", "WorkCd", "사출 1호기"}
            << QByteArray("[WORK_INFO]\r\nWorkCd=사출 1호기\r\n");
    }
    void setProfile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, keys);
        QFETCH(QByteArray, after);
        const QString conf = m_folder->file(QStringLiteral("set-profile.ini"));
        // All rows share one file name, so the previous row's file is removed first; a null before
        // leaves no file.
        QFile::remove(conf);
        if (!before.isNull()) {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QStringList args;
        // Keys are taken in triples, each as its own --set-profile: six keys give i = 0 and 3. A
        // trailing incomplete triple would be left out.
        for (qsizetype i = 0; i + 2 < keys.size(); i += 3)
            args << QStringLiteral("--set-profile") << conf << keys.at(i) << keys.at(i + 1) << keys.at(i + 2);
        const Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The file is compared byte for byte, then each key is read back through ini::readSetting.
        // The default "missing" makes an absent key fail the comparison.
        QCOMPARE(m_folder->read(QStringLiteral("set-profile.ini")), after);
        for (qsizetype i = 0; i + 2 < keys.size(); i += 3)
            QCOMPARE(ini::readSetting(keys.at(i), keys.at(i + 1), QStringLiteral("missing"), conf), keys.at(i + 2));
    }

    void setProfileRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // CONF: the profile file
        QTest::addColumn<QString>("message");
        QTest::newRow("three values") << QStringList{"--set-profile", "CONF", "TERMINAL", "TERMINALIP"}
                                      << QStringLiteral("needs FILE SECTION KEY VALUE");
        // A key of a single blank counts as empty.
        QTest::newRow("empty key") << QStringList{"--set-profile", "CONF", "TERMINAL", " ", "x"}
                                   << QStringLiteral("not empty");
        QTest::newRow("with a statement")
            << QStringList{"--set-profile", "CONF", "TERMINAL", "TERMINALIP", "10.0.0.1", "-e", "SELECT 1"}
            << QStringLiteral("not combined");
        QTest::newRow("with a database") << QStringList{"--db", "CONF", "--set-profile", "CONF", "S", "K", "v"}
                                         << QStringLiteral("not combined");
        // NOFOLDER names a file inside folders that do not exist.
        QTest::newRow("folder missing") << QStringList{"--set-profile", "NOFOLDER", "TERMINAL", "TERMINALIP",
                                                       "10.0.0.1"}
                                        << QStringLiteral("cannot write");
        // The only row where a key is written before the failure: the first --set-profile succeeds
        // and the second cannot write.
        QTest::newRow("second key unwritable, first one written")
            << QStringList{"--set-profile", "CONF",     "TERMINAL", "DBFILE", "x.db",
                           "--set-profile", "NOFOLDER", "S",        "K",      "v"}
            << QStringLiteral("cannot write");
    }
    void setProfileRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString conf = m_folder->file(QStringLiteral("refusals.ini"));
        // Every row starts from the same two-line profile.
        const QByteArray before("[TERMINAL]\r\nTERMINALIP=10.0.0.5\r\n");
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        bool writesFirst = false;
        for (QString &a : args) {
            if (a == QLatin1String("CONF"))
                a = conf;
            else if (a == QLatin1String("NOFOLDER"))
                a = m_folder->file(QStringLiteral("no/such/folder/conf.ini"));
            // Placeholders are replaced before this check, so only the literal key DBFILE marks
            // the row that writes its first key.
            writesFirst = writesFirst || a == QLatin1String("DBFILE");
        }
        const Run r = run(args);
        // All refusals use exit code 2.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A failed write creates none of the missing folders.
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("no"))));
        // Keys are written in their order up to the failing one; a refused
        // command line writes nothing.
        QCOMPARE(m_folder->read(QStringLiteral("refusals.ini")), writesFirst ? before + "DBFILE=x.db\r\n" : before);
    }

    void workOrderList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("orders");
        // All nine demo orders, in ascending order number, each built from its days back and
        // number.
        QTest::newRow("all") << QString() << QStringList{workOrder(5, 5), workOrder(4, 6),  workOrder(3, 1),
                                                         workOrder(2, 2), workOrder(2, 12), workOrder(1, 3),
                                                         workOrder(0, 4), workOrder(0, 10), workOrder(0, 11)};
        // The search "123" keeps two of the nine orders.
        QTest::newRow("123") << QStringLiteral("123") << QStringList{workOrder(5, 5), workOrder(2, 2)};
    }

    void workOrderList()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, orders);
        // The statement text comes from test::stmt, so the console runs the work-order screen's
        // statement on the demo data.
        const Run r = sql({test::stmt::workOrderList(kToday, search)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The header has 20 tab-separated columns.
        QCOMPARE(r.lines().first().split(QLatin1Char('\t')).size(), 20);
        QCOMPARE(column(r, 0), orders);
    }

    void stepList()
    {
        const Run r = sql({test::stmt::stepList(workOrder(3, 1))});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Four steps of this order, one row each: column 12 holds the step state and column 8 the
        // process name.
        QCOMPARE(column(r, 12), (QStringList{"완료", "진행중", "미완료", "미완료"}));
        QCOMPARE(column(r, 8), (QStringList{"사출", "도장", "검사", "포장"}));
    }

    // Job start on a step that was never started, then again on the same step.
    void jobStart()
    {
        // An order whose first step (-01) has never been started.
        const QString order = workOrder(2, 2);
        const QString step = order + QStringLiteral("-01");
        Run r = sql({test::stmt::existingRecord(step)});
        QCOMPARE(r.exitCode, 0);
        // A single line, the header, means the step has no record yet.
        QCOMPARE(r.lines().size(), 1); // the header alone: no record yet
        QCOMPARE(r.lines().first().toLower(), QStringLiteral("op_seq\top_seq_sub"));

        r = sql({test::stmt::nextRecordNumber(QStringLiteral("20261212"))});
        QCOMPARE(r.exitCode, 0);
        // Next number for the date prefix 20261212; the demo data leads it to 005.
        QCOMPARE(r.lines().value(1), QStringLiteral("20261212005"));

        test::stmt::JobStart j;
        j.workOrder = order;
        j.step = step;
        j.record = QStringLiteral("20261212005");
        j.process = QStringLiteral("P10");
        j.product = QStringLiteral("P0002");
        j.target = QStringLiteral("1200");
        j.produced = QStringLiteral("0");
        j.today = kToday;
        j.startTime = QStringLiteral("09:31");
        j.instructionDate = QStringLiteral("2026-12-10");
        j.workers = QStringLiteral("2");
        j.worker = QStringLiteral("E2003");
        j.nowHhmmss = QStringLiteral("093105");
        // Three batches; none prints anything because they only write.
        r = sql({test::stmt::insertRecord(j), test::stmt::stepInProgress(step), test::stmt::orderInProgress(order)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());

        r = sql({test::stmt::stepList(order)});
        QCOMPARE(column(r, 12), (QStringList{"진행중", "미완료", "미완료"}));
        r = sql({QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(order)});
        // The order itself is now marked 2.
        QCOMPARE(r.lines(), (QStringList{"end_yn", "2"}));
        r = sql({QStringLiteral("SELECT Op_Seq, JisiQty, Qty, Sdate, Edate, Stime, Pause_check, employee_Su, User_id "
                                "FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1'")
                     .arg(step)});
        // Empty fields between tabs are empty text, not NULL, which would print as the word NULL.
        // Edate and User_id are therefore stored as empty strings.
        QCOMPARE(r.lines().value(1), QStringLiteral("20261212005\t1200\t0\t2026-12-12\t\t09:31\t0\t2\t"));

        // The started step now has its record: a second start reuses it.
        r = sql({test::stmt::existingRecord(step), test::stmt::nextRecordNumber(QStringLiteral("20261212"))});
        QCOMPARE(r.lines().value(1), QStringLiteral("20261212005\t20261212005"));
        QCOMPARE(r.lines().value(4), QStringLiteral("20261212006"));

        // Another terminal that computed the same number cannot insert it again.
        j.step = workOrder(0, 10) + QStringLiteral("-01");
        r = sql({test::stmt::insertRecord(j)});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("UNIQUE")), qPrintable(r.err));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestSqlConsole)
#include "tst_sqlconsole.moc"
