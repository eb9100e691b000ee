/*
 * Runs the self-inspection screen for one quality job: a title band, a four-row header of job
 * values, a verdict box, the product picture and a grid of inspection items. open() builds the
 * screen, lsOpen fills the header from the job and the database, and lsQuery binds the items along
 * with their stored judgements. Touching a measurement cell opens a keypad and rejudges the row
 * against its MIN and MAX, which also refreshes the verdict. Save and delete both collect every
 * label and row through inspectionInput. execScreen blocks until the screen hides itself.
 */
#include "frm_s_jajutest.h"

#include "frm_s_jaju_employee.h"

#include "quality/inspectionjudge.h"
#include "quality/inspectionsql.h"
#include "quality/productpicture.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_004.h"
#include "dialogs/frmkey2.h"
#include "grid/cellformat.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/run/runpanel.h"
#include "ui/housestyle.h"
#include "ui/imageviewer.h"
#include "ui/resizer.h"
#include "ui/touchbutton.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QHideEvent>
#include <QLabel>
#include <QRadioButton>

using vel::screens::run::hiddenLabel;
using vel::screens::run::panelLabel;
using vel::screens::run::TouchLabel;
using namespace vel::quality;

namespace {

// Marks failed judgements and failing measurements and colours the fail option's text; kBlack
// restores a passing cell.
const QColor kRed(255, 0, 0); // 255
const QColor kBlack(0, 0, 0); // 0

// Column identifiers the screen reads by name.
const QString kItemLineId = QStringLiteral("세부출하검사번호");
// Columns are addressed by these identifiers, which must match the id field of the kColumns
// entries.
const QString kItemNameId = QStringLiteral("항목명");
const QString kMinId = QStringLiteral("MIN");
const QString kMaxId = QStringLiteral("MAX");
const QString kJudgementId = QStringLiteral("판정");
const QString kRemarkId = QStringLiteral("비고");
const QString kInspectorNoId = QStringLiteral("검사자사번");
const QString kCompleteId = QStringLiteral("등록완료유무");
const QString kInspectorId = QStringLiteral("검사자");

// The 25 columns: identifier, text of the second header row, width, shown,
// editable, horizontal alignment, several lines.
struct Column {
    const char *id;
    const char *caption;
    double width;
    bool shown;
    bool editable;
    int halign;
    bool multiLine;
};
constexpr int L = vel::grid::HAlignLeft;
constexpr int C = vel::grid::HAlignCenter;
// Entry i becomes grid column i + 1 in lsSpreadInit. Hidden columns still exist in the grid and
// can be read by id; they differ only in their shown and editable flags.
const Column kColumns[] = {
    {"세부출하검사번호", "세부출하검사번호", 20, false, false, L, false},
    {"유형명", "유형명", 12, true, false, L, false},
    {"검사항목코드", "검사항목코드", 10, false, false, C, false},
    {"항목명", "항목명", 15, true, false, L, false},
    {"기준", "기준", 25, true, false, L, true},
    {"MIN", "MIN", 7, true, false, C, false},
    {"MAX", "MAX", 7, true, false, C, false},
    {"단위", "단위", 5, true, false, C, false},
    {"검사구", "검사구", 6, false, false, C, false},
    {"시료수", "시료수", 8, true, false, C, false},
    {"x1", "1회", 15, true, true, C, false},
    {"x2", "2회", 15, true, true, C, false},
    {"x3", "3회", 15, true, true, C, false},
    {"x4", "1회", 7, false, true, C, false},
    {"x5", "2회", 7, false, true, C, false},
    {"x6", "3회", 7, false, true, C, false},
    {"x7", "1회", 7, false, true, C, false},
    {"x8", "2회", 7, false, true, C, false},
    {"x9", "3회", 7, false, true, C, false},
    {"검사확인", "검사확인", 15, false, true, C, false},
    {"판정", "판정", 8, true, false, C, false},
    {"비고", "비고", 13, false, true, C, false},
    {"검사자사번", "검사자사번", 13, false, true, C, false},
    {"등록완료유무", "등록완료유무", 13, false, true, C, false},
    {"검사자", "검사자", 13, false, true, C, false},
};
// Here this is 25, and lsSpreadInit creates exactly this many columns.
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));

