// The central error handler: the record bytes of its four variants, the
// monthly file, the message box, the shared record set and the reconnect
// offer; and the small common functions gfSqlStr and gsMsgInfo.

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/sqliteengine.h"

#include "common/apptitle.h"
#include "common/busycursor.h"
#include "common/clock.h"
#include "db/sqltext.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QtTest>

using namespace vel;
using namespace vel::db;

// Each test gets a fresh folder, message sink and SQLite-backed connection, with the clock pinned
// so record times can be compared byte for byte.
class TestErrorLog : public QObject {
    Q_OBJECT

private:
    test::TestFolder *m_folder = nullptr;
    test::RecordingMessageSink *m_sink = nullptr;
    // 21:05:09 checks the 24-hour clock; one-digit fields check the padding.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9))};

    // Reads the month's file, named YYYYMM.err. The default month matches the pinned date.
    QByteArray log(const QString &month = QStringLiteral("202603")) const { return m_folder->read(month + ".err"); }

private Q_SLOTS:
    void init()
    {
        setClock(&m_clock);
        // The clock object outlives each test, and recordsAppendAndMonthsSplit moves it forward.
        // It is reset here so every test starts at the same second.
        m_clock.set(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9)));
        m_folder = new test::TestFolder;
        m_sink = new test::RecordingMessageSink;
        const QString file = m_folder->file("log.db");
        // Every connection opens this SQLite file, whatever the settings say.
        setEngineFactory([file](const Connection &) { return std::make_unique<SqliteEngine>(file); });
        connectSettings() =
            ConnectSettings{QStringLiteral("MES_VELMORAK"), QStringLiteral("sa"), QString(), QStringLiteral("x")};
        // The shared connection must be open, because the record-set and reconnect tests use gCon.
        QVERIFY(gfDBConnect());
        // Anything shown while connecting is dropped, so each test counts only its own boxes.
        m_sink->clear();
    }

    void cleanup()
    {
        // The shared globals are emptied so the next test's init connects from scratch.
        gRs.reset();
        gCon.reset();
        setEngineFactory(nullptr);
        delete m_sink;
        delete m_folder;
        setClock(nullptr);
    }

    void recordVariants_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QByteArray>("record");
        // Date and time fields are zero-padded to two digits, on a 24-hour clock, followed by
        // CRLF.
        const QByteArray time = "[2026년03월07일 21시05분09초]\r\n";
        // The number line ends in five spaces and CRLF. The location line is "location / message",
        // followed by three CRLFs in all.
        QTest::newRow("number and location")
            << int(kErrCommand) << "Invalid object name 'X'."
            << "Invalid object name 'X'."
            << "frm_S_jakupjisi_list_Velmorak"
            << QByteArray(time
                          + "ERR NO(-2147217900) : Invalid object name 'X'.     \r\n"
                            "ERR LOCATION : frm_S_jakupjisi_list_Velmorak / Invalid object name 'X'.\r\n\r\n"
                            "\r\n");
        // With no location there is no location line and no trailing blank lines.
        QTest::newRow("number only") << 3705 << "Operation is not allowed when the object is open."
                                     << "Operation is not allowed when the object is open."
                                     << ""
                                     << QByteArray(time
                                                   + "ERR NO(3705) : Operation is not allowed when the object is "
                                                     "open.     \r\n");
        // A location of only spaces is treated as empty, so no location line is written.
        QTest::newRow("blank location counts as none") << 5 << "d"
                                                       << ""
                                                       << "   " << QByteArray(time + "ERR NO(5) : d     \r\n");
        // Number 0 drops both the time line and the number line. The location line is still
        // written.
        QTest::newRow("zero and location")
            << 0 << ""
            << ""
            << "frm_S_dayReport_Velmorak" << QByteArray("ERR LOCATION : frm_S_dayReport_Velmorak / \r\n\r\n\r\n");
        // With nothing to write, only a single CRLF is appended.
        QTest::newRow("zero and nothing") << 0 << ""
                                          << ""
                                          << "" << QByteArray("\r\n");
        // The expected bytes are the UTF-8 of the Korean texts. kErrProvider prints as
        // -2147467259.
        QTest::newRow("Korean texts") << int(kErrProvider) << "접속 오류"
                                      << "저장실패"
                                      << "작업지시"
                                      << QByteArray(time
                                                    + "ERR NO(-2147467259) : 접속 오류     \r\n"
                                                      "ERR LOCATION : 작업지시 / 저장실패\r\n\r\n\r\n");
    }
    void recordVariants()
    {
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, location);
        QFETCH(QByteArray, record);
        // A message box is expected only when the message is non-empty.
        gsErrorLog(DbError{number, description}, message, location);
        QCOMPARE(log(), record);
        // A box only for a message, no icon, the application's title.
        if (message.isEmpty()) {
            QVERIFY(m_sink->shown().isEmpty());
        } else {
            QCOMPARE(m_sink->shown().size(), 1);
            QCOMPARE(m_sink->shown().first().text, message);
            QCOMPARE(m_sink->shown().first().icon, MsgIcon::None);
            QCOMPARE(m_sink->shown().first().buttons, MsgButtons::Ok);
            QCOMPARE(m_sink->shown().first().caption, appTitle());
        }
    }

    // Records append to the same file with no separator beyond their own line ends. The 60-second
    // step shows the time is read again for each record.
    void recordsAppendAndMonthsSplit()
    {
        gsErrorLog(DbError{1, "a"}, QString(), QStringLiteral("frm"));
        m_clock.advanceSecs(60);
        gsErrorLog(DbError{2, "b"}, QString(), QString());
        QCOMPARE(log(),
                 QByteArray("[2026년03월07일 21시05분09초]\r\nERR NO(1) : a     \r\nERR LOCATION : frm / \r\n\r\n\r\n"
                            "[2026년03월07일 21시06분09초]\r\nERR NO(2) : b     \r\n"));

        // The first error of a new month starts that month's file.
        m_clock.set(QDateTime(QDate(2026, 4, 1), QTime(0, 0, 1)));
        gsErrorLog(DbError{3, "c"}, QString(), QString());
        QCOMPARE(log("202604"), QByteArray("[2026년04월01일 00시00분01초]\r\nERR NO(3) : c     \r\n"));
        // The March file keeps its last record after the month changes.
        QVERIFY(log().endsWith("ERR NO(2) : b     \r\n"));
        // The path comes from the time given, so April's date yields 202604.err.
        QCOMPARE(errorLogPath(m_clock.now()), m_folder->file("202604.err"));
    }

    // A problem without an error number (the updater's steps, a spreadsheet
    // export, a refused setting) is logged with its time and its reason like
    // a database error's record, and shows nothing.
    void problemRecords_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("record");
        const QByteArray time = "[2026년03월07일 21시05분09초]\r\n";
        QTest::newRow("location and reason")
            << "velmorak-update"
            << "the published version 'x' is not a version number"
            << QByteArray(time
                          + "ERR LOCATION : velmorak-update / the published version 'x' is not a version "
                            "number\r\n\r\n\r\n");
        QTest::newRow("no location") << ""
                                     << "엑셀 파일을 만들 수 없습니다. 폴더를 만들 수 없습니다."
                                     << QByteArray(time
                                                   + "ERR LOCATION :  / 엑셀 파일을 만들 수 없습니다. 폴더를 만들 수 "
                                                     "없습니다.\r\n\r\n\r\n");
    }
    // A problem writes the time and location lines but no number line. An empty location leaves
    // two spaces before the slash.
    void problemRecords()
    {
        QFETCH(QString, location);
        QFETCH(QString, message);
        QFETCH(QByteArray, record);
        logProblem(location, message);
        QCOMPARE(log(), record);
        QVERIFY(m_sink->shown().isEmpty());
    }

    // The handler must close the open shared record set and turn off the hourglass cursor.
    void sharedRecordsetIsClosedAndPointerReset()
    {
        QVERIFY(gfOpenRS(QStringLiteral("SELECT 1 AS A"), false));
        QCOMPARE(gRs->State(), int(Recordset::adStateOpen));
        setHourglass(true);
        gsErrorLog(DbError{7, "x"}, QStringLiteral("x"), QStringLiteral("frm"));
        QCOMPARE(gRs->State(), int(Recordset::adStateClosed));
        QVERIFY(!isHourglass());
    }

    // With the connection broken, the handler first asks a Retry/Cancel question. Only then does
    // it show the message.
    void closedConnectionIsOfferedAReconnect()
    {
        gCon->markBroken();
        // Cancel is queued before the call, because the sink answers the question box from this
        // queue.
        m_sink->queueAnswer(MsgAnswer::Cancel);
        gsErrorLog(DbError{kErrProvider, "link"}, QStringLiteral("link"), QStringLiteral("frm"));
        QCOMPARE(m_sink->shown().size(), 2);
        QCOMPARE(m_sink->shown().at(0).buttons, MsgButtons::RetryCancel);
        QCOMPARE(m_sink->shown().at(0).icon, MsgIcon::Question);
        QCOMPARE(m_sink->shown().at(1).text, QStringLiteral("link"));
        // Declined: the message and the record still follow.
        QVERIFY(log().contains("ERR NO(-2147467259) : link     \r\nERR LOCATION : frm / link\r\n\r\n\r\n"));
    }

    // A folder at the file's path makes the append fail. Only the message box appears, with no
    // second box about the failed log.
    void unwritableLogLosesTheRecordSilently()
    {
        QVERIFY(QDir(m_folder->path()).mkdir("202603.err")); // a folder where the file would be
        gsErrorLog(DbError{1, "a"}, QStringLiteral("a"), QStringLiteral("frm"));
        QCOMPARE(m_sink->shown().size(), 1);
        QCOMPARE(m_sink->texts(), QStringList{"a"});
    }

    void sqlStr_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("quote doubled") << QVariant(QStringLiteral("O'Neil")) << "O''Neil";
        // Each of the four quotes is doubled: 'a''b' becomes ''a''''b''.
        QTest::newRow("several quotes") << QVariant(QStringLiteral("'a''b'")) << "''a''''b''";
        // Null, typed Null and an invalid variant all give an empty text.
        QTest::newRow("Null") << sqlNull() << "";
        QTest::newRow("typed Null") << sqlNull(QMetaType::fromType<qlonglong>()) << "";
        QTest::newRow("Empty") << QVariant() << "";
        QTest::newRow("number") << QVariant(5) << "5";
        QTest::newRow("negative") << QVariant(qlonglong(-12)) << "-12";
        QTest::newRow("decimal") << QVariant(2.5) << "2.5";
        QTest::newRow("Korean") << QVariant(QStringLiteral("작업'지시")) << QStringLiteral("작업''지시");
        // With every quote doubled, the whole input stays one literal once the caller wraps it in
        // quotes.
        QTest::newRow("injection stays a text")
            << QVariant(QStringLiteral("x'; DELETE FROM T; --")) << "x''; DELETE FROM T; --";
        // The server's parser ends a literal at a NUL.
        QTest::newRow("NUL dropped") << QVariant(QStringLiteral("JO") + QChar(0) + QStringLiteral("'1")) << "JO''1";
    }
    void sqlStr()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(gfSqlStr(value), text);
    }

    // The information box uses a fixed caption, not the application title used by the error
    // handler.
    void msgInfo()
    {
        gsMsgInfo(QStringLiteral("저장되었습니다."));
        QCOMPARE(m_sink->shown().size(), 1);
        const MessageRequest r = m_sink->shown().first();
        QCOMPARE(r.text, QStringLiteral("저장되었습니다."));
        QCOMPARE(r.icon, MsgIcon::Information);
        QCOMPARE(r.buttons, MsgButtons::Ok);
        QCOMPARE(r.caption, QStringLiteral("알림"));
    }
};

// Unlike the durability test, this one builds a full application object.
QTEST_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
