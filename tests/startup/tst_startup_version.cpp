// The version check: reading the installed version, the published one over
// HTTP from a responder inside the test, the comparison, and the hand-over
// to the updater.

#include "tst_startup_httpserver.h"

#include "startup/versioncheck.h"

#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using vel::startup::StartupDecision;
using namespace vel::startup;

namespace {
// The whole box text when no detail line is expected; verifyServerFailureBox builds the detailed
// form by putting one line between its two lines.
const QString kServerFailure =
    QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\r\n시스템을 종료합니다.");

// A failed QVERIFY here returns from this helper only, so the calling test goes on past it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An updater stand-in that leaves a marker with its argument count and
// working folder.
void installUpdater(const vel::test::TestFolder &folder)
{
    const QString path = folder.file(QStringLiteral("velmorak-update"));
    // The script writes to a temporary file and then renames it, so the marker appears complete at
    // once and a test polling for it never reads a half-written file.
    writeFile(path,
              "#!/bin/sh\nprintf 'args=%s\\ncwd=%s\\n' \"$#\" \"$PWD\" > \"$(dirname \"$0\")/updater.tmp\"\n"
              "mv \"$(dirname \"$0\")/updater.tmp\" \"$(dirname \"$0\")/updater-ran\"\n");
    // Owner execute permission is needed for the check to be able to start the script.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// `detail`: the line naming what failed, between the box's two lines.
void verifyServerFailureBox(const vel::test::RecordingMessageSink &sink, const QString &detail = QString())
{
    // Exactly one box is expected: a second box or none fails here.
    QCOMPARE(sink.shown().size(), 1);
    const vel::MessageRequest &r = sink.shown().first();
    // With a detail, the expected text is the first line, the detail, then the closing line, each
    // joined by CR LF.
    if (detail.isEmpty())
        QCOMPARE(r.text, kServerFailure);
    else
        QCOMPARE(r.text,
                 QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\r\n") + detail
                     + QStringLiteral("\r\n시스템을 종료합니다."));
    QCOMPARE(r.caption, QStringLiteral("에러"));
    // The box must be a critical error that offers only an OK button.
    QCOMPARE(r.icon, vel::MsgIcon::Critical);
    QCOMPARE(r.buttons, vel::MsgButtons::Ok);
}
} // namespace

class TstStartupVersion : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void firstField_data();
    void firstField();
    void readLocalVersion();
    void updateNeeded_data();
    void updateNeeded();
    void updateServerBase_data();
    void updateServerBase();

    void versionCheck_data();
    void versionCheck();
    void unreachableServerEnds();
    void silentServerTimesOut();
    void endlessBodyIsCutOff_data();
    void endlessBodyIsCutOff();
    void noServerAddressEnds();
    void failedUpdateNotRepeated_data();
    void failedUpdateNotRepeated();
};

void TstStartupVersion::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "3" << 3.0;
    // The version is read as one decimal number, so "1.10" is 1.1 and not a tenth part; this is
    // why 1.2 counts as newer than 1.10 further down.
    QTest::newRow("decimal 1.10 is 1.1") << "1.10" << 1.1;
    QTest::newRow("decimal 1.2") << "1.2" << 1.2;
    QTest::newRow("leading blanks") << "   7" << 7.0;
    QTest::newRow("line end after number") << "3\r\n" << 3.0;
    // Blanks between digits are passed over, so "1 0" reads as 10.
    QTest::newRow("blanks inside are skipped") << "1 0" << 10.0;
    QTest::newRow("trailing text") << "3abc" << 3.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("signs") << "-2.5" << -2.5;
    QTest::newRow("plus") << "+7x" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "1e2" << 100.0;
    QTest::newRow("bare exponent letter") << "2E" << 2.0;
    // Text that does not open with a number yields 0.0 rather than an error, as do the empty
    // string and a lone sign.
    QTest::newRow("html error page") << "<html><body>404 Not Found</body></html>" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("only a sign") << "-" << 0.0;
    // The comma ends the number, so "1,5" is 1 and not 1.5.
    QTest::newRow("comma is not a decimal point") << "1,5" << 1.0;
}

