// conf.ini: the profile-file rules (case, blanks, quotes, the 255-character
// buffer, lines kept on write, created files and sections), the written and
// read defaults, the [TERMINAL] settings (refused values logged, never
// written by a start) and the engine they select.

#include "startup/config.h"
#include "startup/enginesetup.h"
#include "startup/inifile.h"
#include "startup/startup.h"

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "db/odbcengine.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QtTest>

using namespace vel;
using namespace vel::startup;

class TestConfig : public QObject {
    Q_OBJECT

private:
    // Owned by the test: created in init() and deleted in cleanup(), so it is only valid inside a
    // test function.
    test::TestFolder *m_folder = nullptr;

    // Path of a file in the test folder. With no argument it is the conf.ini that gsWriteConfig
    // and gsReadConfig work on here, as missingConfIsCreatedAndRead shows by comparing it with
    // builtInFile().
    QString file(const QString &name = QStringLiteral("conf.ini")) const { return m_folder->file(name); }
    // Writes the bytes exactly as given, replacing any earlier content, with no encoding or
    // line-end change. This lets rows hand in byte-order marks, LF ends, UTF-16 or stray bytes.
    void put(const QByteArray &bytes, const QString &name = QStringLiteral("conf.ini")) const
    {
        QFile f(file(name));
        // On failure QVERIFY only returns from this helper; the calling test goes on and then
        // fails on its later checks.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The QFile closes when it leaves scope, so the bytes are on disk before the code under
        // test opens the file.
        f.write(bytes);
    }
    // Raw bytes, so comparisons catch every line end, blank and mark.
    QByteArray get(const QString &name = QStringLiteral("conf.ini")) const { return m_folder->read(name); }

    // The exact bytes a start writes into a missing conf.ini: [DB_SETTING] then [FTP_SETTING],
    // with CR LF ends and no [TERMINAL] or [WORK_INFO]. Three tests compare whole files against
    // it, so any change to the built-in keys shows up in all three.
    static const QByteArray &builtInFile()
    {
        static const QByteArray bytes = "[DB_SETTING]\r\n"
                                        "DBNAME=MES_VELMORAK\r\n"
                                        "DBUSER=sa\r\n"
                                        "DBPWD=!529$wardel\r\n"
                                        "IMIP=velmorak-db,1433\r\n"
                                        "[FTP_SETTING]\r\n"
                                        "FTPServer=velmorak-ftp,13579\r\n"
                                        "FTPPort=21\r\n"
                                        "FTPUser=velmorak\r\n"
                                        "FTPPass=pinu\r\n";
        // A function-local static, built on the first call and kept for the whole run, so the
        // returned reference stays valid.
        return bytes;
    }

private Q_SLOTS:
    // QtTest runs this before every test function and before each data row, so each row gets a
    // fresh folder and the globals go back to default-constructed values. Without it, values read
    // in one row would carry over into the next.
    void init()
    {
        m_folder = new test::TestFolder;
        config() = ConfigValues{};
        terminalSettings() = TerminalSettings{};
        db::connectSettings() = db::ConnectSettings{};
        db::setConfiguredAddress(QString());
    }

    // Runs after each row. gCon is reset and the engine factory cleared before the folder is
    // deleted, so the next test starts with no connection and no factory installed.
    void cleanup()
    {
        gCon.reset();
        db::setEngineFactory(nullptr);
        db::setConfiguredAddress(QString());
        delete m_folder;
    }

    // ---- reading --------------------------------------------------------

