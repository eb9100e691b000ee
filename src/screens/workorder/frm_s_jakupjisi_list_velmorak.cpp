/*
 * Runs the work-order home screen: the constructor builds the controls, then Form_Load binds the
 * two grid objects to their views, lays out the columns and lists the orders. The upper grid is
 * filled from a statement built from today's date and the search text kept in m_searchText. A
 * touch on an order copies it into m_shown and lists its steps below, coloured by status. The
 * start and reopen buttons combine m_shown with the selected step row, hand the job to the run
 * screen and hide this one.
 */
#include "frm_s_jakupjisi_list_velmorak.h"

#include "jobstart.h"
#include "workorderstatements.h"

#include "common/clock.h"
#include "common/messagebox.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "grid/cellformat.h"
#include "grid/spreadview.h"
#include "screens/navigation.h"
#include "startup/config.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

using namespace vel::screens::workorder;

namespace {

// The form name is passed as the location to every grid bind and statement on this screen, and is
// also the widget's object name.
const QString kFormName = QString::fromLatin1(kWorkOrderFormName);

// Status texts of a step (완료여부) and the row colours that go with them.
const QString kDone = QStringLiteral("완료");
const QString kRunning = QStringLiteral("진행중");
const QString kNotDone = QStringLiteral("미완료");
const QColor kDoneColor(0, 192, 0);
const QColor kRunningColor(255, 255, 128);
const QColor kNotDoneColor(255, 255, 255);

// One grid column as handed to clsSpread::SetColType; its column number is its position in the
// table plus one.
struct Column {
    const char *header;
    const char *id;
    double width;
    int type; // 0 date, 1 text, 13 number
    bool separator;
    int halign; // 0 left, 1 right, 2 centre
    // Hidden columns still receive their field from the query, so lookups by column ID such as
    // 요청수량 or 공정코드 work on them.
    bool hidden;
    // Every column is locked except 작업자코드 in the step grid.
    bool locked;
};

// The work-order grid, filled by position from the list query.
const Column kOrderColumns[] = {
    {"작업지시번호", "작업지시번호", 18, 1, false, 0, false, true},
    {"관리번호", "관리번호", 15, 1, false, 2, true, true},
    {"수주일자", "수주일자", 12, 0, false, 2, true, true},
    {"거래처코드", "거래처코드", 14, 1, false, 0, true, true},
    {"고객명", "거래처", 20, 1, false, 0, false, true},
    {"수주번호", "수주번호", 12, 1, false, 2, true, true},
    {"JOB\nOrder No", "Order_No", 20, 1, false, 0, false, true},
    {"프로젝트번호", "프로젝트번호", 15, 1, false, 2, true, true},
    {"프로젝트명", "프로젝트명", 25, 1, false, 2, true, true},
    {"품번코드", "품번코드", 15, 1, false, 0, true, true},
    {"구분", "구분", 8, 1, false, 2, false, true},
    {"기종", "기종", 15, 1, false, 0, false, true},
    {"품번", "품번", 22, 1, false, 0, false, true},
    {"품명", "품명", 27, 1, false, 0, false, true},
    {"단위", "단위", 6, 1, false, 2, false, true},
    {"지시일자", "지시일자", 12, 0, false, 2, false, true},
    {"요청수량", "요청수량", 10, 13, true, 1, true, true},
    {"지시수량", "지시수량", 10, 13, true, 1, false, true},
    {"생산수량", "생산수량", 10, 13, true, 1, false, true},
    {"비고", "비고", 20, 1, false, 1, false, true},
};

// The step grid, filled by position from the step query.
const Column kStepColumns[] = {
    {"작업지시세부번호", "작업지시세부번호", 20, 1, false, 0, false, true},
    {"품번코드", "품번코드", 14, 1, false, 0, true, true},
    {"구분", "구분", 8, 1, false, 2, false, true},
    {"기종", "기종", 15, 1, false, 2, false, true},
    {"품번", "품번", 25, 1, false, 0, false, true},
    {"품명", "품명", 25, 1, false, 0, false, true},
    {"단위", "단위", 6, 1, false, 0, false, true},
    {"공정코드", "공정코드", 6, 1, false, 0, true, true},
    {"공정명", "공정명", 15, 1, false, 0, false, true},
    {"완료예정일", "완료예정일", 12, 0, false, 2, false, true},
    {"목표", "목표", 12, 13, true, 1, false, true},
    {"달성율", "달성율", 12, 13, true, 1, false, true},
    {"완료\n여부", "완료여부", 8, 1, false, 2, false, true},
    {"작업인원", "작업인원", 8, 13, true, 1, false, true},
    {"작업자코드", "작업자코드", 10, 1, false, 1, true, false},
    {"작업자", "작업자", 10, 1, false, 0, false, true},
};

// Lays out every entry of `columns` on `spread`, column i+1 from entry i; reordering a table
// without changing its query would put fields under the wrong headers.
template <size_t N>
void layOut(clsSpread &spread, vel::grid::SpreadView *view, const Column (&columns)[N])
{
    // Painting (and with it the header layout) stays off across the whole
    // column set, so the grid lays out its columns once, not once per setting.
    const bool redraw = view->reDraw();
    view->setReDraw(false);
    spread.SetInit(0, int(N), 35, 0, 12, false, true, true, QStringLiteral("1"), true);
    for (size_t i = 0; i < N; ++i) {
        const Column &c = columns[i];
        spread.SetColType(int(i) + 1, QString::fromUtf8(c.header), QString::fromUtf8(c.id), c.width, QString(), c.type,
                          100, 0, c.separator, c.halign, 2, c.hidden, c.locked, false, false);
    }
    view->setReDraw(redraw);
}

void notice(QWidget *parent, const QString &text) { frm_MSG_001::showMessage(text, parent); }

vel::ui::TouchButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect)
{
    auto *b = new vel::ui::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    return b;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &rect, qreal points, bool bold)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(vel::ui::houseFont(points, bold));
    return l;
}

} // namespace

