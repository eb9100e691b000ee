/*
 * Builds and drives the shared work-order list screen: fixed-geometry process buttons, the grid
 * and the machine buttons, with the title row arranged once the variant has chosen its actions.
 * The selection lives only in button colours. chooseProcess, chooseMachine and ss_Click set the
 * colours, showSelection copies what is shown into lvJakup_*, and lsJakupjisiQuery reads the list
 * with m_filter through the variant's sqlList. m_filterProcess and m_filterMachine remember the
 * codes behind m_filter, so lsRequery can rebuild the same selection on freshly filled buttons. A
 * start goes through lsGeneralStart; a saved start, or the day report on a running row, opens the
 * run screen.
 */
#include "generallistscreen.h"

#include "generalstatements.h"
#include "handover.h"

#include "common/clock.h"
#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "dialogs/frm_msg_001.h"
#include "grid/paintpause.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "screens/navigation.h"
#include "ui/housestyle.h"
#include "ui/querybuttons.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QLabel>

namespace vel::general {

using vel::ui::TouchButton;

namespace {

const QString kDone = QStringLiteral("완료");
const QString kRunning = QStringLiteral("진행중");
const QString kNotDone = QStringLiteral("미완료");

// Design geometry (1920 x 1040): the top bar, the title row with the action
// buttons, three rows of process buttons, the grid, two rows of machine
// buttons.
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kTitleTop = 96;
constexpr int kTitleHeight = 70;
constexpr int kActionWidth = 220;
constexpr int kProcessTop = 174;
constexpr int kProcessPerRow = 12;
constexpr int kProcessHeight = 58;
constexpr int kGridTop = 368;
constexpr int kGridHeight = 532;
constexpr int kEquipmentTop = 908;
constexpr int kEquipmentPerRow = 7;
constexpr int kEquipmentHeight = 60;

// Lays buttons out row by row with equal widths. With a design width of 1920 and 12 per row, width
// = (1920 - 20 - 66) / 12 = 152, so index 13 sits at row 1, column 1: x = 10 + 158 = 168, y = 174
// + 64 = 238. The 35 process buttons fill three rows; the 14 machine buttons fill two rows of 7,
// each 266 wide.
QRect cell(int index, int perRow, int top, int height)
{
    const int width = (vel::ui::kDesignWidth - 2 * kMargin - (perRow - 1) * kGap) / perRow;
    const int r = index / perRow;
    const int c = index % perRow;
    return QRect(kMargin + c * (width + kGap), top + r * (height + kGap), width, height);
}

TouchButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &rect)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    return b;
}

void notice(QWidget *parent, const QString &text) { frm_MSG_001::showMessage(text, parent); }

} // namespace

GeneralListScreen::GeneralListScreen(Edition edition, QWidget *parent)
    : vel::ui::TouchScreen(parent)
    , m_edition(edition)
{
    // The object name is the edition's form name, the same string every query and button fill here
    // passes as its location.
    setObjectName(formName());
    setWindowTitle(QStringLiteral("작업지시목록"));
    buildControls();
}

GeneralListScreen::~GeneralListScreen() = default;

QString GeneralListScreen::formName() const
{
    return QString::fromLatin1(m_edition == Edition::Steps ? kStepListFormName : kJobListFormName);
}

