// clsSpread: the grid as a spreadsheet file, shown or printed by the
// spreadsheet application.

#include "clsspread.h"
#include "spreadexport.h"
#include "spreadmodel.h"
#include "spreadview.h"

#include "common/apptitle.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "common/spreadsheetapp.h"
#include "db/errorlog.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

// The box and the log record of a failed export; the record names the
// screen, the time, what failed and why.
bool failed(const QString &what, const QString &reason, const QString &caption)
{
    vel::gfMsgBox(what + QLatin1Char('\n') + reason, vel::MsgButtons::Ok, vel::MsgIcon::Critical,
                  QStringLiteral("오류"));
    vel::db::logProblem(caption, what + QLatin1Char(' ') + reason);
    return false;
}

} // namespace

bool clsSpread::Excel_Convert(QWidget *argForm, const QString &argCenterHeader, const QString &argLeftHeader,
                              const QString &argRightHeader)
{
    return exportGrid(argForm, argCenterHeader, argLeftHeader, argRightHeader, 2, false);
}

bool clsSpread::Excel_Print(QWidget *argForm, const QString &argCenterHeader, const QString &argLeftHeader,
                            const QString &argRightHeader, int argOrientation)
{
    return exportGrid(argForm, argCenterHeader, argLeftHeader, argRightHeader, argOrientation, true);
}

bool clsSpread::exportGrid(QWidget *form, const QString &center, const QString &left, const QString &right,
                           int orientation, bool print)
{
    if (!attached(print ? "Excel_Print" : "Excel_Convert"))
        return false;
    const QString caption = form ? form->windowTitle() : QString();
    if (cSPR->maxRows() < 1) {
        vel::gfMsgBox(QStringLiteral("현재 레코드가 존재하지 않습니다\n엑셀로 변환할 데이터가 없습니다"),
                      vel::MsgButtons::Ok, vel::MsgIcon::Exclamation, vel::appTitle());
        return false;
    }
    const QString cannotMake = QStringLiteral("엑셀 파일을 만들 수 없습니다.");
    vel::SpreadsheetApp &app = vel::spreadsheetApp();
    if (print && app.defaultPrinter().isEmpty())
        return failed(QStringLiteral("엑셀 파일을 인쇄할 수 없습니다."),
                      QStringLiteral("기본 프린터가 설정되어 있지 않습니다."), caption);

    const QString dir = vel::programFile(QStringLiteral("excel"));
    if (!QDir().mkpath(dir))
        return failed(cannotMake, QStringLiteral("%1 폴더를 만들 수 없습니다.").arg(dir), caption);

    vel::grid::ExportPage page;
    page.center = center.isEmpty() ? caption : center;
    page.left = left;
    page.right = right;
    page.landscape = orientation != 1;

    // Written under a temporary name and renamed when complete, so that a
    // file with the final name is always a whole one and never replaced.
    QString path = vel::grid::exportFilePath(dir, caption, vel::now());
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString reason;
    if (!vel::grid::writeSpreadsheet(*cSPR->spreadModel(), part, page, reason)) {
        QFile::remove(part);
        return failed(cannotMake, reason, caption);
    }
    while (!QFile::rename(part, path)) {
        if (!QFile::exists(path)) {
            QFile::remove(part);
            return failed(cannotMake, QStringLiteral("%1 을(를) 만들 수 없습니다.").arg(path), caption);
        }
        path = vel::grid::exportFilePath(dir, caption, vel::now()); // taken meanwhile: the next free name
    }

    if (print) {
        if (!app.print(path, reason))
            return failed(QStringLiteral("엑셀 파일을 인쇄할 수 없습니다."), reason, caption);
    } else if (!app.show(path, reason)) {
        return failed(QStringLiteral("엑셀 파일을 열 수 없습니다."), reason, caption);
    }
    return true;
}