frm_S_jakupjisi_list_Velmorak::frm_S_jakupjisi_list_Velmorak(QWidget *parent) : vel::ui::TouchScreen(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("작업지시목록"));
    buildControls();
    Form_Load();
}

frm_S_jakupjisi_list_Velmorak::~frm_S_jakupjisi_list_Velmorak() = default;

void frm_S_jakupjisi_list_Velmorak::buildControls()
{
    using namespace vel::ui;

    // Top bar: the two screen tabs, the clock, minimise and exit; with
    // [TERMINAL] REPORTSCREENS=1 the report tabs beside them.
    topBar = new TopBar(this, TopBar::Tab::WorkOrders);
    // The report tabs are made only when the terminal setting asks for them; each tab is paired
    // with the Report at the same index.
    if (vel::startup::terminalSettings().reportScreens()) {
        const QList<TouchButton *> tabs = vel::screens::addReportTabs(topBar);
        const vel::screens::Report reports[] = {vel::screens::Report::Results, vel::screens::Report::Defects,
                                                vel::screens::Report::Downtime};
        for (int i = 0; i < tabs.size(); ++i)
            connect(tabs.at(i), &QAbstractButton::clicked, this, [this, report = reports[i]] {
                vel::screens::openReport(report);
                hide();
            });
    }

    // Title bar.
    lblWC_name = makeLabel(this, "lblWC_name", QRect(0, 92, kDesignWidth, 80), 30, true);
    // Without auto-fill the label would not paint the palette's Window colour, and the title bar
    // colour would not show.
    lblWC_name->setAutoFillBackground(true);
    QPalette pal = lblWC_name->palette();
    pal.setColor(QPalette::Window, colors::titleBar());
    pal.setColor(QPalette::WindowText, colors::titleText());
    lblWC_name->setPalette(pal);

    // Search and actions.
    Label16 = makeLabel(this, "Label16", QRect(10, 184, 200, 64), 18, true);
    Label16->setText(QStringLiteral("JobOrderNo"));
    Label16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtJobOrder = new FlatEdit(this);
    txtJobOrder->setObjectName(QStringLiteral("txtJobOrder"));
    txtJobOrder->setGeometry(222, 184, 420, 64);
    txtJobOrder->setFont(houseFont(20));
    txtBar_Code = new FlatEdit(this);
    txtBar_Code->setObjectName(QStringLiteral("txtBar_Code"));
    txtBar_Code->setGeometry(660, 184, 10, 64);
    txtBar_Code->setVisible(false);
    btnFind = makeButton(this, "btnFind", QStringLiteral("작업 전체조회"), QRect(1000, 180, 220, 72));
    btnReport = makeButton(this, "btnReport", QStringLiteral("세부작업현황"), QRect(1230, 180, 220, 72));
    btnDelet = makeButton(this, "btnDelet", QStringLiteral("작업 삭제"), QRect(1460, 180, 200, 72));
    // Neither has an action on this screen: shown greyed, so that a touch on
    // them is not mistaken for one that failed.
    btnReport->setEnabled(false);
    btnDelet->setEnabled(false);
    btnStart = makeButton(this, "btnStart", QStringLiteral("작업시작"), QRect(1670, 180, 240, 72));
    btnStart->setBackColor(colors::confirm());

    // The two grids.
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(10, 262, 1900, 410);
    ss2 = new vel::grid::SpreadView(this);
    ss2->setObjectName(QStringLiteral("ss2"));
    ss2->setGeometry(10, 684, 1900, 346);
    shareSpareHeightWith(ss);
    shareSpareHeightWith(ss2);

    connect(btnFind, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_Velmorak::btnFind_Click);
    connect(btnStart, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_Velmorak::btnStart_Click);
    connect(topBar->btnDayReport, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_Velmorak::btnDayReport_Click);
    connect(topBar->btnExit, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_Velmorak::btnExit_Click);
    connect(topBar->fpBtn1, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_Velmorak::fpBtn1_Click);
    connect(txtJobOrder, &QLineEdit::returnPressed, this, &frm_S_jakupjisi_list_Velmorak::txtJobOrder_Enter);
    // Only the upper grid has a click handler; the buttons read ss2's active row at the moment
    // they are pressed.
    connect(ss, &vel::grid::SpreadView::cellClicked, this, &frm_S_jakupjisi_list_Velmorak::ss_Click);
}