void TstStartupVersion::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles compares fuzzily, so 1.1 read from "1.10" matches the literal 1.1.
    QCOMPARE(vel::startup::leadingNumber(text), expected);
}

void TstStartupVersion::firstField_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");
    // The field is the first line up to the first comma outside quotes, with blanks trimmed and
    // surrounding quotes removed.
    QTest::newRow("plain") << QByteArray("3") << "3";
    QTest::newRow("up to the comma") << QByteArray("3,2026-01-01") << "3";
    QTest::newRow("blanks around") << QByteArray("  2.5 \t, x") << "2.5";
    QTest::newRow("quoted") << QByteArray("\"2.5\",x") << "2.5";
    QTest::newRow("quoted comma kept") << QByteArray("\"a,b\",c") << "a,b";
    QTest::newRow("first line only") << QByteArray("4\r\n5\r\n") << "4";
    // Only the first line counts: an empty one gives an empty field even though "7" follows.
    QTest::newRow("empty first line") << QByteArray("\r\n7\r\n") << "";
    QTest::newRow("empty first field") << QByteArray(",3") << "";
    // The literal is split in two because a hex escape would otherwise take the following "8" as
    // another hex digit.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "8\n")
                                     << "8";
}

void TstStartupVersion::firstField()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    QCOMPARE(vel::startup::firstField(contents), expected);
}

void TstStartupVersion::readLocalVersion()
{
    vel::test::TestFolder folder;
    const QString path = folder.file(QStringLiteral("Velmorak_pnversion.txt"));

    LocalVersion v = vel::startup::readLocalVersion(path);
    // A missing file is its own status, with empty text.
    QCOMPARE(v.status, LocalVersionStatus::Missing);
    QVERIFY(v.text.isEmpty());

    writeFile(path, QByteArray());
    // A zero-length file is Unreadable, while a file holding only a line end is Read with empty
    // text below; the check treats the two differently.
    QCOMPARE(vel::startup::readLocalVersion(path).status, LocalVersionStatus::Unreadable);

    writeFile(path, "1.7,build 12\r\n");
    v = vel::startup::readLocalVersion(path);
    QCOMPARE(v.status, LocalVersionStatus::Read);
    // "1.7,build 12" keeps only the first field, "1.7".
    QCOMPARE(v.text, QStringLiteral("1.7"));

    writeFile(path, "\r\n");
    v = vel::startup::readLocalVersion(path);
    QCOMPARE(v.status, LocalVersionStatus::Read);
    QVERIFY(v.text.isEmpty());

    // A folder in the file's place cannot be read.
    const QString dirPath = folder.file(QStringLiteral("as-folder"));
    QVERIFY(QDir().mkpath(dirPath));
    // Opening a directory as the file fails, so it reports Unreadable rather than Missing.
    QCOMPARE(vel::startup::readLocalVersion(dirPath).status, LocalVersionStatus::Unreadable);
}

void TstStartupVersion::updateNeeded_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("update");
    // An empty local version asks for an update whatever the remote says, even a page that is not
    // a number.
    QTest::newRow("no local version") << ""
                                      << "1" << true;
    QTest::newRow("no local version, remote not a number") << ""
                                                           << "<html>" << true;
    QTest::newRow("older") << "1.0"
                           << "1.1" << true;
    // 1.10 reads as 1.1, which is lower than 1.2, so nothing is installed.
    QTest::newRow("1.2 against 1.10") << "1.2"
                                      << "1.10" << false;
    QTest::newRow("equal") << "3"
                           << "3" << false;
    QTest::newRow("equal with line end") << "3"
                                         << "3\r\n"
                                         << false;
    QTest::newRow("newer installed") << "4"
                                     << "3" << false;
    // A remote page that is not a number reads as 0, below 3, so no update is asked for.
    QTest::newRow("remote not a number") << "3"
                                         << "<html>error</html>" << false;
    // A local version that is not a number reads as 0, so any positive remote version is higher.
    QTest::newRow("local not a number, remote higher") << "abc"
                                                       << "1" << true;
}

void TstStartupVersion::updateNeeded()
{
    QFETCH(QString, local);
    QFETCH(QString, remote);
    QFETCH(bool, update);
    QCOMPARE(vel::startup::isUpdateNeeded(local, remote), update);
}

