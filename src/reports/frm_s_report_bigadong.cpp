/*
 * Defines the downtime list's eleven grid columns and hands ReportScreen the downtime query and
 * its per-process filter. Form_Load runs from this constructor's body, so the lsSpreadInit and
 * sqlList it calls are the ones below.
 */
#include "frm_s_report_bigadong.h"

#include "reportsql.h"

#include "grid/spreadview.h"

frm_S_Report_bigadong::frm_S_Report_bigadong(QWidget *parent)
    : ReportScreen(vel::screens::Report::Downtime, "frm_S_Report_bigadong", QStringLiteral("비가동내역"), parent)
{
    Form_Load({});
}

frm_S_Report_bigadong::~frm_S_Report_bigadong() = default;

void frm_S_Report_bigadong::lsSpreadInit()
{
    // Lookups go by the second string, the id. So the start column is found as "시작시간" even though
    // its caption reads "시작시각".
    const GridColumn columns[] = {
        {"idx", "idx", 8, 1, 1, false},
        {"생산실적번호", "생산실적번호", 14, 1, 0, true},
        {"공정명", "공정명", 30, 1, 0, false},
        {"설비코드", "설비코드", 10, 1, 0, true},
        {"설비명", "설비명", 40, 1, 0, false},
        {"시작시각", "시작시간", 10, 1, 2, true},
        {"종료시각", "종료시각", 10, 1, 2, true},
        {"공정코드", "공정코드", 8, 1, 0, true},
        {"비가동코드", "비가동코드", 15, 1, 0, false},
        {"비가동명", "비가동명", 20, 1, 0, false},
        {"경과시간(분)", "경과시간", 20, 13, 1, false},
    };
    layOut(columns, int(std::size(columns)), 0);
    ss->setStretchColumn(ss->colFromId(QStringLiteral("비가동명")));
}

QString frm_S_Report_bigadong::sqlList(const QString &filter) const
{
    return vel::reports::sqlDowntime(vel::reports::reportDay(listDay()), terminalAddress(), filter);
}

QString frm_S_Report_bigadong::filterFor(const QString &processCode) const
{
    return vel::reports::downtimeFilter(processCode);
}