// Captions over the columns on the first header row: column, columns
// spanned, text, header rows spanned.
struct Span {
    const char *col;
    int cols;
    const char *text;
    const char *rows;
};
// Each entry goes to SPCellSpan with its start column and header-row span given as text; an entry
// with "2" rows covers both header rows.
const Span kSpans[] = {
    {"0", 1, "", "2"},        {"2", 3, "검사항목", "1"}, {"5", 4, "SPEC", "1"},      {"11", 1, "초물", "2"},
    {"12", 1, "중물", "2"},   {"13", 1, "종물", "2"},    {"20", 1, "검사확인", "2"}, {"9", 1, "검사구", "2"},
    {"10", 1, "시료수", "2"}, {"21", 1, "판정", "2"},    {"22", 1, "비고", "2"},
};

// Every touch button on the screen uses the 20-point bold house font and carries an object name.
vel::ui::TouchButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                                 const QColor &back)
{
    auto *b = new vel::ui::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFont(vel::ui::houseFont(20, true));
    b->setBackColor(back);
    return b;
}

QLabel *caption(QWidget *parent, const QString &text, const QRect &rect)
{
    return panelLabel(parent, nullptr, rect, vel::screens::run::kCaptionBack, 18, true, text);
}

QLabel *value(QWidget *parent, const char *name, const QRect &rect)
{
    return panelLabel(parent, name, rect, QColor(255, 255, 255), 20, true);
}

// The picker is disabled and starts at today's date from vel::now(). lsQuery passes dtptest_date
// to sqlInspectionList, and inspectionInput saves it.
QDateEdit *datePicker(QWidget *parent, const char *name, const QRect &rect)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setGeometry(rect);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setAlignment(Qt::AlignCenter);
    d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    d->setFont(vel::ui::houseFont(20, true));
    d->setDate(vel::now().date());
    d->setEnabled(false);
    return d;
}

// The style sheet sets the text colour and enlarges the indicator to 34 pixels for touch use.
QRadioButton *option(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QColor &color)
{
    auto *o = new QRadioButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    o->setGeometry(rect);
    o->setFont(vel::ui::houseFont(22, true));
    o->setStyleSheet(QStringLiteral("QRadioButton { color: %1; spacing: 12px; }"
                                    "QRadioButton::indicator { width: 34px; height: 34px; }")
                         .arg(color.name()));
    return o;
}

} // namespace