void TstStartupVersion::updateServerBase_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("imip");
    QTest::addColumn<QString>("expected");
    // The address comes from the database host: the part after the comma, the database port, is
    // dropped and the plain host is used with no port.
    QTest::newRow("database host on port 80") << ""
                                              << "10.1.2.3,1433"
                                              << "http://10.1.2.3";
    // A named instance keeps only the host before the backslash.
    QTest::newRow("named instance") << ""
                                    << "dbhost\\SQLEXPRESS,1433"
                                    << "http://dbhost";
    // A setting wins over the database host.
    QTest::newRow("host and port") << "127.0.0.1:8080"
                                   << "10.1.2.3,1433"
                                   << "http://127.0.0.1:8080";
    // Blanks around the setting are trimmed.
    QTest::newRow("host only") << " update.plant "
                               << ""
                               << "http://update.plant";
    // A full address is used as given, less its trailing slash.
    QTest::newRow("full address") << "http://u.plant:81/"
                                  << ""
                                  << "http://u.plant:81";
    // With neither source the base is empty, which the check treats as a failure (see
    // noServerAddressEnds).
    QTest::newRow("nothing known") << ""
                                   << ""
                                   << "";
}

void TstStartupVersion::updateServerBase()
{
    QFETCH(QString, setting);
    QFETCH(QString, imip);
    QFETCH(QString, expected);
    QCOMPARE(vel::startup::updateServerBase(setting, imip), expected);
}

void TstStartupVersion::versionCheck_data()
{
    QTest::addColumn<bool>("hasLocal");
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<bool>("hasUpdater");
    QTest::addColumn<int>("decision");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("updaterRuns");
    QTest::addColumn<int>("requests");

    // Decisions are stored as int so the data table can hold them.
    const int cont = int(StartupDecision::Continue);
    const int end = int(StartupDecision::End);
    const int upd = int(StartupDecision::EndAfterUpdater);
    // name                                  local?  local bytes        status remote           updater decision box  runs requests
    QTest::newRow("local file missing") << false << QByteArray() << 200 << QByteArray("3") << true << upd << false
                                        << true << 1;
    // An empty first field is handled like a missing file: no version is known, so the updater is
    // started.
    QTest::newRow("local first field empty")
        << true << QByteArray("\r\n") << 200 << QByteArray("3") << true << upd << false << true << 1;
    // A zero-length file ends the start with a box before any request is made, hence zero
    // requests.
    QTest::newRow("zero-length local file")
        << true << QByteArray() << 200 << QByteArray("3") << true << end << true << false << 0;
    QTest::newRow("remote higher") << true << QByteArray("1.0") << 200 << QByteArray("1.1") << true << upd << false
                                   << true << 1;
    QTest::newRow("local 1.2, remote 1.10")
        << true << QByteArray("1.2") << 200 << QByteArray("1.10") << true << cont << false << false << 1;
    QTest::newRow("equal") << true << QByteArray("3\r\n") << 200 << QByteArray("3\r\n") << true << cont << false
                           << false << 1;
    QTest::newRow("local newer") << true << QByteArray("4") << 200 << QByteArray("3") << true << cont << false << false
                                 << 1;
    QTest::newRow("remote body not a number")
        << true << QByteArray("3") << 200 << QByteArray("<html>oops</html>") << true << cont << false << false << 1;
    // Any status but 200 fails the check: the page is not the version file.
    QTest::newRow("error page, local set")
        << true << QByteArray("3") << 404 << QByteArray("<html>404</html>") << true << end << true << false << 1;
    QTest::newRow("404 read as a version")
        << true << QByteArray("3") << 404 << QByteArray("404 page not found") << true << end << true << false << 1;
    // A failed fetch ends the start even when the local version is missing and an update would
    // otherwise be due.
    QTest::newRow("404, local missing") << false << QByteArray() << 404 << QByteArray("404 page not found") << true
                                        << end << true << false << 1;
    QTest::newRow("server error") << true << QByteArray("3") << 500 << QByteArray("9") << true << end << true << false
                                  << 1;
    QTest::newRow("quoted local field") << true << QByteArray("\"2.5\",x") << 200 << QByteArray("2.5") << true << cont
                                        << false << false << 1;
    // When an update is due but no updater exists, the start ends with a box instead of a
    // hand-over.
    QTest::newRow("updater missing") << false << QByteArray() << 200 << QByteArray("3") << false << end << true << false
                                     << 1;
    QTest::newRow("older, updater missing")
        << true << QByteArray("1") << 200 << QByteArray("2") << false << end << true << false << 1;
}

