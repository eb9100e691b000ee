/*
 * Chooses between an installed SpreadsheetApp and a built-in LibreOffice one. The built-in one
 * drives soffice through its command line. A file is shown by a detached process and printed by a
 * headless run that is waited for.
 */
#include "spreadsheetapp.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

namespace vel {

namespace {

SpreadsheetApp *g_app = nullptr;

QString missingText() { return QStringLiteral("LibreOffice Calc(soffice)가 설치되어 있지 않습니다."); }

} // namespace

void setSpreadsheetApp(SpreadsheetApp *app) { g_app = app; }

SpreadsheetApp &spreadsheetApp()
{
    // The built-in instance is made on first use and lives until the process ends; an installed
    // one is only pointed to.
    static LibreOfficeApp libreOffice;
    return g_app ? *g_app : libreOffice;
}

QString LibreOfficeApp::program()
{
    // soffice is tried before libreoffice, and the first one found on the search path is used.
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString LibreOfficeApp::defaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

bool LibreOfficeApp::show(const QString &file, QString &reason)
{
    const QString soffice = program();
    if (soffice.isEmpty()) {
        reason = missingText();
        return false;
    }
    if (!QProcess::startDetached(soffice,
                                 {QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--calc"),
                                  QDir::toNativeSeparators(file)})) {
        reason = QStringLiteral("%1 을(를) 시작할 수 없습니다.").arg(soffice);
        return false;
    }
    return true;
}

bool LibreOfficeApp::print(const QString &file, QString &reason)
{
    const QString soffice = program();
    if (soffice.isEmpty()) {
        reason = missingText();
        return false;
    }
    // The profile folder is per user id, for example /tmp/velmorak-lo-1000 for uid 1000, passed as
    // a file URL.
    const QString profile = QUrl::fromLocalFile(QStringLiteral("/tmp/velmorak-lo-%1").arg(getuid())).toString();
    QProcess p;
    // Merged channels let the failure report below quote all of soffice's output with one readAll.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice,
            {QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("-p"), file});
    if (!p.waitForStarted(10000)) {
        reason = QStringLiteral("%1 을(를) 시작할 수 없습니다.").arg(soffice);
        return false;
    }
    // On time-out the process is killed and given five more seconds to end. The reason quotes the
    // limit in whole seconds, 60 for the default 60000 ms.
    if (!p.waitForFinished(printTimeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        reason = QStringLiteral("%1초 안에 인쇄가 끝나지 않아 중단했습니다.").arg(printTimeoutMs / 1000);
        return false;
    }
    // A crash and a non-zero exit both fail, with the exit code and the trimmed output as the
    // reason.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        reason = QStringLiteral("soffice 종료 코드 %1: %2")
                     .arg(p.exitCode())
                     .arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

} // namespace vel