    void readRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The default every readRules row passes; a row that expects def is one where the lookup
        // finds no value.
        const QString def = QStringLiteral("DEF");
        QTest::newRow("plain") << QByteArray("[S]\r\nK=v\r\n") << "S"
                               << "K"
                               << "v";
        QTest::newRow("section case") << QByteArray("[db_setting]\r\nK=v\r\n") << "DB_SETTING"
                                      << "K"
                                      << "v";
        QTest::newRow("key case") << QByteArray("[S]\r\ndbname=v\r\n") << "S"
                                  << "DBNAME"
                                  << "v";
        QTest::newRow("blanks around key, = and value") << QByteArray("[S]\r\n   K \t =   v w  \t\r\n") << "S"
                                                        << "K"
                                                        << "v w";
        QTest::newRow("blanks around the header") << QByteArray("  [S]  \r\nK=v\r\n") << "S"
                                                  << "K"
                                                  << "v";
        QTest::newRow("blanks in the request") << QByteArray("[S]\r\nK=v\r\n") << " S "
                                               << " K "
                                               << "v";
        QTest::newRow("commas stay one text") << QByteArray("[S]\r\nIMIP=10.0.0.5,1433\r\n") << "S"
                                              << "IMIP"
                                              << "10.0.0.5,1433";
        QTest::newRow("double quotes removed") << QByteArray("[S]\r\nK=\"a b\"\r\n") << "S"
                                               << "K"
                                               << "a b";
        QTest::newRow("single quotes removed") << QByteArray("[S]\r\nK='x'\r\n") << "S"
                                               << "K"
                                               << "x";
        // Quotes are removed only as a pair around the whole value; a lone opening quote stays as
        // text.
        QTest::newRow("one quote stays") << QByteArray("[S]\r\nK=\"x\r\n") << "S"
                                         << "K"
                                         << "\"x";
        QTest::newRow("empty value") << QByteArray("[S]\r\nK=\r\n") << "S"
                                     << "K"
                                     << "";
        // A line without = is no key, so the lookup falls back to the default.
        QTest::newRow("key without = gives default") << QByteArray("[S]\r\nK\r\n") << "S"
                                                     << "K" << def;
        QTest::newRow("missing key") << QByteArray("[S]\r\nX=1\r\n") << "S"
                                     << "K" << def;
        QTest::newRow("missing section") << QByteArray("[T]\r\nK=1\r\n") << "S"
                                         << "K" << def;
        QTest::newRow("key of another section") << QByteArray("[S]\r\nX=1\r\n[T]\r\nK=2\r\n") << "S"
                                                << "K" << def;
        QTest::newRow("key before any section") << QByteArray("K=0\r\n[S]\r\nX=1\r\n") << "S"
                                                << "K" << def;
        // Only the first section whose name matches, ignoring case, is searched. [s] later in the
        // file also matches S, but the first [S] has no K, so the default comes back.
        QTest::newRow("first section wins") << QByteArray("[S]\r\nX=1\r\n[T]\r\n[s]\r\nK=2\r\n") << "S"
                                            << "K" << def;
        // Keys also match ignoring case, and the first match wins: K=1 is read and k=2 is never
        // reached.
        QTest::newRow("first key wins") << QByteArray("[S]\r\nK=1\r\nk=2\r\n") << "S"
                                        << "K"
                                        << "1";
        QTest::newRow("LF line ends") << QByteArray("[S]\nA=1\nK=v\n") << "S"
                                      << "K"
                                      << "v";
        QTest::newRow("no final line end") << QByteArray("[S]\r\nK=v") << "S"
                                           << "K"
                                           << "v";
        // A UTF-8 byte-order mark before the first header is skipped, so [S] is still found.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[S]\r\nK=v\r\n") << "S"
                                         << "K"
                                         << "v";
        QTest::newRow("Korean value") << QByteArray("[S]\r\nK=작업지시\r\n") << "S"
                                      << "K" << QStringLiteral("작업지시");
        QTest::newRow("comment line is no key") << QByteArray("[S]\r\n;K=1\r\nK=2\r\n") << "S"
                                                << "K"
                                                << "2";
        QTest::newRow("= in the value") << QByteArray("[S]\r\nK=a=b\r\n") << "S"
                                        << "K"
                                        << "a=b";
    }
    void readRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(content);
        QCOMPARE(ini::readSetting(section, key, QStringLiteral("DEF"), file()), expected);
    }

    void missingFileGivesDefault()
    {
        QCOMPARE(ini::readSetting("S", "K", "DEF", file("absent.ini")), QStringLiteral("DEF"));
        // The default loses trailing blanks; the buffer rule trims the rest.
        QCOMPARE(ini::getPrivateProfileString("S", "K", "  d  ", 255, file("absent.ini")), QStringLiteral("  d"));
        // Worked through: the default "  d  " comes back from the raw call as "  d", and
        // readSetting then trims it to "d".
        QCOMPARE(ini::readSetting("S", "K", "  d  ", file("absent.ini")), QStringLiteral("d"));
    }

    // A 255-character buffer, as passed to getPrivateProfileString below, holds at most 254
    // characters of the value, and readSetting then trims blanks.
    void bufferRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString a300(300, QLatin1Char('a'));
        QTest::newRow("254 fits") << QString(254, 'x') << QString(254, 'x');
        QTest::newRow("255 cut") << QString(255, 'x') << QString(254, 'x');
        QTest::newRow("300 cut") << a300 << a300.left(254);
        // The cut counts characters, not bytes: 300 copies of one Korean character, several bytes
        // each in the UTF-8 that put() writes, still give 254 characters.
        QTest::newRow("Korean cut by characters") << QString(300, QChar(0xD55C)) << QString(254, QChar(0xD55C));
        // Worked example: 250 x, four blanks and yyy make 257 characters. The cut keeps the first
        // 254, which are the x run and the four blanks, and the trim leaves the 250 x.
        QTest::newRow("blanks at the cut are trimmed") << (QString(250, 'x') + "    yyy") << QString(250, 'x');
        // The NUL is written into the file and dropped on reading, so "a", NUL, "b" reads back as
        // "ab".
        QTest::newRow("NUL removed") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    }
    void bufferRule()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        put("[S]\r\nK=" + value.toUtf8() + "\r\n");
        QCOMPARE(ini::readSetting("S", "K", QString(), file()), expected);
        // For every row, the raw call with size 255 returns at most 254 characters.
        QVERIFY(ini::getPrivateProfileString("S", "K", QString(), 255, file()).size() <= 254);
    }

    // ---- writing --------------------------------------------------------

    void writeRules_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("section added at the end") << QByteArray("[A]\r\nX=1\r\n") << "S"
                                                  << "K"
                                                  << "v" << QByteArray("[A]\r\nX=1\r\n[S]\r\nK=v\r\n");
        QTest::newRow("missing final line end is closed first") << QByteArray("[A]\r\nX=1") << "S"
                                                                << "K"
                                                                << "v" << QByteArray("[A]\r\nX=1\r\n[S]\r\nK=v\r\n");
        // Only the matched line is rewritten. The file's own spelling of the key (dbname) is kept
        // and its blanks are dropped, while the comment, the blank line and the other sections
        // stay byte for byte.
        QTest::newRow("key replaced in place, spelling kept, other lines as they were")
            << QByteArray("; site notes\r\n[DB_SETTING]\r\nFOO = 1\r\n  dbname =  old \r\nBAR=2\r\n\r\n[X]\r\nY=3\r\n")
            << "DB_SETTING"
            << "DBNAME"
            << "MES_VELMORAK"
            << QByteArray(
                   "; site notes\r\n[DB_SETTING]\r\nFOO = 1\r\ndbname=MES_VELMORAK\r\nBAR=2\r\n\r\n[X]\r\nY=3\r\n");
        // Section names match ignoring case, so "a" finds [A]. The new key goes after X=1, the
        // section's last non-blank line, and not after the blank line that separates [A] from [B].
        QTest::newRow("key added after the section's last line, before blank lines")
            << QByteArray("[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n") << "a"
            << "Z"
            << "9" << QByteArray("[A]\r\nX=1\r\nZ=9\r\n\r\n[B]\r\nY=2\r\n");
        QTest::newRow("key added to an empty section") << QByteArray("[A]\r\n[B]\r\nY=2\r\n") << "A"
                                                       << "K"
                                                       << "v" << QByteArray("[A]\r\nK=v\r\n[B]\r\nY=2\r\n");
        // The file's LF lines keep LF while the inserted line gets CR LF, so the result mixes line
        // ends.
        QTest::newRow("LF lines keep their ends, new lines get CR LF")
            << QByteArray("[A]\nX=1\n[B]\nY=2\n") << "A"
            << "Z"
            << "9" << QByteArray("[A]\nX=1\nZ=9\r\n[B]\nY=2\n");
        QTest::newRow("replaced LF line keeps its end") << QByteArray("[A]\nX=1\n") << "A"
                                                        << "X"
                                                        << "2" << QByteArray("[A]\nX=2\n");
        // An empty before skips put(), so no file exists and the write creates it with the section
        // and the key.
        QTest::newRow("value with a comma") << QByteArray() << "DB_SETTING"
                                            << "IMIP"
                                            << "host,1433" << QByteArray("[DB_SETTING]\r\nIMIP=host,1433\r\n");
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[A]\r\nX=1\r\n") << "A"
                                              << "X"
                                              << "2" << QByteArray("\xEF\xBB\xBF[A]\r\nX=2\r\n");
        QTest::newRow("key without value gets one") << QByteArray("[A]\r\nX\r\n") << "A"
                                                    << "X"
                                                    << "5" << QByteArray("[A]\r\nX=5\r\n");
        // The other line holds bytes that are not valid UTF-8; they are copied unchanged while
        // only X is rewritten.
        QTest::newRow("bytes of other lines untouched") << QByteArray("[A]\r\nN=\xB0\xA1\r\nX=1\r\n") << "A"
                                                        << "X"
                                                        << "2" << QByteArray("[A]\r\nN=\xB0\xA1\r\nX=2\r\n");
    }
    void writeRules()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            put(before);
        QVERIFY(ini::writePrivateProfileString(section, key, value, file()));
        QCOMPARE(get(), after);
        // Reading back through readSetting checks that the written line parses to the same value.
        QCOMPARE(ini::readSetting(section, key, "DEF", file()), value);
    }

    void writeCreatesTheFile()
    {
        QVERIFY(!QFileInfo::exists(file()));
        QVERIFY(ini::writePrivateProfileString("S", "K", "값", file()));
        QCOMPARE(get(), QByteArray("[S]\r\nK=값\r\n"));
        // The write fails when the folder does not exist; it does not create directories.
        QVERIFY(!ini::writePrivateProfileString("S", "K", "v", file("no/such/dir/conf.ini")));
    }

    void unchangedValueLeavesTheFileAlone()
    {
        const QByteArray before("[S]\r\n  K  =  v  \r\n");
        put(before);
        // The stored value reads as "v" once trimmed, which equals the new value. The write
        // therefore reports success and leaves the blanks around K and v as they were.
        QVERIFY(ini::writePrivateProfileString("S", "K", "v", file()));
        QCOMPARE(get(), before);
    }

    void readOnlyFileIsNotReplaced()
    {
        const QByteArray before("[S]\r\nK=old\r\n");
        put(before);
        // Clears every write bit and leaves only owner read.
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadUser);
        // Judged by the mode: the same for root, whose rights ignore it.
        ini::WriteResult result;
        QVERIFY(!ini::writePrivateProfileString("S", "K", "new", file(), &result));
        QCOMPARE(result.failure, ini::WriteFailure::ReadOnly);
        QCOMPARE(get(), before);
        QVERIFY(!(QFile::permissions(file()) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
        // Nor does the start-up's write of the built-in keys touch it.
        gsWriteConfig();
        QCOMPARE(get(), before);
        // The start leaves the read-only file unchanged and records no failure for it.
        QCOMPARE(configWriteResult().failure, ini::WriteFailure::None);
        // Gives the owner write access back before cleanup() deletes the folder.
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A file in UTF-16 is not rewritten: UTF-8 lines appended to it would
    // leave a file that neither encoding reads.
    void wideFileIsNotWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("[S]\r\nK=old\r\n");
        // Encodes the same text in the requested encoding, with or without a byte-order mark.
        auto encode = [&](QStringEncoder::Encoding e, bool bom) -> QByteArray {
            QStringEncoder enc(e, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
            return enc.encode(text);
        };
        QTest::newRow("UTF-16LE with a mark") << encode(QStringEncoder::Utf16LE, true);
        QTest::newRow("UTF-16BE with a mark") << encode(QStringEncoder::Utf16BE, true);
        // This row has no mark, so the UTF-16 has to be recognised from the bytes themselves.
        QTest::newRow("UTF-16LE without a mark") << encode(QStringEncoder::Utf16LE, false);
    }

    void wideFileIsNotWritten()
    {
        QFETCH(QByteArray, bytes);
        put(bytes);
        ini::WriteResult result;
        QVERIFY(!ini::writePrivateProfileString("S", "K", "new", file(), &result));
        QCOMPARE(result.failure, ini::WriteFailure::Unreadable);
        // A write to a different section is refused as well, and the file keeps its exact bytes.
        QVERIFY(!ini::writePrivateProfileString("T", "X", "1", file()));
        QCOMPARE(get(), bytes);
    }

    // ---- gsWriteConfig / gsReadConfig ----------------------------------------

    void missingConfIsCreatedAndRead()
    {
        // With no conf.ini in the folder, the write creates it with exactly the built-in bytes.
        gsWriteConfig();
        QCOMPARE(get(), builtInFile());
        // Fills config() from the file and copies DBNAME, DBUSER, DBPWD and IMIP into
        // db::connectSettings(); the checks below compare them one by one.
        gsReadConfig();
        const ConfigValues &c = config();
        QCOMPARE(c.DBNAME, QStringLiteral("MES_VELMORAK"));
        QCOMPARE(c.DBUSER, QStringLiteral("sa"));
        QCOMPARE(c.DBPWD, QStringLiteral("!529$wardel"));
        // The length check makes sure quote or blank handling dropped or added no character of
        // this value.
        QCOMPARE(c.DBPWD.size(), 11);
        QCOMPARE(c.IMIP, QStringLiteral("velmorak-db,1433"));
        // COMGB and WorkCd are not in the built-in file, so they read as empty.
        QCOMPARE(c.COMGB, QString());
        QCOMPARE(c.WorkCd, QString());
        QCOMPARE(c.FTPServer, QStringLiteral("velmorak-ftp,13579"));
        QCOMPARE(c.FTPPort, 21);
        QCOMPARE(c.FTPUser, QStringLiteral("velmorak"));
        QCOMPARE(c.FTPPass, QStringLiteral("pinu"));
        const db::ConnectSettings &s = db::connectSettings();
        QCOMPARE(s.DBNAME, c.DBNAME);
        QCOMPARE(s.DBUSER, c.DBUSER);
        QCOMPARE(s.DBPWD, c.DBPWD);
        QCOMPARE(s.IMIP, c.IMIP);
        // The connection string is assembled from the copied settings, and the spacing around
        // "database =" is part of the expected text.
        QCOMPARE(db::buildConnectionString(s),
                 QStringLiteral("DRIVER={SQL Server};Server=velmorak-db,1433;UID=sa;PWD=!529$wardel; database "
                                "=MES_VELMORAK;"));
    }

    void readDefaults()
    {
        put("[OTHER]\r\nX=1\r\n");
        gsReadConfig();
        const ConfigValues &c = config();
        // Without [DB_SETTING], DBNAME and DBUSER fall back to the text "None", DBPWD and IMIP
        // come back empty, and FTPPort is 0.
        QCOMPARE(c.DBNAME, QStringLiteral("None"));
        QCOMPARE(c.DBUSER, QStringLiteral("None"));
        QCOMPARE(c.DBPWD, QString());
        QCOMPARE(c.IMIP, QString());
        QCOMPARE(c.COMGB, QString());
        QCOMPARE(c.WorkCd, QString());
        QCOMPARE(c.FTPServer, QString());
        QCOMPARE(c.FTPPort, 0);
        QCOMPARE(c.FTPUser, QString());
        QCOMPARE(c.FTPPass, QString());
        QCOMPARE(db::connectSettings().DBNAME, QStringLiteral("None"));
    }

    void handEditsAreOverwrittenOthersKept()
    {
        // A hand-edited DBNAME, padded COMGB and WorkCd values, and a [TERMINAL] section.
        put("[DB_SETTING]\r\nDBNAME=HAND_EDIT\r\nCOMGB=   A1   \r\n[WORK_INFO]\r\nWorkCd=  W-07 \r\n"
            "[TERMINAL]\r\nDBENGINE=ODBC\r\n");
        gsWriteConfig();
        gsReadConfig();
        // The write put the built-in DBNAME back over the hand edit. COMGB and WorkCd, which it
        // does not write, keep their values in the file and are only trimmed on reading.
        QCOMPARE(config().DBNAME, QStringLiteral("MES_VELMORAK"));
        QCOMPARE(config().COMGB, QStringLiteral("A1"));
        QCOMPARE(config().WorkCd, QStringLiteral("W-07"));
        const QByteArray after = get();
        QVERIFY(after.contains("COMGB=   A1   \r\n"));
        QVERIFY(after.contains("[WORK_INFO]\r\nWorkCd=  W-07 \r\n"));
        QVERIFY(after.contains("[TERMINAL]\r\nDBENGINE=ODBC\r\n"));
        // A second start changes nothing more.
        gsWriteConfig();
        // The second write finds each built-in key already equal, so the bytes stay the same.
        QCOMPARE(get(), after);
    }

    void longValueIsCut()
    {
        put("[DB_SETTING]\r\nCOMGB=" + QByteArray(300, 'c') + "\r\n");
        gsReadConfig();
        // The 255-character buffer rule also applies to config keys: 300 c are read as 254.
        QCOMPARE(config().COMGB, QString(254, 'c'));
    }

    // toInt32 and the FTPPort read must agree. An integer with blanks is taken, and text, trailing
    // letters or a value beyond 32 bits give 0. Decimals round half to even, so 21.5 gives 22,
    // 22.5 gives 22 and 20.7 gives 21.
    void ftpPortConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("number") << "21" << 21;
        QTest::newRow("blanks") << "  2121 " << 2121;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "ftp" << 0;
        QTest::newRow("trailing letters") << "21x" << 0;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("beyond 32 bits") << "99999999999" << 0;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("half rounds to even, up") << "21.5" << 22;
        QTest::newRow("half rounds to even, down") << "22.5" << 22;
        QTest::newRow("decimal") << "20.7" << 21;
    }
    void ftpPortConversion()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(toInt32(text), port);
        // The same text written as FTPPort must reach config() as the same number.
        put("[FTP_SETTING]\r\nFTPPort=" + text.toUtf8() + "\r\n");
        gsReadConfig();
        QCOMPARE(config().FTPPort, port);
    }

    // ---- [TERMINAL] ---------------------------------------------------------

    void terminalDefaults()
    {
        // With only the built-in file, every [TERMINAL] key takes its default: the embedded
        // engine, the default database file name joined to the folder, an UPDATESERVER equal to
        // the host part of the written IMIP, no terminal address, and HOME set to CUSTOMER.
        gsWriteConfig();
        gsReadConfig();
        gsReadTerminalSettings();
        const TerminalSettings &t = terminalSettings();
        QCOMPARE(t.engine, EngineKind::Embedded);
        QCOMPARE(t.DBENGINE, QStringLiteral("EMBEDDED"));
        QCOMPARE(t.DBFILE, QDir(m_folder->path()).filePath("velmorak.db"));
        QCOMPARE(t.UPDATESERVER, QStringLiteral("velmorak-db"));
        QCOMPARE(t.TERMINALIP, QString());
        // With no TERMINALIP, the address handed to the db layer stays empty.
        QCOMPARE(db::configuredAddress(), QString());
        QCOMPARE(t.HOME, QStringLiteral("CUSTOMER"));
        QVERIFY(!t.logIn());
        QVERIFY(!t.jobRegister());
        QCOMPARE(t.SITE2DB, QString());
        QCOMPARE(t.SITE2NAME, QString());
        // Reading them writes nothing.
        QCOMPARE(get(), builtInFile());
    }

    // Each row: the lines of [TERMINAL], what they give, and the value refused
    // ("KEY=value", logged with the default taken), if any.
    void terminalSection_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("dbfile");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refused");
        // Engines are stored as int in the data table, and terminalSection compares them after
        // int().
        const int embedded = int(EngineKind::Embedded);
        QTest::newRow("odbc, any case") << QByteArray("DBENGINE=odbc\r\n") << int(EngineKind::Odbc) << "velmorak.db"
                                        << "velmorak-db"
                                        << ""
                                        << "";
        QTest::newRow("embedded spelled out") << QByteArray("DBENGINE= Embedded \r\n") << embedded << "velmorak.db"
                                              << "velmorak-db"
                                              << ""
                                              << "";
        QTest::newRow("unknown engine falls back") << QByteArray("DBENGINE=ORACLE\r\n") << embedded << "velmorak.db"
                                                   << "velmorak-db"
                                                   << ""
                                                   << "DBENGINE=ORACLE";
        // The key is read ignoring case; the log names it in upper case but keeps the refused
        // value as written.
        QTest::newRow("unknown engine, lower case") << QByteArray("dbengine = foo\r\n") << embedded << "velmorak.db"
                                                    << "velmorak-db"
                                                    << ""
                                                    << "DBENGINE=foo";
        QTest::newRow("relative file") << QByteArray("DBFILE=data/plant.db\r\n") << embedded << "data/plant.db"
                                       << "velmorak-db"
                                       << ""
                                       << "";
        QTest::newRow("absolute file") << QByteArray("DBFILE=/var/lib/velmorak/plant.db\r\n") << embedded
                                       << "/var/lib/velmorak/plant.db"
                                       << "velmorak-db"
                                       << ""
                                       << "";
        QTest::newRow("update server") << QByteArray("UPDATESERVER=updates.plant:8080\r\n") << embedded << "velmorak.db"
                                       << "updates.plant:8080"
                                       << ""
                                       << "";
        QTest::newRow("terminal address") << QByteArray("TERMINALIP=192.168.10.7\r\n") << embedded << "velmorak.db"
                                          << "velmorak-db"
                                          << "192.168.10.7"
                                          << "";
        QTest::newRow("terminal address in quotes")
            << QByteArray("terminalip = \"10.0.0.5\"\r\n") << embedded << "velmorak.db"
            << "velmorak-db"
            << "10.0.0.5"
            << "";
        QTest::newRow("host name is no address") << QByteArray("TERMINALIP=panel-07\r\n") << embedded << "velmorak.db"
                                                 << "velmorak-db"
                                                 << ""
                                                 << "TERMINALIP=panel-07";
        QTest::newRow("address out of range") << QByteArray("TERMINALIP=192.168.0.300\r\n") << embedded << "velmorak.db"
                                              << "velmorak-db"
                                              << ""
                                              << "TERMINALIP=192.168.0.300";
        // A dotted address with a zero-padded part is refused, like a host name.
        QTest::newRow("address with a leading zero")
            << QByteArray("TERMINALIP=192.168.010.7\r\n") << embedded << "velmorak.db"
            << "velmorak-db"
            << ""
            << "TERMINALIP=192.168.010.7";
        // An empty value takes its default without writing a log record.
        QTest::newRow("empty values take the defaults silently")
            << QByteArray("DBENGINE=\r\nDBFILE=\r\nUPDATESERVER=\r\nTERMINALIP=\r\n") << embedded << "velmorak.db"
            << "velmorak-db"
            << ""
            << "";
        QTest::newRow("every key") << QByteArray(
            "DBENGINE=ODBC\r\nDBFILE=plant.db\r\nUPDATESERVER=10.0.0.9:81\r\nTERMINALIP=10.0.0.21\r\n")
                                   << int(EngineKind::Odbc) << "plant.db"
                                   << "10.0.0.9:81"
                                   << "10.0.0.21"
                                   << "";
        QTest::newRow("one value refused, the others taken")
            << QByteArray("DBENGINE=SQLITE\r\nDBFILE=data/plant.db\r\nTERMINALIP=10.1.1.1\r\n") << embedded
            << "data/plant.db"
            << "velmorak-db"
            << "10.1.1.1"
            << "DBENGINE=SQLITE";
    }
    void terminalSection()
    {
        QFETCH(QByteArray, section);
        QFETCH(int, engine);
        QFETCH(QString, dbfile);
        QFETCH(QString, server);
        QFETCH(QString, address);
        QFETCH(QString, refused);
        // The fixed clock pins both the log file's name and the time stamp inside it, so the
        // expected text can be written out in full.
        FixedClock clock;
        ScopedClock pinned(clock);
        // The sink collects messages meant for the operator; none may appear for a refused value.
        test::RecordingMessageSink sink;
        put("[TERMINAL]\r\n" + section);
        // Runs the write as a start would. The check on the file's start below shows it leaves the
        // [TERMINAL] lines exactly as written.
        gsWriteConfig(); // a start: the terminal's settings survive it
        gsReadConfig();
        gsReadTerminalSettings();
        const TerminalSettings &t = vel::startup::terminalSettings();
        QCOMPARE(int(t.engine), engine);
        QCOMPARE(t.DBENGINE, engine == int(EngineKind::Odbc) ? QStringLiteral("ODBC") : QStringLiteral("EMBEDDED"));
        // DBFILE is resolved against the folder and cleaned, so relative and absolute paths both
        // compare as absolute paths.
        QCOMPARE(t.DBFILE, QDir::cleanPath(QDir(m_folder->path()).absoluteFilePath(dbfile)));
        QCOMPARE(t.UPDATESERVER, server);
        QCOMPARE(t.TERMINALIP, address);
        // An accepted TERMINALIP is also handed to the db layer; a refused one leaves it empty.
        QCOMPARE(db::configuredAddress(), address);
        QVERIFY(get().startsWith("[TERMINAL]\r\n" + section));

        // A refused value: one record in the month's log naming the key, the
        // value and the default taken; no message, since no operator asked.
        QVERIFY(sink.shown().isEmpty());
        // The log file is looked up in the test folder under the file name that errorLogPath gives
        // for the clock's time.
        const QString log = QString::fromUtf8(m_folder->read(QFileInfo(db::errorLogPath(clock.now())).fileName()));
        if (refused.isEmpty()) {
            // Without a refused value, no .err file may exist at all.
            QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.err")}, QDir::Files), QStringList());
            return;
        }
        const QString key = refused.section(QLatin1Char('='), 0, 0);
        const QString value = refused.section(QLatin1Char('='), 1);
        // The default named in the log: EMBEDDED for DBENGINE and an empty text for TERMINALIP.
        const QString fallback = key == QLatin1String("DBENGINE") ? QStringLiteral("EMBEDDED") : QString();
        QCOMPARE(log.count(QStringLiteral("ERR LOCATION")), 1);
        QCOMPARE(log,
                 QStringLiteral("[2026년12월12일 09시00분00초]\r\n"
                                "ERR LOCATION : conf.ini [TERMINAL] %1 / unknown value \"%2\", default \"%3\" "
                                "used\r\n\r\n\r\n")
                     .arg(key, value, fallback));
    }

    // The keys that choose the screens: each row gives the lines of
    // [TERMINAL] and HOME, LOGIN, JOBREGISTER, SITE2DB, SITE2NAME as read;
    // a value a key does not take leaves its default.
    void screenKeys_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("general home, log-in")
            << QByteArray("HOME=general\r\nLOGIN=1\r\n") << QStringList{"GENERAL", "1", "0", "", ""};
        // HOME is upper-cased on reading, so 22inch becomes 22INCH.
        QTest::newRow("22-inch home with registration")
            << QByteArray("HOME=22inch\r\nJOBREGISTER=1\r\n") << QStringList{"22INCH", "0", "1", "", ""};
        QTest::newRow("second site") << QByteArray("SITE2DB=MES_PLANT2\r\nSITE2NAME=제 2 공장\r\n")
                                     << QStringList{"CUSTOMER", "0", "0", "MES_PLANT2", "제 2 공장"};
        // Unknown values leave each key at its default: HOME at CUSTOMER, and LOGIN and
        // JOBREGISTER at "0".
        QTest::newRow("unknown values take the defaults")
            << QByteArray("HOME=OFFICE\r\nLOGIN=yes\r\nJOBREGISTER=2\r\n") << QStringList{"CUSTOMER", "0", "0", "", ""};
    }
    void screenKeys()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, read);
        put("[TERMINAL]\r\n" + section);
        gsWriteConfig();
        gsReadConfig();
        gsReadTerminalSettings();
        const TerminalSettings &t = vel::startup::terminalSettings();
        QCOMPARE((QStringList{t.HOME, t.LOGIN, t.JOBREGISTER, t.SITE2DB, t.SITE2NAME}), read);
        // logIn() and jobRegister() are true only when the read text is "1".
        QCOMPARE(t.logIn(), read.at(1) == QLatin1String("1"));
        QCOMPARE(t.jobRegister(), read.at(2) == QLatin1String("1"));
    }

    // The keys of the quality and report screens, the picture share and the
    // label printer: each row gives the lines of [TERMINAL] and QUALITYSCREENS,
    // PICTUREROOT, PICTUREHOOK, REPORTSCREENS, LABELPORT, LABELSETTINGS as read
    // (paths relative to the program folder shown as "{folder}/...").
    void qualityAndReportKeys_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("defaults") << QByteArray() << QStringList{"0", "", "", "0", "", "9600,n,8,1"};
        // LABELSETTINGS loses its blanks and its parity letter is lower-cased, so "19200, E,7,2"
        // reads as "19200,e,7,2". PICTUREHOOK keeps its inner quotes, because they do not wrap the
        // whole value.
        QTest::newRow("everything set") << QByteArray(
            "QUALITYSCREENS=1\r\nPICTUREROOT=/mnt/pictures\r\nPICTUREHOOK=/usr/local/bin/mount-pics "
            "\"a b\"\r\nREPORTSCREENS=1\r\nLABELPORT=/dev/ttyUSB0\r\nLABELSETTINGS=19200, E,7,2\r\n")
                                        << QStringList{"1", "/mnt/pictures", "/usr/local/bin/mount-pics \"a b\"",
                                                       "1", "/dev/ttyUSB0",  "19200,e,7,2"};
        // Relative PICTUREROOT and LABELPORT values are joined to the absolute program folder,
        // which these tests expect to be the test folder.
        QTest::newRow("relative paths in the program folder")
            << QByteArray("PICTUREROOT=pics\r\nLABELPORT=label-printer\r\n")
            << QStringList{"0", "{folder}/pics", "", "0", "{folder}/label-printer", "9600,n,8,1"};
        QTest::newRow("unknown values take the defaults")
            << QByteArray("QUALITYSCREENS=yes\r\nREPORTSCREENS=2\r\nLABELSETTINGS=fast\r\n")
            << QStringList{"0", "", "", "0", "", "9600,n,8,1"};
        // One field out of range, the parity x, throws out the whole value, and the default comes
        // back.
        QTest::newRow("serial settings out of range")
            << QByteArray("LABELSETTINGS=9600,x,8,1\r\n") << QStringList{"0", "", "", "0", "", "9600,n,8,1"};
    }
    void qualityAndReportKeys()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, read);
        put("[TERMINAL]\r\n" + section);
        gsWriteConfig();
        gsReadConfig();
        gsReadTerminalSettings();
        const TerminalSettings &t = vel::startup::terminalSettings();
        // Replaces the {folder} marker with the folder's absolute path before comparing.
        read.replaceInStrings(QStringLiteral("{folder}"), QDir(m_folder->path()).absolutePath());
        QCOMPARE((QStringList{t.QUALITYSCREENS, t.PICTUREROOT, t.PICTUREHOOK, t.REPORTSCREENS, t.LABELPORT,
                              t.LABELSETTINGS}),
                 read);
        QCOMPARE(t.qualityScreens(), read.at(0) == QLatin1String("1"));
        QCOMPARE(t.reportScreens(), read.at(3) == QLatin1String("1"));
    }

    // A start (writing and reading conf.ini, choosing the engine) never writes
    // [TERMINAL]: the file after two starts is the site's own lines followed by
    // the sections the start writes, whatever the site's values are.
    void startNeverWritesTheTerminalSection_data()
    {
        QTest::addColumn<QByteArray>("site");
        QTest::newRow("no section: none added") << QByteArray();
        QTest::newRow("every key, hand spacing, LF lines")
            << QByteArray("[TERMINAL]\n dbengine = odbc \nDBFILE=data/plant.db\nUPDATESERVER = updates:8080\n"
                          "TERMINALIP=10.1.2.3\n");
        QTest::newRow("refused values stay as written")
            << QByteArray("[TERMINAL]\r\nDBENGINE=FOO\r\nTERMINALIP=panel-07\r\n");
        QTest::newRow("empty values stay empty") << QByteArray("[terminal]\r\nDBENGINE=\r\nTERMINALIP=\r\n");
    }
    void startNeverWritesTheTerminalSection()
    {
        QFETCH(QByteArray, site);
        FixedClock clock;
        ScopedClock pinned(clock);
        if (!site.isEmpty())
            put(site);
        // Two starts in a row: each must decide to continue, and the second must find nothing left
        // to write.
        for (int start = 0; start < 2; ++start)
            QCOMPARE(loadConfiguration(), StartupDecision::Continue);
        // The site's bytes come first and unchanged, including refused, empty or lower-case
        // [terminal] entries, and the built-in sections follow them.
        QCOMPARE(get(), site + builtInFile());
    }

    // hostPart keeps only the host. It drops the port after the comma, a tcp: prefix, an instance
    // name after the backslash and any blanks, and an empty address gives an empty host.
    void hostPartOf_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::newRow("host and port") << "velmorak-db,1433"
                                       << "velmorak-db";
        QTest::newRow("address and port") << "10.1.2.3,1433"
                                          << "10.1.2.3";
        QTest::newRow("no port") << "dbhost"
                                 << "dbhost";
        QTest::newRow("tcp prefix and instance") << "tcp:dbhost\\SQLEXPRESS,1433"
                                                 << "dbhost";
        QTest::newRow("blanks") << "  dbhost , 1433"
                                << "dbhost";
        QTest::newRow("empty") << ""
                               << "";
    }
    void hostPartOf()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QCOMPARE(vel::startup::hostPart(address), host);
    }

    // ---- engine selection ----------------------------------------------------

    void embeddedEngineOpensTheConfiguredFile()
    {
        test::RecordingMessageSink sink;
        put("[TERMINAL]\r\nDBFILE=data/plant.db\r\n");
        // The data folder exists, so the database file is the only thing missing.
        QVERIFY(QDir(m_folder->path()).mkpath("data"));
        gsWriteConfig();
        gsReadConfig();
        // Installs the factory chosen by the [TERMINAL] settings; gfDBConnect then builds its
        // engine through it.
        installEngineFactoryFromConfig();
        // The terminal never makes its database: a missing file stays missing.
        QVERIFY(!gfDBConnect());
        QCOMPARE(sink.shown().size(), 1);
        QVERIFY(!QFileInfo::exists(m_folder->file("data/plant.db")));
        // Cleared so the next check sees only messages from the second connect.
        sink.clear();

        db::DbError err;
        // createSchema makes the file; after that the connect succeeds without any message.
        QVERIFY2(db::createSchema(m_folder->file("data/plant.db"), err), qPrintable(err.description));
        QVERIFY(gfDBConnect());
        QVERIFY(sink.shown().isEmpty());
        // gCon holds the engine the factory made. It must be the SQLite engine, opened on the
        // configured path joined to the folder.
        auto *engine = dynamic_cast<db::SqliteEngine *>(gCon->engine());
        QVERIFY(engine);
        QCOMPARE(engine->path(), QDir(m_folder->path()).filePath("data/plant.db"));
    }

    void odbcEngineTakesTheConnectionsValues()
    {
        TerminalSettings t;
        t.engine = EngineKind::Odbc;
        db::Connection con;
        con.ConnectionString = QStringLiteral("DRIVER={SQL Server};Server=h,1433;UID=u;PWD=p; database =d;");
        con.ConnectionTimeout = 100;
        con.CommandTimeout = 90;
        // createEngine copies the connection string and both timeouts from con into the ODBC
        // engine, without opening it.
        std::unique_ptr<db::Engine> e = createEngine(t, con);
        auto *odbc = dynamic_cast<db::OdbcEngine *>(e.get());
        QVERIFY(odbc);
        QCOMPARE(odbc->kind(), QStringLiteral("ODBC"));
        QCOMPARE(odbc->connectionString(), con.ConnectionString);
        QCOMPARE(odbc->connectionTimeout(), 100);
        QCOMPARE(odbc->commandTimeout(), 90);
        QVERIFY(!odbc->isOpen());

        // The same con with the embedded kind gives the SQLite engine instead.
        t.engine = EngineKind::Embedded;
        t.DBFILE = m_folder->file("x.db");
        std::unique_ptr<db::Engine> s = createEngine(t, con);
        QCOMPARE(s->kind(), QStringLiteral("SQLITE"));
    }
};

// Builds the test's main(), which runs each private slot in turn, with init() before and cleanup()
// after each data row.
QTEST_MAIN(TestConfig)
#include "tst_config.moc"