void TstStartupVersion::versionCheck()
{
    QFETCH(bool, hasLocal);
    QFETCH(QByteArray, local);
    QFETCH(int, status);
    QFETCH(QByteArray, remote);
    QFETCH(bool, hasUpdater);
    QFETCH(int, decision);
    QFETCH(bool, box);
    QFETCH(bool, updaterRuns);
    QFETCH(int, requests);

    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    QVERIFY(server.listen());
    server.respond(status, remote);
    if (hasLocal)
        writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), local);
    if (hasUpdater)
        installUpdater(folder);

    VersionCheckSettings settings;
    settings.serverBase = server.base();
    // Ten seconds is far above what a loopback reply takes, so only a real hang reaches it.
    settings.timeoutMs = 10000;
    QCOMPARE(int(lsVersionCheck(settings)), decision);

    // Every row that reaches the network makes exactly one request, always for this path below the
    // server base.
    QCOMPARE(server.requestLines().size(), requests);
    if (requests > 0)
        QCOMPARE(server.requestLines().first(), QByteArray("GET /Velmorak/Velmorak_pnversion.txt HTTP/1.1"));
    // For a non-200 reply the detail line names the full URL and the status, for example
    // "…/Velmorak/Velmorak_pnversion.txt: HTTP 404"; failures without a status have no detail
    // line.
    if (box && status != 200)
        verifyServerFailureBox(sink,
                               QStringLiteral("업데이트 서버 응답 오류: %1/Velmorak/Velmorak_pnversion.txt: HTTP %2")
                                   .arg(server.base())
                                   .arg(status));
    else if (box)
        verifyServerFailureBox(sink);
    else
        QVERIFY2(sink.shown().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));

    const QString marker = folder.file(QStringLiteral("updater-ran"));
    if (updaterRuns) {
        // Started detached: wait for it to leave its marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        const QByteArray seen = folder.read(QStringLiteral("updater-ran"));
        // The updater is started with no arguments, in the program folder as its working folder;
        // the folder is compared in canonical form.
        QVERIFY2(seen.contains("args=0\n"), seen.constData());
        QVERIFY2(seen.contains("cwd=" + QFileInfo(folder.path()).canonicalFilePath().toUtf8()), seen.constData());
    } else {
        // Rows that do not hand over must leave no marker.
        QVERIFY(!QFile::exists(marker));
    }
}

void TstStartupVersion::unreachableServerEnds()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "3");
    installUpdater(folder);
    VersionCheckSettings settings;
    // A port that nothing listens on makes the connection fail at once, with no time-out needed.
    settings.serverBase = QStringLiteral("http://127.0.0.1:%1").arg(TinyHttpServer::closedPort());
    QCOMPARE(lsVersionCheck(settings), StartupDecision::End);
    verifyServerFailureBox(sink);
    // The updater exists, but a failed check must never start it.
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("updater-ran"))));
}

void TstStartupVersion::endlessBodyIsCutOff_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("endless chunked body") << true;
    // Announced mode sends a 100 MB Content-Length and no end; chunked mode has no length at all.
    QTest::newRow("announced 100 MB body") << false;
}

void TstStartupVersion::endlessBodyIsCutOff()
{
    // A server that never stops sending: the check stops reading at 64 KB,
    // long before its time-out, and ends the start like any failed fetch.
    QFETCH(bool, chunked);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    QVERIFY(server.listen());
    server.setEndless(chunked ? TinyHttpServer::Endless::Chunked : TinyHttpServer::Endless::Announced);
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "3");
    installUpdater(folder);
    VersionCheckSettings settings;
    settings.serverBase = server.base();
    // The time-out is set high so that finishing within 30 seconds shows the size cap stopped the
    // read, not the time-out.
    settings.timeoutMs = 60000;
    QElapsedTimer t;
    t.start();
    QCOMPARE(lsVersionCheck(settings), StartupDecision::End);
    QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
    // The responder wrote more than the cap, so the body really was longer than the check accepts.
    QVERIFY(server.bytesSent() > vel::startup::kMaxBodyBytes);
    QCOMPARE(sink.shown().size(), 1);
    // Only the count and the caption are checked here, not the box text.
    QCOMPARE(sink.shown().first().caption, QStringLiteral("에러"));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("updater-ran"))));
}