void frm_S_jakupjisi_list_Velmorak::Form_Load()
{
    // Each clsSpread is bound to its view first, because lsSpreadInit and every query go through
    // m_spr and m_spr2.
    m_spr.Spr(ss);
    m_spr2.Spr(ss2);
    lvFocus_num.clear();
    lblWC_name->setText(QStringLiteral("작업지시 현황"));
    lsSpreadInit();
    // The first listing uses the same refresh as the button, with the search text still empty.
    btnFind_Click();
    clockTick();
}

void frm_S_jakupjisi_list_Velmorak::lsSpreadInit()
{
    layOut(m_spr, ss, kOrderColumns);
    layOut(m_spr2, ss2, kStepColumns);
}

void frm_S_jakupjisi_list_Velmorak::btnFind_Click()
{
    // Both grids are emptied before the listing, so the lower grid never shows steps of an order
    // that is no longer listed.
    ss->setMaxRows(0);
    ss2->setMaxRows(0);
    // With m_shown cleared and ss2 empty, start and reopen are refused until an order is touched
    // again.
    m_shown = ShownOrder();
    lsJakupjisiQuery();
}

void frm_S_jakupjisi_list_Velmorak::txtJobOrder_Enter()
{
    // The box's text takes effect only on Enter; unlike a refresh, the lower grid and m_shown are
    // kept.
    m_searchText = txtJobOrder->text();
    lsJakupjisiQuery();
}

