// The statement helpers' contracts on a real embedded database: results on
// no row, on Null and on error, batches applied whole or not at all, the
// silent row-count rollback, the shared record set left open, reconnects.

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/sqliteengine.h"

#include "common/busycursor.h"
#include "common/clock.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QtTest>

#include <sqlite3.h>

using namespace vel;
using namespace vel::db;

// Each test starts from a new database file with two rows in T (row 2 NULL but for its key), a
// recording message sink and a fixed clock, so messages, log stamps and row counts compare
// exactly.
class TestDbHelpers : public QObject {
    Q_OBJECT

private:
    test::TestFolder *m_folder = nullptr;
    test::RecordingMessageSink *m_sink = nullptr;
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))};
    int m_opened = 0;
    bool m_refuseOpen = false;

    QString dbFile() const { return m_folder->file("helpers.db"); }
    // The error log file is named by the clock's year and month: 202612 for December 2026.
    QByteArray log() const { return m_folder->read("202612.err"); }
    // Counts through the helpers themselves, so it needs a working gCon.
    int countRows(const QString &table) { return gfGetValue("SELECT COUNT(*) FROM " + table, gCon, "test").toInt(); }

private Q_SLOTS:
    void init()
    {
        setClock(&m_clock);
        m_folder = new test::TestFolder;
        m_sink = new test::RecordingMessageSink;
        m_opened = 0;
        m_refuseOpen = false;
        {
            // The setup engine is scoped so its handle closes before the helpers open the same
            // file.
            SqliteEngine setup(dbFile());
            DbError err;
            QVERIFY2(setup.open(err), qPrintable(err.description));
            QVERIFY(
                sqlite3_exec(setup.handle(),
                             "CREATE TABLE T (ID INT PRIMARY KEY, NAME VARCHAR(20) COLLATE TSQL, QTY NUMERIC(18,3));"
                             "INSERT INTO T VALUES (1, 'one', 10), (2, NULL, NULL);",
                             nullptr, nullptr, nullptr)
                == SQLITE_OK);
        }
        // Every connect goes through this factory: m_opened counts the opens, and m_refuseOpen
        // points it at a file in a missing folder so the open fails.
        setEngineFactory([this](const Connection &) -> std::unique_ptr<Engine> {
            ++m_opened;
            if (m_refuseOpen)
                return std::make_unique<SqliteEngine>(m_folder->file("missing/dir/x.db"));
            return std::make_unique<SqliteEngine>(dbFile());
        });
        // The factory ignores the Connection it gets and always opens the local file, so these
        // settings only have to be present.
        connectSettings() = ConnectSettings{"MES_VELMORAK", "sa", "pw", "127.0.0.1,1433"};
        QVERIFY(gfDBConnect());
        // Cleared so the connect in init leaves nothing in the tests' message counts.
        m_sink->clear();
    }

    void cleanup()
    {
        // The shared record set goes before the connection, and the factory is cleared so no later
        // test opens this fixture's file.
        gRs.reset();
        gCon.reset();
        setEngineFactory(nullptr);
        delete m_sink;
        delete m_folder;
        setClock(nullptr);
    }

    void readersOnNoRowAndNull()
    {
        const QVariant none = gfGetValue("SELECT NAME FROM T WHERE ID = 99", gCon, "frm");
        QVERIFY(none.isValid());
        // A missing row reads as an empty string, yet a valid QVariant.
        QCOMPARE(none.toString(), QString(""));

        const QVariant nullValue = gfGetValue("SELECT NAME FROM T WHERE ID = 2", gCon, "frm");
        // Through gfGetValue a NULL column also reads as an empty string; gfGetRow below keeps the
        // Nulls.
        QVERIFY(!isSqlNull(nullValue));
        QCOMPARE(nullValue.toString(), QString(""));

        QCOMPARE(gfGetValue("SELECT QTY FROM T WHERE ID = 1", gCon, "frm").toDouble(), 10.0);

        const RowValues noRow = gfGetRow("SELECT ID, NAME FROM T WHERE ID = 99", gCon, "frm");
        // No row gives a single empty value, not one per selected column.
        QCOMPARE(noRow.size(), 1);
        QCOMPARE(noRow[0].toString(), QString(""));

        const RowValues withNull = gfGetRow("SELECT ID, NAME, QTY FROM T WHERE ID = 2", gCon, "frm");
        QCOMPARE(withNull.size(), 3);
        QCOMPARE(withNull[0].toInt(), 2);
        QVERIFY(isSqlNull(withNull[1]));
        QVERIFY(isSqlNull(withNull[2]));

        QVERIFY(gfExists("SELECT 1 FROM T WHERE ID = 1", gCon, true, "frm"));
        QVERIFY(!gfExists("SELECT 1 FROM T WHERE ID = 99", gCon, true, "frm"));
        QVERIFY(m_sink->shown().isEmpty());
        // The readers leave the shared record set closed and the hourglass off.
        QVERIFY(gRs->State() == Recordset::adStateClosed);
        QVERIFY(!isHourglass());
    }

    void readersOnError()
    {
        const RowValues row = gfGetRow("SELECT NOPE FROM T", gCon, "frmX");
        QVERIFY(row.isEmpty());
        QVERIFY(!row[0].isValid()); // indexing an empty result is safe
        QVERIFY(!row[5].isValid());
        QCOMPARE(m_sink->shown().size(), 1);
        QVERIFY(m_sink->texts().first().contains("NOPE"));
        // The error box shows no icon, unlike the connect failure's exclamation.
        QCOMPARE(m_sink->shown().first().icon, MsgIcon::None);

        const QVariant v = gfGetValue("SELECT NOPE FROM T", gCon, "frmX");
        QVERIFY(!v.isValid());
        QCOMPARE(v.toString(), QString(""));
        QVERIFY(!gfExists("SELECT NOPE FROM T", gCon, true, "frmX"));

        const QByteArray text = log();
        // Each of the three failing reads logs its own location line with the form name.
        QCOMPARE(text.count("ERR LOCATION : frmX / "), 3);
        // The log entry opens with the clock's stamp and the error number, lines ended by CRLF.
        QVERIFY(text.startsWith("[2026년12월12일 09시30분05초]\r\nERR NO(-2147217900) : "));
        QVERIFY(!gRs || gRs->State() == Recordset::adStateClosed);
    }

    void openRecordSetMakesReadersFail()
    {
        // Passing false leaves the shared record set open on the found row.
        QVERIFY(gfExists("SELECT NAME FROM T WHERE ID = 1", gCon, false, "frm"));
        QCOMPARE(gRs->value(0).toString(), QString("one"));

        // A read while that set is still open fails with the not-allowed message, and its handler
        // closes the set.
        const QVariant v = gfGetValue("SELECT 1", gCon, "frm");
        QVERIFY(!v.isValid());
        QCOMPARE(m_sink->texts(), QStringList{"Operation is not allowed when the object is open."});
        QCOMPARE(gRs->State(), int(Recordset::adStateClosed));
        // the handler closed it: the next read works again
        QCOMPARE(gfGetValue("SELECT 7", gCon, "frm").toInt(), 7);
    }

    void batchIsAllOrNothing()
    {
        QStringList batch{"INSERT INTO T (ID, NAME) VALUES (3, 'three')", "INSERT INTO T (ID, NAME) VALUES (1, 'dup')",
                          "INSERT INTO T (ID, NAME) VALUES (4, 'four')"};
        // The second insert repeats key 1, so the whole batch fails and the first insert is undone
        // too: still two rows, one box, no open transaction.
        QVERIFY(!gfExecuteBatch(batch, gCon, "frm_batch"));
        QCOMPARE(m_sink->shown().size(), 1);
        QCOMPARE(countRows("T"), 2);
        QVERIFY(log().contains("ERR LOCATION : frm_batch / "));
        QVERIFY(!gCon->inTransaction());

        batch.removeAt(1);
        // Without the duplicate the same batch commits both inserts: four rows.
        QVERIFY(gfExecuteBatch(batch, gCon, "frm_batch"));
        QCOMPARE(countRows("T"), 4);
        QVERIFY(gfExecute("DELETE T WHERE ID = 4", gCon, "frm"));
        QCOMPARE(countRows("T"), 3);
        QVERIFY(!isHourglass());
    }

    void rowCountMismatchRollsBackSilently()
    {
        const QStringList batch{"UPDATE T SET NAME = 'x' WHERE ID = 1", "UPDATE T SET NAME = 'y' WHERE ID = 99"};
        // Each statement must touch 1 row; the second touches none, so the first update is undone
        // with no box shown.
        QVERIFY(!gfExecuteBatchChk(batch, gCon, "frm_S_jakupjisi_list_Velmorak", 1));
        QVERIFY(m_sink->shown().isEmpty());
        QCOMPARE(gfGetValue("SELECT NAME FROM T WHERE ID = 1", gCon, "t").toString(), QString("one"));
        // The log holds only the location line and blank lines, with no stamp or error number.
        QCOMPARE(log(), QByteArray("ERR LOCATION : frm_S_jakupjisi_list_Velmorak / \r\n\r\n\r\n"));

        QVERIFY(gfExecuteBatchChk({"UPDATE T SET NAME = 'x' WHERE ID = 1"}, gCon, "frm", 1));
        QCOMPARE(gfGetValue("SELECT NAME FROM T WHERE ID = 1", gCon, "t").toString(), QString("x"));
    }

    void closedConnectionIsReopenedByWriters()
    {
        // markBroken closes the link; gfExecute reopens it through the factory, hence two opens in
        // all and no message.
        gCon->markBroken();
        QCOMPARE(gCon->State(), int(Connection::adStateClosed));
        QVERIFY(gfExecute("UPDATE T SET NAME = 'z' WHERE ID = 1", gCon, "frm"));
        QCOMPARE(m_opened, 2);
        QVERIFY(m_sink->shown().isEmpty());
        QCOMPARE(gfGetValue("SELECT NAME FROM T WHERE ID = 1", gCon, "t").toString(), QString("z"));
    }

    void failedReconnectKeepsTheOriginalError()
    {
        // gfOpenRS does not reopen: the handler finds the link closed, offers
        // a reconnect that fails, and still logs the error it was given.
        gCon->markBroken();
        m_refuseOpen = true;
        // Answers the reconnect question with Retry; the reopen then fails on the missing folder.
        m_sink->queueAnswer(MsgAnswer::Retry);
        QVERIFY(!gfOpenRS("SELECT 1"));
        const QStringList texts = m_sink->texts();
        // Four boxes in order: the lost-link question, the open failure with its cause, the
        // give-up notice, and the original error naming the closed link.
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0), QString("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"));
        QVERIFY(texts.at(1).startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - "));
        QCOMPARE(texts.at(2), QString("접속실패!!! 전산실에 문의하여 주십시요..."));
        QVERIFY(texts.at(3).contains("closed"));
        QVERIFY(log().startsWith("[2026년12월12일 09시30분05초]\r\nERR NO(3709) : The connection cannot be used"));
        // After the failed reconnect the global connection is gone.
        QVERIFY(!gCon);

        // the next writer reconnects once the database is back
        m_refuseOpen = false;
        m_sink->clear();
        // gfExecute connects again from the null gCon once opening works.
        QVERIFY(gfExecute("UPDATE T SET NAME = 'back' WHERE ID = 1", gCon, "frm"));
        QVERIFY(m_sink->shown().isEmpty());
    }

    void connectFailureMessage()
    {
        m_refuseOpen = true;
        // A refused first connect leaves gCon null and shows exactly one OK box with an
        // exclamation icon.
        QVERIFY(!gfDBConnect());
        QVERIFY(!gCon);
        QCOMPARE(m_sink->shown().size(), 1);
        const MessageRequest &box = m_sink->shown().first();
        QVERIFY(box.text.startsWith(QString("데이타베이스를 OPEN 할수 없습니다.") + QChar(10) + "CAUSE - "));
        // Longer than the prefix, so a cause follows "CAUSE - ".
        QVERIFY(box.text.size() > QString("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ").size());
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QVERIFY(!isHourglass());
    }
};

QTEST_GUILESS_MAIN(TestDbHelpers)
#include "tst_dbhelpers.moc"