void TstStartupVersion::silentServerTimesOut()
{
    // A server that accepts and never answers must not hold the start-up
    // for ever: the fetch gives up after its time-out.
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    QVERIFY(server.listen());
    server.setSilent(true);
    VersionCheckSettings settings;
    settings.serverBase = server.base();
    // A short time-out keeps the test quick; the request is still recorded, since the responder
    // logs it before staying silent.
    settings.timeoutMs = 300;
    QCOMPARE(lsVersionCheck(settings), StartupDecision::End);
    // The request was sent and received; only the answer is missing.
    QCOMPARE(server.requestLines().size(), 1);
    verifyServerFailureBox(sink);
}

void TstStartupVersion::noServerAddressEnds()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "3");
    // Default settings carry an empty server base; no server and no updater exist, so the box is
    // the only outcome.
    VersionCheckSettings settings; // no address
    QCOMPARE(lsVersionCheck(settings), StartupDecision::End);
    verifyServerFailureBox(sink);
}

void TstStartupVersion::failedUpdateNotRepeated_data()
{
    // A record holds the version that failed on its first line and the reason on the second; its
    // modification time gives its age.
    QTest::addColumn<QByteArray>("record"); // the updater's failure file; empty: none
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("no record") << QByteArray() << 0 << true;
    // The same version failed five seconds ago, so the installed version runs instead.
    QTest::newRow("same version, just failed") << QByteArray("1.1\nsignature does not verify\n") << 5 << false;
    // Two hours after the failure, the same version is tried again.
    QTest::newRow("same version, two hours ago") << QByteArray("1.1\nHTTP 404\n") << 7200 << true;
    // A failure of 1.05 says nothing about 1.1, so the published version is handed over.
    QTest::newRow("another version failed") << QByteArray("1.05\nHTTP 404\n") << 5 << true;
}

void TstStartupVersion::failedUpdateNotRepeated()
{
    // A published version the updater could not install must not send every
    // start back to the updater: the installed version runs, the reason is
    // logged; a new version, or the same one an hour later, is tried again.
    QFETCH(QByteArray, record);
    QFETCH(int, ageSeconds);
    QFETCH(bool, handsOver);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    QVERIFY(server.listen());
    // Published 1.1 against installed 1.0: without a record the updater would always start.
    server.respond(200, "1.1\r\n");
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "1.0\r\n");
    installUpdater(folder);
    const QString failed = folder.file(QStringLiteral("velmorak-update.failed"));
    if (!record.isEmpty()) {
        writeFile(failed, record);
        QFile f(failed);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The file's time is set back by ageSeconds so the check sees a record of that age.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    VersionCheckSettings settings;
    settings.serverBase = server.base();
    QCOMPARE(lsVersionCheck(settings), handsOver ? StartupDecision::EndAfterUpdater : StartupDecision::Continue);
    // No row shows a box: a withheld update is logged, not shown.
    QVERIFY2(sink.shown().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));
    if (handsOver) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.file(QStringLiteral("updater-ran"))), 10000);
        return;
    }
    // The wait gives an updater that was started anyway time to leave its marker before the
    // absence is checked.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("updater-ran"))));
    QByteArray log;
    // The reason is looked for in every *.err file in the folder, whichever one the log went to.
    for (const QFileInfo &e : QDir(folder.path()).entryInfoList({QStringLiteral("*.err")})) {
        QFile f(e.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        log += f.readAll();
    }
    // The line joins the record's version, the installed version and the record's second line as
    // the reason.
    QVERIFY2(log.contains("version 1.1 not installed, running 1.0: signature does not verify"), log.constData());
}

QTEST_MAIN(TstStartupVersion)
#include "tst_startup_version.moc"