// Builds every widget at fixed coordinates on the design canvas, connects the grid and button
// signals, and then lays out the grid's columns. The header and the grid stay empty until lsOpen
// runs.
frm_S_jajutest::frm_S_jajutest(QWidget *parent) : vel::ui::TouchScreen(parent)
{
    using vel::ui::colors::titleBar;
    setObjectName(QStringLiteral("frm_S_jajutest"));
    setWindowTitle(kJajuCaption);

    // Title band: caption, clock, the two buttons.
    auto *band =
        panelLabel(this, "lblCaption", QRect(0, 0, vel::ui::kDesignWidth, 92), titleBar(), 30, true, kJajuCaption);
    band->setFrameShape(QFrame::NoFrame);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    band->setIndent(28);
    lblDate = panelLabel(this, "lblDate", QRect(1060, 9, 250, 74), titleBar(), 20, true);
    lblDate->setFrameShape(QFrame::NoFrame);
    lblTime = panelLabel(this, "lblTime", QRect(1310, 9, 200, 74), titleBar(), 20, true);
    lblTime->setFrameShape(QFrame::NoFrame);
    btn_Savejaju = makeButton(this, "btn_Savejaju", QStringLiteral("등     록"), QRect(1530, 9, 180, 74),
                              vel::ui::colors::confirm());
    btnExit =
        makeButton(this, "btnExit", QStringLiteral("취      소"), QRect(1720, 9, 190, 74), vel::ui::colors::cancel());
    // The delete action is a hidden one-button array at index 0, and btn_deletejaju_Click ignores
    // any other index.
    btn_deletejaju = new vel::ui::TouchButtonArray(this);
    auto *remove = makeButton(this, "btn_deletejaju(0)", QStringLiteral("초중종검사삭제"), QRect(760, 9, 260, 74),
                              vel::ui::colors::button());
    remove->setVisible(false);
    btn_deletejaju->add(remove, 0);

    // Header: caption boxes beside their values, four rows.
    constexpr int kCapW = 190;
    // Header rows start at y = 104 and are 72 pixels apart, each box 64 high. Row 3 therefore
    // spans 320 to 384, leaving a gap above the grid at 396.
    const auto rowY = [](int r) { return 104 + r * 72; };
    const auto box = [&](int x, int r, int w) { return QRect(x, rowY(r), w, 64); };
    caption(this, QStringLiteral("작업번호"), box(10, 0, kCapW));
    lbl_seq = value(this, "lbl_seq", box(10 + kCapW, 0, 320));
    caption(this, QStringLiteral("작업일자"), box(530, 0, kCapW));
    dtpSt_date = datePicker(this, "dtpSt_date", box(530 + kCapW, 0, 240));
    caption(this, QStringLiteral("검사일"), box(970, 0, kCapW));
    dtptest_date = datePicker(this, "dtptest_date", box(970 + kCapW, 0, 240));

    caption(this, QStringLiteral("품    번"), box(10, 1, kCapW));
    lblpumbun = value(this, "lblpumbun", box(10 + kCapW, 1, 320));
    caption(this, QStringLiteral("품    명"), box(530, 1, kCapW));
    lblproduct_name = value(this, "lblproduct_name", box(530 + kCapW, 1, 680));

    caption(this, QStringLiteral("초중종검사번호"), box(10, 2, kCapW));
    lbl_jaju_num = value(this, "lbl_jaju_num", box(10 + kCapW, 2, 320));
    caption(this, QStringLiteral("기준서번호"), box(530, 2, kCapW));
    lbltest_num = value(this, "lbltest_num", box(530 + kCapW, 2, 240));
    caption(this, QStringLiteral("주/야"), box(970, 2, kCapW));
    lbljuya = value(this, "lbljuya", box(970 + kCapW, 2, 240));

    caption(this, QStringLiteral("검사자"), box(10, 3, kCapW));
    lbl_employee =
        panelLabel<TouchLabel>(this, "lbl_employee", box(10 + kCapW, 3, 320), vel::screens::run::kTouchBack, 20, true);
    auto *verdict = panelLabel(this, "fraVerdict", box(530, 3, 870), QColor(255, 255, 255), 20, true);
    // Marks the verdict box for the Resizer as a container; the three options are its children.
    verdict->setProperty(vel::ui::Resizer::kContainerProperty, true);
    optPass = option(verdict, "optPass", QStringLiteral(" 합  격"), QRect(30, 6, 250, 52), QColor(0, 0, 0));
    optNotpass = option(verdict, "optNotpass", QStringLiteral(" 불 합 격"), QRect(300, 6, 270, 52), kRed);
    optCheck = option(verdict, "optCheck", QStringLiteral("입력완료"), QRect(620, 6, 240, 52), QColor(0, 0, 0));
    // The pass and fail options exclude each other inside the verdict box, but the input-complete
    // option is checked independently of them.
    optCheck->setAutoExclusive(false);

    imgProduct =
        panelLabel<TouchLabel>(this, "imgProduct", QRect(1420, 104, 490, 280), QColor(255, 255, 255), 12, false);
    imgProduct->setScaledContents(true);

    // These labels hold values the operator never sees: inspectionInput reads the product code,
    // sample count and employee number from them, and lbldelete_type receives the delete
    // confirmation's answer.
    lblproduct_code = hiddenLabel(this, "lblproduct_code");
    lblipha_su = hiddenLabel(this, "lblipha_su");
    lblemployee_no = hiddenLabel(this, "lblemployee_no");
    lbldelete_type = hiddenLabel(this, "lbldelete_type");

    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(10, 396, 1900, 634);
    shareSpareHeightWith(ss);

    connect(ss, &vel::grid::SpreadView::cellClicked, this, &frm_S_jajutest::ss_Click);
    connect(ss, &vel::grid::SpreadView::cellChanged, this, &frm_S_jajutest::ss_Change);
    connect(lbl_employee, &TouchLabel::clicked, this, &frm_S_jajutest::lbl_employee_Click);
    connect(imgProduct, &TouchLabel::clicked, this, &frm_S_jajutest::imgProduct_Click);
    connect(btn_Savejaju, &QAbstractButton::clicked, this, &frm_S_jajutest::btn_Savejaju_Click);
    connect(btnExit, &QAbstractButton::clicked, this, &frm_S_jajutest::btnExit_Click);
    connect(btn_deletejaju, &vel::ui::TouchButtonArray::clicked, this, &frm_S_jajutest::btn_deletejaju_Click);

    // The grid helper must be attached to ss before lsSpreadInit uses it to lay out the columns
    // and header.
    m_spr.Spr(ss);
    lsSpreadInit();
    clockTick();
}

