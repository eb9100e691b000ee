#include "startup.h"
#include "singleinstance.h"

#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "startup/config.h"
#include "startup/enginesetup.h"

#include <QDebug>
#include <QDir>

namespace vel::startup {

int exitCodeFor(StartupDecision decision)
{
    switch (decision) {
    case StartupDecision::Continue: return 0;
    // Not 0: a service manager tells the hand-over from the operator's own
    // end and starts the terminal again once the updater is done.
    case StartupDecision::EndAfterUpdater: return kUpdaterHandOverExitCode;
    case StartupDecision::End: break;
    }
    return 1;
}

QString serverFailureText()
{
    return QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.") + QStringLiteral("\r\n")
        + QStringLiteral("시스템을 종료합니다.");
}

QString configUnreadableText(const QString &file, int line, const QString &reason)
{
    return QStringLiteral("설정 파일을 읽을 수 없습니다.") + QStringLiteral("\r\n") + QDir::toNativeSeparators(file)
        + QStringLiteral(" %1번째 줄: ").arg(line) + reason + QStringLiteral("\r\n")
        + QStringLiteral("시스템을 종료합니다.");
}

QString diskFullText(const QString &file)
{
    return QStringLiteral("디스크가 가득 차서 설정 파일을 저장할 수 없습니다.") + QStringLiteral("\r\n")
        + QDir::toNativeSeparators(file) + QStringLiteral("\r\n")
        + QStringLiteral("이전 설정 파일을 그대로 사용합니다.");
}

void showServerFailure() { gfMsgBox(serverFailureText(), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("에러")); }

void showServerFailure(const QString &detail)
{
    gfMsgBox(QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.") + QStringLiteral("\r\n") + detail
                 + QStringLiteral("\r\n") + QStringLiteral("시스템을 종료합니다."),
             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("에러"));
}

StartupDecision guardSingleInstance(SingleInstanceGuard &guard)
{
    switch (guard.tryAcquire()) {
    case SingleInstanceGuard::Result::Acquired: return StartupDecision::Continue;
    case SingleInstanceGuard::Result::HeldByAnother:
        gfMsgBox(QStringLiteral("이미 실행중입니다."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("알림"));
        return StartupDecision::End;
    case SingleInstanceGuard::Result::Unavailable:
        // Telling the operator "already running" when nothing runs would
        // stop the plant's terminal for good; without a lock file we cannot
        // tell, so the start-up goes on.
        qWarning().noquote() << "single-instance lock unavailable:" << guard.lockPath();
        return StartupDecision::Continue;
    }
    return StartupDecision::Continue;
}

StartupDecision loadConfiguration()
{
    // A file the reader cannot take would be read as missing keys and then
    // end as "cannot reach the server": it is named, with its line, instead.
    int line = 0;
    QString reason;
    if (!ini::checkProfileFile(configFilePath(), &line, &reason)) {
        gfMsgBox(configUnreadableText(configFilePath(), line, reason), MsgButtons::Ok, MsgIcon::Critical,
                 QStringLiteral("에러"));
        return StartupDecision::End;
    }
    gsWriteConfig();
    const ini::WriteResult &written = configWriteResult();
    if (written.failure != ini::WriteFailure::None)
        logStartProblem(QStringLiteral("conf.ini"), QStringLiteral("not saved, the old file kept: ") + written.detail);
    if (written.failure == ini::WriteFailure::DiskFull)
        gfMsgBox(diskFullText(configFilePath()), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("오류"));
    gsReadConfig();
    // The terminal's own section: which engine the connection opens and
    // where the update server is.
    installEngineFactoryFromConfig();
    return StartupDecision::Continue;
}

QString serverTimeQuery()
{
    return QStringLiteral("\nselect convert(char(10),getdate(),120) As SDATE,")
        + QStringLiteral("\nconvert(char(8),getdate(),114) as STIME");
}

StartupDecision connectDatabase()
{
    if (checkDatabaseFileBeforeConnect() != StartupDecision::Continue)
        return StartupDecision::End;
    if (!gfDBConnect()) {
        showServerFailure();
        return StartupDecision::End;
    }
    if (checkDatabaseFileAfterConnect(QuickCheck::InBackground) != StartupDecision::Continue) {
        gRs.reset();
        gCon.reset();
        return StartupDecision::End;
    }
    gSql.clear();
    gSql += QStringLiteral("\nselect convert(char(10),getdate(),120) As SDATE,");
    gSql += QStringLiteral("\nconvert(char(8),getdate(),114) as STIME");
    gfOpenRS(gSql, false);
    // The values are not used: the query only proves the link works. A
    // failure was reported by the error handler; the start-up goes on.
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
    return StartupDecision::Continue;
}

} // namespace vel::startup