void GeneralListScreen::buildControls()
{
    using namespace vel::ui;

    topBar = new TopBar(this, TopBar::Tab::WorkOrders);

    // Title row: the selection on the title bar, the actions beside it
    // (placed by arrangeTitleRow once the variant has chosen which it shows).
    lblWC_name = new QLabel(this);
    lblWC_name->setObjectName(QStringLiteral("lblWC_name"));
    lblWC_name->setAlignment(Qt::AlignCenter);
    lblWC_name->setFont(houseFont(28, true));
    lblWC_name->setAutoFillBackground(true);
    QPalette pal = lblWC_name->palette();
    pal.setColor(QPalette::Window, colors::titleBar());
    pal.setColor(QPalette::WindowText, colors::titleText());
    lblWC_name->setPalette(pal);

    // Action buttons are created with an empty rectangle; arrangeTitleRow later places the ones
    // left visible.
    const auto action = [&](const char *name, const QString &caption) {
        TouchButton *b = makeButton(this, QString::fromLatin1(name), caption, QRect());
        b->setFont(houseFont(20, true));
        return b;
    };
    btnJakup = action("btnJakup", QStringLiteral("작업등록"));
    btnCancel = action("btnCancel", QStringLiteral("작업취소"));
    btnFind = action("btnFind", QStringLiteral("작업 전체조회"));
    btnStart = action("btnStart", QStringLiteral("작업시작"));
    btnFind->setBackColor(plainColor());
    btnStart->setBackColor(colors::confirm());
    btnCancel->setBackColor(colors::cancel());
    // arrangeTitleRow skips hidden buttons, so a variant that shows either one must do so before
    // Form_Load.
    btnJakup->hide();
    btnCancel->hide();

    m_processArray = new TouchButtonArray(this);
    for (int i = 0; i < kProcessButtons; ++i) {
        TouchButton *b = makeButton(this, QStringLiteral("btnEquipment_%1").arg(i), QString(),
                                    cell(i, kProcessPerRow, kProcessTop, kProcessHeight));
        b->setFont(houseFont(18, true));
        b->setBackColor(plainColor());
        // Process buttons start hidden until lsProcessButtons fills them.
        b->hide();
        m_processArray->add(b);
        btnEquipment << b;
    }

    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(kMargin, kGridTop, kDesignWidth - 2 * kMargin, kGridHeight);
    shareSpareHeightWith(ss);

    m_equipmentArray = new TouchButtonArray(this);
    for (int i = 0; i < kEquipmentButtons; ++i) {
        TouchButton *b = makeButton(this, QStringLiteral("btnEquipment2_%1").arg(i), QString(),
                                    cell(i, kEquipmentPerRow, kEquipmentTop, kEquipmentHeight));
        b->setFont(houseFont(20, true));
        b->setBackColor(plainColor());
        b->hide();
        m_equipmentArray->add(b);
        btnEquipment2 << b;
    }

    connect(m_processArray, &TouchButtonArray::clicked, this, &GeneralListScreen::btnEquipment_Click);
    connect(m_equipmentArray, &TouchButtonArray::clicked, this, &GeneralListScreen::btnEquipment2_Click);
    connect(btnFind, &QAbstractButton::clicked, this, &GeneralListScreen::btnFind_Click);
    connect(btnStart, &QAbstractButton::clicked, this, &GeneralListScreen::btnStart_Click);
    connect(btnJakup, &QAbstractButton::clicked, this, &GeneralListScreen::btnJakup_Click);
    connect(topBar->btnDayReport, &QAbstractButton::clicked, this, &GeneralListScreen::btnDayReport_Click);
    connect(topBar->btnExit, &QAbstractButton::clicked, this, &GeneralListScreen::btnExit_Click);
    connect(topBar->fpBtn1, &QAbstractButton::clicked, this, &GeneralListScreen::fpBtn1_Click);
    connect(ss, &vel::grid::SpreadView::cellClicked, this, &GeneralListScreen::ss_Click);
    // Rows that arrive after the first page are coloured as each batch comes in, through
    // colourRows with that batch's row range.
    connect(ss->spreadModel(), &vel::grid::SpreadModel::fillContinued, this, &GeneralListScreen::colourRows);
}

void GeneralListScreen::arrangeTitleRow()
{
    // The shown actions from the right edge, the title bar up to them.
    int right = vel::ui::kDesignWidth - kMargin;
    // Buttons are placed right to left, and the label takes what is left. With a design width of
    // 1920 and only Start and Find shown, Start is at x = 1690 and Find at x = 1464, which leaves
    // the label 1448 wide starting at x = 10.
    for (TouchButton *b : {btnStart, btnFind, btnCancel, btnJakup}) {
        if (b->isHidden())
            continue;
        b->setGeometry(right - kActionWidth, kTitleTop, kActionWidth, kTitleHeight);
        right -= kActionWidth + kGap;
    }
    lblWC_name->setGeometry(kMargin, kTitleTop, right - kMargin, kTitleHeight);
}