void frm_S_jakupjisi_list_Velmorak::lsJakupjisiQuery()
{
    // The date is read on every listing, so a screen left open past midnight uses the new day on
    // its next refresh.
    const QString today = vel::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    gSql = sqlWorkOrderList(today, m_searchText);
    // The first rows show at once, the rest once they are painted.
    if (m_spr.SetbindRSFirst(gSql, kFormName) == -99) {
        // The grid stays silent when the link is gone; the home screen has no
        // other way back, so it offers the error handler's reconnect and lists
        // again once the database answers.
        gsDBRetry();
        // The second bind runs only when the reconnect left the connection open; its result is not
        // checked again.
        if (gCon && gCon->State() == vel::db::Connection::adStateOpen)
            m_spr.SetbindRSFirst(gSql, kFormName);
    }

    if (lvFocus_num.isEmpty())
        return;
    // The rows read first are searched before the rest is asked for (hasRow
    // reads it only past them): an order near the top is found without it.
    const QString id = QStringLiteral("작업지시번호");
    // Rows are numbered from 1; the loop stops at the first row hasRow denies, so an order missing
    // from the listing is simply not found.
    for (int row = 1; ss->hasRow(row); ++row) {
        if (m_spr.TextWithColID(id, row) == lvFocus_num) {
            m_spr.SetFocus(ss->colFromId(id), row);
            // Cleared only on a match: when the order is not listed, lvFocus_num stays set and the
            // next listing tries again.
            lvFocus_num.clear();
            break;
        }
    }
}

void frm_S_jakupjisi_list_Velmorak::ss_Click(int, int)
{
    // The row comes from the grid's active row, not from the handler's arguments.
    const int row = ss->activeRow();
    // A touch that leaves no data row active lists nothing and keeps m_shown as it was.
    if (row < 1 || row > ss->maxRows())
        return;
    ShownOrder order;
    order.seq = m_spr.TextWithColID(QStringLiteral("작업지시번호"), row);
    order.jisiDate = m_spr.TextWithColID(QStringLiteral("지시일자"), row);
    order.demandSu = m_spr.ValueWithColID(QStringLiteral("요청수량"), row);
    m_shown = order;
    lsStepQuery(order.seq);
}

void frm_S_jakupjisi_list_Velmorak::lsStepQuery(const QString &workOrder)
{
    // The steps use SetbindRS rather than the first-rows bind of the order list; the colouring
    // loop then walks rows 1 to maxRows.
    m_spr2.SetbindRS(sqlSteps(workOrder), kFormName);
    const int cols = ss2->maxCols();
    for (int row = 1; row <= ss2->maxRows(); ++row) {
        const QString status = m_spr2.TextWithColID(QStringLiteral("완료여부"), row);
        // A status matching none of the three texts leaves that row's colour unchanged.
        if (status == kDone)
            m_spr2.SetColor(1, cols, row, row, kDoneColor);
        else if (status == kRunning)
            m_spr2.SetColor(1, cols, row, row, kRunningColor);
        else if (status == kNotDone)
            m_spr2.SetColor(1, cols, row, row, kNotDoneColor);
    }
}

