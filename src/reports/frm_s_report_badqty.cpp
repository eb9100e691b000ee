/*
 * Defines the defect list's grid columns and hands ReportScreen the defect query and the
 * per-process defect filter. The constructor calls Form_Load, which places the title row, builds
 * the grid through lsSpreadInit and runs the first query. It is called from this constructor's
 * body so that those virtual calls reach the overrides here.
 */
#include "frm_s_report_badqty.h"

#include "reportsql.h"

#include "grid/spreadview.h"

frm_S_Report_badqty::frm_S_Report_badqty(QWidget *parent)
    : ReportScreen(vel::screens::Report::Defects, "frm_S_Report_badqty", QStringLiteral("불량내역"), parent)
{
    Form_Load({});
}

frm_S_Report_badqty::~frm_S_Report_badqty() = default;

void frm_S_Report_badqty::lsSpreadInit()
{
    const GridColumn columns[] = {
        {"작업지시번호", "작업지시번호", 15, 1, 0, false},
        {"생산실적순번", "생산실적순번", 14, 1, 0, true},
        {"공정코드", "공정코드", 8, 1, 0, true},
        {"공정명", "공정명", 10, 1, 0, false},
        {"품번", "품번", 32, 1, 0, false},
        {"Rev.No", "Rev.No", 6, 1, 0, true},
        {"품명", "품명", 25, 1, 0, false},
        {"불량코드", "불량코드", 13, 1, 0, false},
        {"불량명", "불량명", 30, 1, 0, false},
        {"불량 수량", "불량수량", 10, 13, 1, false},
        {"종료시간", "종료시간", 12, 1, 2, false},
        {"사번", "사번", 10, 1, 0, false},
        {"성명", "성명", 10, 1, 0, true},
        {"비고", "비고", 15, 1, 0, false},
    };
    layOut(columns, int(std::size(columns)), 2);
    ss->setStretchColumn(ss->colFromId(QStringLiteral("품명")));
}

QString frm_S_Report_badqty::sqlList(const QString &filter) const
{
    // The day is reportDay of listDay(), and listDay() is today here because this screen keeps the
    // base version.
    return vel::reports::sqlDefects(vel::reports::reportDay(listDay()), terminalAddress(), filter);
}

QString frm_S_Report_badqty::filterFor(const QString &processCode) const
{
    return vel::reports::defectsFilter(processCode);
}