void GeneralListScreen::Form_Load()
{
    arrangeTitleRow();
    // The spread helper must be bound to the grid before the variant lays out its columns, and
    // both must happen before the first query.
    m_spr.Spr(ss);
    lsSpreadInit();
    // The product name is the text that runs long; it takes the spare width.
    ss->setStretchColumn(ss->colFromId(QStringLiteral("품명")));
    // The first fill is the refresh: an unfiltered list, the process buttons, and no machine
    // buttons.
    btnFind_Click();
    clockTick();
}

void GeneralListScreen::layOut(const GridColumn *columns, int count)
{
    // Painting stays off across the whole column set, so the grid lays out
    // its columns once.
    const bool redraw = ss->reDraw();
    ss->setReDraw(false);
    m_spr.SetInit(0, count, 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    for (int i = 0; i < count; ++i) {
        const GridColumn &c = columns[i];
        // Only type 13 columns get the number flag.
        const bool number = c.type == 13;
        m_spr.SetColType(i + 1, QString::fromUtf8(c.header), QString::fromUtf8(c.id), c.width, QString(), c.type, 100,
                         c.decimals, number, c.halign, 2, c.hidden, true, false, false);
    }
    ss->setReDraw(redraw);
}

QString GeneralListScreen::cellText(const char *id, int row) const
{
    // Rows count from 1. Row 0, which activeRow gives when there is none, yields an empty string
    // without asking the grid.
    return row < 1 ? QString() : m_spr.TextWithColID(QString::fromUtf8(id), row);
}

QString GeneralListScreen::cellValue(const char *id, int row) const
{
    return row < 1 ? QString() : m_spr.ValueWithColID(QString::fromUtf8(id), row);
}

int GeneralListScreen::activeRow() const
{
    const int row = ss->activeRow();
    // An active row below 1 or past the loaded rows becomes 0.
    return row >= 1 && row <= ss->loadedRows() ? row : 0;
}

// ---- buttons ------------------------------------------------------------------

void GeneralListScreen::lsProcessButtons()
{
    // When the variant cannot query, every process button is hidden instead of filled.
    if (canQuery())
        vel::ui::fillButtonsFromQuery(btnEquipment, sqlProcessButtons(), formName(), plainColor());
    else
        vel::ui::hideButtonsFrom(btnEquipment, 0, plainColor());
}

void GeneralListScreen::fillEquipmentButtons(const QString &sql)
{
    // A machine list starts with none selected.
    if (canQuery())
        vel::ui::fillButtonsFromQuery(btnEquipment2, sql, formName(), plainColor(), vel::ui::FilledColour::Plain);
    else
        vel::ui::hideButtonsFrom(btnEquipment2, 0, plainColor());
}

TouchButton *GeneralListScreen::selectedProcess() const
{
    // The first shown orange button in list order wins; a hidden button never counts, even if it
    // is still coloured.
    for (TouchButton *b : btnEquipment)
        if (!b->isHidden() && b->backColor() == selectedColor())
            return b;
    return nullptr;
}

TouchButton *GeneralListScreen::selectedMachine() const
{
    // Any colour other than the plain one counts here, unlike the process test, which needs
    // exactly the selected colour.
    for (TouchButton *b : btnEquipment2)
        if (!b->isHidden() && b->backColor() != plainColor())
            return b;
    return nullptr;
}

void GeneralListScreen::showSelection()
{
    const TouchButton *p = selectedProcess();
    const TouchButton *m = selectedMachine();
    // With nothing selected the fields become empty, so lvJakup_* never keep an earlier choice.
    lvJakup_procode = p ? p->tag() : QString();
    lvJakup_proname = p ? p->caption() : QString();
    lvJakup_equipcode = m ? m->tag() : QString();
    lvJakup_equipname = m ? m->caption() : QString();
}

JobRegisterSelection GeneralListScreen::selection() const
{
    JobRegisterSelection s;
    s.processSelected = selectedProcess() != nullptr;
    s.machineSelected = selectedMachine() != nullptr;
    s.processCode = lvJakup_procode;
    s.processName = lvJakup_proname;
    s.equipmentCode = lvJakup_equipcode;
    s.equipmentName = lvJakup_equipname;
    return s;
}

void GeneralListScreen::btnFind_Click()
{
    // All three filter fields are cleared before the query, so the list reads unfiltered and a
    // later lsRequery finds no process to restore.
    m_filter.clear();
    m_filterProcess.clear();
    m_filterMachine.clear();
    lsJakupjisiQuery();
    btnFind->setBackColor(selectedColor());
    lsProcessButtons();
    for (TouchButton *b : btnEquipment)
        b->setBackColor(plainColor());
    // Machine buttons belong to a process; with none chosen, all of them are hidden and plain.
    for (TouchButton *b : btnEquipment2) {
        b->setBackColor(plainColor());
        b->hide();
    }
    lblWC_name->setText(btnFind->caption());
    // This runs after the colours are reset, so lvJakup_* all end up empty.
    showSelection();
}

void GeneralListScreen::lsRequery()
{
    // The codes are copied first because chooseProcess clears m_filterMachine and btnFind_Click
    // clears both, so the members cannot be read after those calls.
    const QString process = m_filterProcess;
    const QString machine = m_filterMachine;
    const auto shownWithTag = [](const QList<TouchButton *> &buttons, const QString &tag) -> TouchButton * {
        for (TouchButton *b : buttons)
            if (!b->isHidden() && b->tag() == tag)
                return b;
        return nullptr;
    };
    // Process buttons are read again only when a process is to be restored; otherwise
    // btnFind_Click below refills them itself.
    if (!process.isEmpty())
        lsProcessButtons();
    TouchButton *p = process.isEmpty() ? nullptr : shownWithTag(btnEquipment, process);
    // No process filter, or a process no longer among the shown buttons, falls back to the
    // refresh.
    if (!p) {
        btnFind_Click();
        return;
    }
    chooseProcess(p);
    // chooseProcess has just refilled the machine buttons, so the machine is looked up among the
    // current ones. If it is absent, only the process filter stays.
    if (TouchButton *m = machine.isEmpty() ? nullptr : shownWithTag(btnEquipment2, machine))
        chooseMachine(m);
    // The list is read once, at the end, because chooseProcess and chooseMachine only set colours
    // and the filter.
    lsJakupjisiQuery();
}

void GeneralListScreen::chooseProcess(TouchButton *process)
{
    for (TouchButton *b : btnEquipment)
        b->setBackColor(plainColor());
    btnFind->setBackColor(plainColor());
    process->setBackColor(selectedColor());
    lblWC_name->setText(process->caption());
    // Choosing a process drops any machine filter and reloads that process's machine buttons, all
    // of them plain.
    m_filter = processFilter(process->tag());
    m_filterProcess = process->tag();
    m_filterMachine.clear();
    fillEquipmentButtons(sqlEquipmentButtons(process->tag()));
    showSelection();
}

void GeneralListScreen::chooseMachine(TouchButton *machine)
{
    for (TouchButton *b : btnEquipment2)
        b->setBackColor(plainColor());
    btnFind->setBackColor(plainColor());
    machine->setBackColor(selectedColor());
    const TouchButton *process = selectedProcess();
    if (!process)
        process = btnEquipment.first();
    m_filter = machineFilter(machine->tag(), process->tag());
    m_filterProcess = process->tag();
    m_filterMachine = machine->tag();
    // The title shows the process, then the machine in parentheses, for example "A (B)" for
    // process A and machine B.
    lblWC_name->setText(process->caption() + QStringLiteral(" ") + QStringLiteral("(") + machine->caption()
                        + QStringLiteral(")"));
    showSelection();
}

void GeneralListScreen::btnEquipment_Click(int index)
{
    // value() returns null for an index outside the list, so a stray index does nothing.
    TouchButton *pressed = btnEquipment.value(index);
    if (!pressed)
        return;
    chooseProcess(pressed);
    lsJakupjisiQuery();
}

void GeneralListScreen::btnEquipment2_Click(int index)
{
    TouchButton *pressed = btnEquipment2.value(index);
    if (!pressed)
        return;
    chooseMachine(pressed);
    lsJakupjisiQuery();
}

void GeneralListScreen::ss_Click(int, int)
{
    const int row = activeRow();
    if (row < 1)
        return;
    // The row's codes are read before the machine buttons are refilled for that row.
    const QString processCode = cellText("공정코드", row);
    const QString equipmentCode = cellText("설비코드", row);
    for (TouchButton *b : btnEquipment)
        b->setBackColor(!b->isHidden() && b->tag() == processCode ? selectedColor() : plainColor());
    // The fill leaves every machine button plain, so the row's machine is coloured only after it.
    fillEquipmentButtons(sqlRowEquipment(row));
    for (TouchButton *b : btnEquipment2)
        b->setBackColor(!b->isHidden() && b->tag() == equipmentCode ? selectedColor() : plainColor());
    const TouchButton *p = selectedProcess();
    const TouchButton *m = selectedMachine();
    // When the row's codes match no shown button, the title still shows the space and the
    // parentheses around empty names.
    lblWC_name->setText((p ? p->caption() : QString()) + QStringLiteral(" ") + QStringLiteral("(")
                        + (m ? m->caption() : QString()) + QStringLiteral(")"));
    // The list and m_filter stay as they were; only the buttons, the title and lvJakup_* follow
    // the row.
    btnFind->setBackColor(plainColor());
    showSelection();
}

// ---- the list -------------------------------------------------------------------

void GeneralListScreen::lsJakupjisiQuery()
{
    if (!canQuery()) {
        // Zero rows empties the grid, so no earlier rows stay listed.
        ss->setMaxRows(0);
        return;
    }
    // The list shows its first rows at once; the rest follows once they
    // are painted, and is coloured as it arrives (colourRows).
    const QString sql = sqlList(m_filter);
    // On -99 the reconnect is offered, and the list is read once more only if the connection is
    // open afterwards. A second failure is not retried.
    if (m_spr.SetbindRSFirst(sql, formName()) == -99) {
        // The grid stays silent when the link is gone; a home screen has no
        // other way back, so it offers the reconnect and lists again once
        // the database answers.
        gsDBRetry();
        if (gCon && gCon->State() == vel::db::Connection::adStateOpen)
            m_spr.SetbindRSFirst(sql, formName());
    }
    // Only the rows loaded so far are coloured here; later rows are coloured through
    // fillContinued.
    colourRows(1, ss->loadedRows());
}

void GeneralListScreen::colourRows(int first, int last)
{
    // One paint pause over all rows: each colour would otherwise lay the
    // grid out again, a whole list's worth of times.
    vel::grid::PaintPause pause(ss);
    const int cols = ss->maxCols();
    // Rows whose rowColor is empty keep the colour the bind gave them.
    for (int row = first; row <= last; ++row)
        if (const std::optional<QColor> c = rowColor(row))
            m_spr.SetColor(1, cols, row, row, *c);
}

std::optional<QColor> GeneralListScreen::statusColor(const QString &status)
{
    // Done rows are green, running rows light yellow and not-done rows white; any other status
    // returns no colour.
    if (status == kDone)
        return QColor(0, 192, 0);
    if (status == kRunning)
        return QColor(255, 255, 128);
    if (status == kNotDone)
        return QColor(255, 255, 255);
    return std::nullopt;
}

std::optional<QColor> GeneralListScreen::rowColor(int row) const { return statusColor(cellText("완료여부", row)); }

// ---- start and hand-over -----------------------------------------------------------

GeneralStartInput GeneralListScreen::startInput() const
{
    const bool steps = m_edition == Edition::Steps;
    GeneralStartInput in;
    in.edition = m_edition;
    in.processSelected = selectedProcess() != nullptr;
    in.machineSelected = selectedMachine() != nullptr;
    const int row = activeRow();
    in.hasRow = row >= 1;
    // Without a row the remaining fields stay empty. planGeneralStart refuses on hasRow before it
    // reads any of them.
    if (!in.hasRow)
        return in;
    in.status = cellText("완료여부", row);
    in.workOrder = cellText(steps ? "전체작업지시번호" : "작업지시번호", row);
    in.job = cellText(steps ? "작업지시번호" : "지시순번", row);
    if (steps)
        in.sequence = cellText("지시순번", row);
    in.processCode = cellText("공정코드", row);
    in.equipmentCode = cellText("설비코드", row);
    in.productCode = cellText("품번코드", row);
    in.orderQty = cellValue("작업지시수량", row);
    in.produced = cellValue("양품수량", row);
    in.instructionDate = cellText("지시일자", row);
    in.workerCode = cellText("작업자코드", row);
    in.workers = cellValue("작업인원", row);
    return in;
}

GeneralRunJob GeneralListScreen::runJobOf(int row) const
{
    const bool steps = m_edition == Edition::Steps;
    GeneralRunJob job;
    const QString processCode = cellText("공정코드", row);
    job.lvEquipment_code = cellText("설비코드", row);
    job.lblseq = cellText(steps ? "작업지시번호" : "지시순번", row);
    job.lblProcess_code = processCode;
    // On row 0 every field comes out empty: cellText checks the row itself, and the value reads
    // are guarded here. Steps pass "0" as the bad count rather than reading a column.
    job.lblTotal_OK = row < 1 ? QString() : cellValue("양품수량", row);
    job.lblTotal_Bad = steps || row < 1 ? QStringLiteral("0") : cellValue("불량수량", row);
    job.lblWan_Yn = steps ? cellText("완제품유무", row) : QString();
    return job;
}

void GeneralListScreen::btnStart_Click()
{
    const GeneralStartInput in = startInput();
    const JobStartResult r = lsGeneralStart(in, gCon, formName());
    switch (r.outcome) {
    // Refused and Taken show each message in turn; only Taken reads the list again, because the
    // row changed under the operator.
    case JobStartOutcome::Refused:
    case JobStartOutcome::Taken:
        for (const QString &m : r.messages)
            notice(this, m);
        if (r.outcome == JobStartOutcome::Taken)
            lsJakupjisiQuery(); // the row as it stands now
        return;
    // No message here, because the error handler has already reported the failure.
    case JobStartOutcome::QueryFailed: return; // the error handler has reported it
    case JobStartOutcome::SaveFailed:
        vel::gfMsgBox(QStringLiteral("저장실패"), vel::MsgButtons::Ok, vel::MsgIcon::Critical, QStringLiteral("오류"));
        return;
    case JobStartOutcome::Started: break;
    }

    // The run job is built from the active row, and the record number comes from the start result.
    GeneralRunJob job = runJobOf(activeRow());
    job.lblOp_seq_sub = r.record;
    openGeneralRunScreen(job, this);
}

void GeneralListScreen::btnDayReport_Click()
{
    const int row = activeRow();
    // With no active row the status is empty, so neither message fires and the run job comes out
    // empty.
    const QString status = cellText("완료여부", row);
    if (status == kNotDone) {
        notice(this, QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
        return;
    }
    if (status == kDone) {
        notice(this, QStringLiteral("완료된 품번입니다."));
        return;
    }
    GeneralRunJob job = runJobOf(row);
    if (row >= 1) {
        const QVariant record = gfGetValue(sqlRunningRecord(job.lblseq), gCon, formName());
        // An invalid value means the read failed. A valid but empty value falls through to the
        // empty check below.
        if (!record.isValid())
            return; // the error handler has reported it; no job to open
        job.lblOp_seq_sub = record.toString();
    }
    // Nothing to show (a machine chosen with no row listed, a running row
    // without its record): the run screen would open empty without a word,
    // so the operator is told here and stays on the list.
    if (job.lblOp_seq_sub.isEmpty()) {
        notice(this, QStringLiteral("가동중인 작업이 없습니다."));
        return;
    }
    openGeneralRunScreen(job, this);
}

void GeneralListScreen::btnJakup_Click()
{
    // A registered job shows on the list at once, under the selection it
    // was registered for.
    if (frm_S_Jakup *d = openJobRegistration(selection(), this))
        connect(d, &frm_S_Jakup::registered, this, &GeneralListScreen::lsRequery, Qt::UniqueConnection);
}

void GeneralListScreen::btnExit_Click() { vel::screens::exitProgram(this); }

void GeneralListScreen::fpBtn1_Click() { showMinimized(); }

// The top bar's time comes from vel::now(), the same clock a start reads.
void GeneralListScreen::clockTick() { topBar->showTime(vel::now()); }

} // namespace vel::general