frm_S_jajutest::~frm_S_jajutest() = default;

// Returns false without showing anything when the job is not loaded. Otherwise the screen lives on
// the stack for this call, and open returns whether a save succeeded before it closed.
bool frm_S_jajutest::open(const QualityJob &job, QWidget *over)
{
    if (!job.loaded())
        return false;
    frm_S_jajutest screen(over);
    screen.lsOpen(job);
    return screen.execScreen();
}

// The header labels are filled first because lsQuery reads the product code, work order and shift
// back from them. The picture comes last because lsProductImage needs a bound grid row.
void frm_S_jajutest::lsOpen(const QualityJob &job)
{
    lblproduct_code->setText(job.productCode);
    lbl_seq->setText(job.workOrder);
    lbljuya->setText(job.juya);
    lblpumbun->setText(job.pumbun);
    lblproduct_name->setText(job.productName);

    // The product's current standard number, which selects the picture and, when nothing is
    // stored, the sample count.
    const QString standard = gfGetValue(sqlCurrentStandard(job.productCode), gCon, kJajuCaption).toString();
    lbltest_num->setText(standard);
    const RowValues stored =
        gfGetRow(sqlStoredHeader(job.productCode, shiftFlag(job.juya), job.workOrder), gCon, kJajuCaption);
    // Column 0 of the stored header is the inspection number and column 2 the quantity. An empty
    // number means nothing has been saved for this work order and shift.
    const QString storedNumber = stored[0].toString();
    if (!storedNumber.isEmpty()) {
        lbl_jaju_num->setText(storedNumber);
        const QString quantity = stored[2].toString();
        // A numeric quantity is rewritten through numberText; any other text is kept as stored.
        const auto n = vel::readNumber(quantity);
        lblipha_su->setText(n ? vel::numberText(*n) : quantity);
    } else {
        lbl_jaju_num->clear();
        // With nothing stored, the inspection number stays empty and the sample count is the
        // largest one the standard asks for.
        lblipha_su->setText(gfGetValue(sqlLargestSampleCount(standard), gCon, kJajuCaption).toString());
    }
    lsQuery();
    lsProductImage(standard);
}