void frm_S_jakupjisi_list_Velmorak::btnDayReport_Click()
{
    if (ss->maxRows() == 0 || ss2->maxRows() == 0 || ss2->activeRow() < 1) {
        notice(this, QStringLiteral("진행중인 작업을 선택하세요."));
        return;
    }
    const int row = ss2->activeRow();
    const QString status = m_spr2.TextWithColID(QStringLiteral("완료여부"), row);
    // Only 미완료 and 완료 are turned away here; 진행중 and any other status text go on to the record
    // lookup.
    if (status == kNotDone) {
        notice(this, QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
        return;
    }
    if (status == kDone) {
        notice(this, QStringLiteral("완료된 품번입니다."));
        return;
    }

    const QString step = m_spr2.TextWithColID(QStringLiteral("작업지시세부번호"), row);
    const QString processCode = m_spr2.TextWithColID(QStringLiteral("공정코드"), row);
    // An invalid value means the lookup failed; a valid but empty one still opens the run screen,
    // with an empty record number.
    const QVariant record = gfGetValue(sqlRunningRecord(step), gCon, kFormName);
    if (!record.isValid())
        return; // the error handler has reported it; no job to open

    vel::screens::RunScreenJob job;
    job.seq = m_shown.seq;
    job.demandSu = m_shown.demandSu;
    job.seqSub = step;
    job.processCode = processCode;
    job.totalOk = m_spr2.ValueWithColID(QStringLiteral("달성율"), row);
    // A running step without a record opens no job, rather than whatever
    // job the run screen showed last.
    job.opSeqSub = record.toString();
    vel::screens::openRunScreen(job);
    hide();
}

void frm_S_jakupjisi_list_Velmorak::btnStart_Click()
{
    JobStartInput in;
    // Step fields are read only when both grids have something to start; otherwise the empty input
    // makes lsJobStart refuse with its no-order message.
    in.hasOrders = ss->maxRows() > 0;
    in.hasStep = ss2->maxRows() > 0 && ss2->activeRow() >= 1;
    const int row = ss2->activeRow();
    if (in.hasOrders && in.hasStep) {
        const auto step = [&](const char *id) { return m_spr2.TextWithColID(QString::fromUtf8(id), row); };
        const auto value = [&](const char *id) { return m_spr2.ValueWithColID(QString::fromUtf8(id), row); };
        in.status = step("완료여부");
        in.workOrder = m_shown.seq;
        in.instructionDate = m_shown.jisiDate;
        in.step = step("작업지시세부번호");
        in.processCode = step("공정코드");
        in.productCode = step("품번코드");
        in.workerCode = step("작업자코드");
        in.target = value("목표");
        in.produced = value("달성율");
        in.workers = value("작업인원");
    }

    // Checks the status, then either resumes the step's existing record or inserts a new one, and
    // marks the step (and, for a new record, the order) as in progress.
    const JobStartResult r = lsJobStart(in, gCon, kFormName);
    switch (r.outcome) {
    case JobStartOutcome::Refused:
    case JobStartOutcome::Taken:
        // Each message opens its own message form, one after another.
        for (const QString &m : r.messages)
            notice(this, m);
        // Taken means the save was refused because the step's status had already moved to running
        // or done.
        if (r.outcome == JobStartOutcome::Taken)
            lsStepQuery(m_shown.seq); // show the step as it stands now
        return;
    case JobStartOutcome::QueryFailed: return; // the error handler has reported it
    case JobStartOutcome::SaveFailed:
        // A failed save whose step has not moved on ends here, in a critical message box instead
        // of the message form.
        vel::gfMsgBox(QStringLiteral("저장실패"), vel::MsgButtons::Ok, vel::MsgIcon::Critical, QStringLiteral("오류"));
        return;
    case JobStartOutcome::Started: break;
    }

    vel::screens::RunScreenJob job;
    job.seq = m_shown.seq;
    job.demandSu = m_shown.demandSu;
    job.seqSub = in.step;
    // For a resumed step this is its existing record; for a new one, the record read back after
    // the insert.
    job.opSeqSub = r.record;
    job.processCode = in.processCode;
    // The produced total is the step row's 달성율 as the planner read it, 0 when unreadable, turned
    // back into text with numberText.
    job.totalOk = vel::numberText(r.produced);
    vel::screens::openRunScreen(job);
    hide();
}

void frm_S_jakupjisi_list_Velmorak::btnExit_Click() { vel::screens::exitProgram(this); }

// The top bar's minimise button only minimises; the screen stays loaded.
void frm_S_jakupjisi_list_Velmorak::fpBtn1_Click() { showMinimized(); }

// The top bar shows vel::now(), the same clock the listing's date and the job start's times are
// read from.
void frm_S_jakupjisi_list_Velmorak::clockTick() { topBar->showTime(vel::now()); }