// Shows the screen application-modal and waits in a nested event loop until hideEvent emits
// unloaded. The visibility check keeps the loop from starting when show left the screen hidden,
// since nothing would then end it.
bool frm_S_jajutest::execScreen()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    if (isVisible()) {
        QEventLoop loop;
        connect(this, &frm_S_jajutest::unloaded, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_saved;
}

// Only hides made by code, such as the hide() in lsReload, end the loop in execScreen; a hide sent
// by the window system leaves it waiting.
void frm_S_jajutest::hideEvent(QHideEvent *event)
{
    vel::ui::TouchScreen::hideEvent(event);
    if (!event->spontaneous())
        emit unloaded();
}

void frm_S_jajutest::clockTick()
{
    const QDateTime now = vel::now();
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void frm_S_jajutest::lsSpreadInit()
{
    m_spr.SetInit(0, kColumnCount, 40, 0, 15, false, true, false, QStringLiteral("2"), true);
    m_spr.SetHeadInit(1, 12, true, 40);
    // Columns are numbered from 1, and each column's hidden and locked flags are the inverses of
    // its shown and editable flags in kColumns.
    for (int c = 1; c <= kColumnCount; ++c) {
        const Column &k = kColumns[c - 1];
        m_spr.SetColType(c, QString::fromUtf8(k.caption), QString::fromUtf8(k.id), k.width, QString(),
                         vel::grid::CellTypeEdit, 100, 0, false, k.halign, vel::grid::VAlignCenter, !k.shown,
                         !k.editable, false, k.multiLine, QVariant(), QStringLiteral("-999"));
    }
    for (const Span &s : kSpans)
        m_spr.SPCellSpan(QString::fromLatin1(s.col), s.cols, QString::fromUtf8(s.text), QStringLiteral("-1000"),
                         QString::fromLatin1(s.rows));
}

// Returns the text of the cell in the column with this identifier; the row is narrowed to qint16
// for the grid helper.
QString frm_S_jajutest::cell(const QString &columnId, int row) const
{
    return m_spr.GetCellText(columnId, qint16(row));
}

// Binds the inspections for this product, work order, shift and test date, then reads the header
// values from row 1. When there are no rows, the inspector labels and the options keep what they
// had.
void frm_S_jajutest::lsQuery()
{
    gSql =
        sqlInspectionList(lblproduct_code->text(), lbl_seq->text(), shiftFlag(lbljuya->text()), dtptest_date->date());
    m_spr.SetbindRS(gSql, kJajuCaption);
    if (ss->maxRows() < 1)
        return;
    lbl_employee->setText(cell(kInspectorId, 1));
    QString inspector = cell(kInspectorNoId, 1);
    // Without an inspector of its own the inspection shows the work order's
    // employee; it is also the one saved.
    if (inspector.isEmpty())
        inspector = gfGetValue(sqlWorkOrderEmployee(lbl_seq->text()), gCon, kJajuCaption).toString();
    lblemployee_no->setText(inspector);
    // The completion flag is stored as the text "1"; any other value leaves the input-complete
    // option unchecked.
    optCheck->setChecked(cell(kCompleteId, 1) == QLatin1String("1"));

    // The stored judgements as they were saved: failed ones in red, the
    // verdict from them.
    const int judgement = ss->colFromId(kJudgementId);
    for (int row = 1; row <= ss->maxRows(); ++row)
        if (cell(kJudgementId, row) == kJudgeFail)
            m_spr.SetForeColor(judgement, row, kRed);
    lsTotalJudge();
}

// Loads nothing when the grid has no active row, so an empty inspection shows no picture and
// m_picture keeps its previous value.
void frm_S_jajutest::lsProductImage(const QString &standard)
{
    if (ss->activeRow() < 1)
        return;
    m_picture = vel::quality::productPicture(standard, gCon, kJajuCaption);
    imgProduct->setPixmap(m_picture);
}

// Responds only to rows inside the grid and to columns that take keypad entry. The typed value is
// written by column id, and the row is rejudged at once.
void frm_S_jajutest::ss_Click(int col, int row)
{
    if (row < 1 || row > ss->maxRows())
        return;
    const QString id = m_spr.GetColID(col);
    if (!takesKeypadEntry(id))
        return;
    // The keypad stands beside the touched cell.
    QWidget at(ss->viewport());
    at.setGeometry(ss->cellRect(col, row));
    // The keypad title joins the item name to the text of the column's first header row.
    const QString title = cell(kItemNameId, row) + QStringLiteral(" · ") + ss->spreadModel()->headerText(col, 0);
    const QString typed = frmKey2_jaju::ask(this, title, &at);
    if (typed.isEmpty())
        return; // cancelled: the cell keeps its value
    m_spr.TextWithColID(id, row, typed);
    lsJudgeRow(col, row);
}

// Edits made in the grid itself are judged the same way as keypad entries.
void frm_S_jajutest::ss_Change(int col, int row) { lsJudgeRow(col, row); }

// Rejudges one row from its MIN, MAX and first three measurements: it sets the judgement text and
// colour, turns each failing measurement red, then checks sheet-wide completion and the verdict.
// Rows outside the grid and columns that rejudgesRow rejects change nothing.
void frm_S_jajutest::lsJudgeRow(int col, int row)
{
    if (row < 1 || row > ss->maxRows() || !rejudgesRow(m_spr.GetColID(col)))
        return;
    const ShownMeasurements values{cell(measurementColumn(1), row), cell(measurementColumn(2), row),
                                   cell(measurementColumn(3), row)};
    const RowJudgement j = judgeRow(cell(kMinId, row), cell(kMaxId, row), values);
    m_spr.TextWithColID(kJudgementId, row, j.text());
    m_spr.SetForeColor(ss->colFromId(kJudgementId), row, j.pass ? kBlack : kRed);
    // failing holds one flag per shown measurement, with index 0 for measurement 1.
    for (int n = 1; n <= 3; ++n)
        m_spr.SetForeColor(ss->colFromId(measurementColumn(n)), row, j.failing[size_t(n - 1)] ? kRed : kBlack);

    // Every row's three shown measurements decide whether input is complete; this option is only
    // ever checked here, never cleared.
    QList<ShownMeasurements> rows;
    for (int r = 1; r <= ss->maxRows(); ++r)
        rows.append({cell(measurementColumn(1), r), cell(measurementColumn(2), r), cell(measurementColumn(3), r)});
    if (inputComplete(rows))
        optCheck->setChecked(true);
    m_spr.KeyUpdateChk(0, row, this);
    lsTotalJudge();
}

// Collects every row's judgement text, and sheetPasses picks the pass or fail option. Checking one
// clears the other because they are auto-exclusive radio buttons in the same box.
void frm_S_jajutest::lsTotalJudge()
{
    QStringList judgements;
    for (int row = 1; row <= ss->maxRows(); ++row)
        judgements << cell(kJudgementId, row);
    (sheetPasses(judgements) ? optPass : optNotpass)->setChecked(true);
}

// The picker writes the chosen name and number straight into lbl_employee and lblemployee_no, so
// the next save uses that inspector.
void frm_S_jajutest::lbl_employee_Click()
{
    frm_S_jaju_employee picker(lbl_employee, lblemployee_no, this);
    picker.exec();
}

void frm_S_jajutest::imgProduct_Click() { gsShowImage(m_picture); }

// Takes a snapshot of the header labels, the options and every grid row, all nine measurement
// columns included, for the save and delete plans; it changes nothing.
InspectionInput frm_S_jajutest::inspectionInput() const
{
    InspectionInput in;
    in.lblproduct_code = lblproduct_code->text();
    in.lbl_seq = lbl_seq->text();
    in.lbltest_num = lbltest_num->text();
    in.lbljuya = lbljuya->text();
    in.lblipha_su = lblipha_su->text();
    in.lbl_jaju_num = lbl_jaju_num->text();
    in.lblemployee_no = lblemployee_no->text();
    in.optCheck = optCheck->isChecked();
    in.optPass = optPass->isChecked();
    in.dtptest_date = dtptest_date->date();
    for (int row = 1; row <= ss->maxRows(); ++row) {
        LineValues line;
        line.itemName = cell(kItemNameId, row);
        line.itemLine = cell(kItemLineId, row);
        for (int n = 1; n <= 9; ++n)
            line.x[size_t(n - 1)] = cell(measurementColumn(n), row);
        line.check = cell(kCheckColumn, row);
        line.judgement = cell(kJudgementId, row);
        line.remark = cell(kRemarkId, row);
        in.rows.append(line);
    }
    return in;
}

// Plans the save from the current input, runs it, and shows each resulting message in turn. Only a
// successful save marks the screen saved and closes it; otherwise the operator stays on the
// screen.
void frm_S_jajutest::btn_Savejaju_Click()
{
    const InspectionSavePlan plan = planInspectionSave(inspectionInput(), gCon, kJajuCaption);
    const InspectionSaveResult result = runInspectionSave(plan, gCon, kJajuCaption);
    for (const QString &message : result.messages)
        frm_MSG_001::showMessage(message, this);
    if (result.saved()) {
        m_saved = true;
        lsReload();
    }
}

// Deletes only through button 0, and only when the plan is ready. The confirmation dialog writes
// its answer into lbldelete_type, and any answer other than "OK" counts as cancelled. A successful
// delete closes the screen without setting m_saved.
void frm_S_jajutest::btn_deletejaju_Click(int index)
{
    if (index != 0)
        return;
    const InspectionDeletePlan plan = planInspectionDelete(inspectionInput());
    if (!plan.ready)
        return;
    frm_MSG_004 confirm(lbldelete_type, this);
    confirm.exec();
    if (lbldelete_type->text() != QLatin1String("OK")) {
        frm_MSG_001::showMessage(QStringLiteral("삭제가 취소되었습니다."), this);
        return;
    }
    if (!runInspectionDelete(plan, gCon, kJajuCaption))
        return; // reported by the error handler; the screen stays
    frm_MSG_001::showMessage(QStringLiteral("초중종검사가 삭제되었습니다."), this);
    lsReload();
}

// Cancel closes without saving, and m_saved keeps any earlier save.
void frm_S_jajutest::btnExit_Click() { lsReload(); }

// A hide from code is what ends the event loop in execScreen, through hideEvent.
void frm_S_jajutest::lsReload() { hide(); }
