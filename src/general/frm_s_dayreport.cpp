/*
 * Drives the general-edition run screen. It shows one production record of the selected machine
 * with its job's fields, a component grid whose lots are allocated to the quantity produced, and
 * buttons for the machines that have work in progress. lsOpen or a machine button sets
 * lvEquipment_code and calls lsQuery. lsQuery refreshes the machine buttons, loads the record into
 * the labels through the step query or else the single-table query, rebinds the component grid and
 * has allocateLots spread the quantities over lots. The labels carry the state: hidden ones hold
 * the keys and counts that the dialogs, the allocation and the job end read, and m_chosen keeps
 * hand-picked lots only for m_chosenRecord. btnEnd_Click hands the labels and grid rows to
 * lsGeneralJobEnd and, when the result clears the screen, empties everything.
 */
#include "frm_s_dayreport.h"

#include "dayreportsql.h"
#include "frm_s_badqty.h"
#include "frm_s_jakupjisi_list.h"
#include "frm_s_lot_select.h"
#include "frm_s_operation_sheet.h"
#include "generaljobend.h"
#include "generallistscreen.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "dialogs/timeentryform.h"
#include "grid/cellformat.h"
#include "grid/spreadmodel.h"
#include "grid/spreadpalette.h"
#include "grid/spreadview.h"
#include "quality/qualitybuttons.h"
#include "screens/navigation.h"
#include "screens/run/jobend.h"
#include "screens/run/runpanel.h"
#include "screens/run/runscreensql.h"
#include "screens/run/workercount.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QLocale>
#include <QTimer>

using namespace vel::screens::run;
using vel::general::LotRow;
using vel::ui::TouchButton;

namespace {

// The object name, the form of the bound grid, and the location passed to the job end.
const QString kFormName = QString::fromLatin1(vel::general::kGeneralRunFormName);
// The window title, and also the location every query of this screen passes to the error handler.
const QString kCaption = QStringLiteral("생산작업현황");
const QString kSaveFailed = QStringLiteral("저장 실패");
const QString kZero = QStringLiteral("0");

// Component grid column IDs.
const QString kColProduct = QStringLiteral("제품코드");
// IDs the grid looks up by; the header shown can differ (the stock column's header is "LOT\n재고").
const QString kColUsage = QStringLiteral("usage");
const QString kColLot = QStringLiteral("LOT NO");
const QString kColStock = QStringLiteral("LOT재고");
const QString kColTake = QStringLiteral("투입수량");

const QColor kSelected(255, 128, 0);   // the selected machine
const QColor kPlain(250, 250, 252);    // every other machine
// Set on the header band when a machine button is pressed and not reset by lsQuery.
const QColor kPicked(71, 121, 252);    // the header band once a machine was touched
const QColor kEditBack(255, 255, 192); // the quantity taken, which the operator may change

// Design geometry (1920 x 1040): top bar, header band, three rows of panel
// boxes, the grid's caption and the grid, two rows of machine buttons.
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kHeaderTop = 92;
constexpr int kHeaderHeight = 70;
constexpr int kPanelTop = 168;
constexpr int kBoxHeight = 64;
constexpr int kCaptionWidth = 118;
constexpr int kLotCaptionTop = 378;
constexpr int kGridTop = 420;
constexpr int kGridHeight = 458;
constexpr int kMachineTop = 886;
constexpr int kMachineHeight = 70;
// Two rows of seven. At the design width of 1920 each button is (1920 - 20 - 36) / 7 = 266 wide
// after integer division.
constexpr int kMachinesPerRow = 7;

// gRs is the shared recordset that gfExists leaves open. Each method closes it before the next
// query and after reading, so a later read never sees an earlier result; only an open one is
// closed.
void closeShared()
{
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
}

// An empty or unreadable label counts as 0; the label must not be null.
double numberOf(const QLabel *label) { return vel::readNumber(label->text()).value_or(0); }

// Rounds through roundHalfEven, so sums of label values show no decimals.
QString wholeText(double value) { return QString::number(roundHalfEven(value)); }

} // namespace

// Timer2 must exist before clockTick, which reads whether it is running. The grid helper must be
// bound before lsSpreadInit lays out the columns.
frm_S_dayReport::frm_S_dayReport(QWidget *parent) : vel::ui::TouchScreen(parent)
{
    setObjectName(kFormName);
    setWindowTitle(kCaption);
    buildControls();

    // Screen load: the grid laid out once, the machines, the running-total
    // timer (off until a job is loaded).
    m_spr.Spr(ss);
    lsSpreadInit();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Once a job is loaded, the step totals are refreshed every 5 seconds.
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, &frm_S_dayReport::lsStepTotals);
    lsEquipmentButtons();
    clockTick();
}

frm_S_dayReport::~frm_S_dayReport() = default;

void frm_S_dayReport::buildControls()
{
    using namespace vel::ui;

    // Never shown: they hold the keys and counts that lsQuery fills and that the dialogs, the
    // allocation and the job end read.
    lblseq = hiddenLabel(this, "lblseq");
    lblOp_seq_sub = hiddenLabel(this, "lblOp_seq_sub");
    lblProcess_code = hiddenLabel(this, "lblProcess_code");
    lblTotal_OK = hiddenLabel(this, "lblTotal_OK");
    lblTotal_Bad = hiddenLabel(this, "lblTotal_Bad");
    lblWan_Yn = hiddenLabel(this, "lblWan_Yn");
    lblProduct_code = hiddenLabel(this, "lblProduct_code");
    lblWC_code = hiddenLabel(this, "lblWC_code");
    lblEquipment_code = hiddenLabel(this, "lblEquipment_code");
    lblemployee_no = hiddenLabel(this, "lblemployee_no");
    lblemployee_no2 = hiddenLabel(this, "lblemployee_no2");
    lbl_juya = hiddenLabel(this, "lbl_juya");
    lblProd_No = hiddenLabel(this, "lblProd_No");
    lblLast_No = hiddenLabel(this, "lblLast_No");
    lblJakup_Sun = hiddenLabel(this, "lblJakup_Sun");
    lblOk_Cnt2 = hiddenLabel(this, "lblOk_Cnt2");
    lblBad_Cnt2 = hiddenLabel(this, "lblBad_Cnt2");
    lbl_okcnt2 = hiddenLabel(this, "lbl_okcnt2");
    lbl_badcnt2 = hiddenLabel(this, "lbl_badcnt2");
    lblLotno = hiddenLabel(this, "lblLotno");

    // Top bar: the job end beside the tabs; no minimise button.
    topBar = new TopBar(this, TopBar::Tab::DayReport);
    topBar->fpBtn1->hide();
    btnEnd = new TouchButton(QStringLiteral("작업종료"), topBar);
    btnEnd->setObjectName(QStringLiteral("btnEnd"));
    btnEnd->setGeometry(590, 8, 280, 74);
    btnEnd->setFont(houseFont(20, true));
    btnEnd->setBackColor(colors::cancel());
    // The quality buttons beside the job end, the second where the hidden
    // minimise button stands.
    const auto quality = vel::quality::addQualityButtons(topBar, this, QRect(880, 8, 170, 74), QRect(1530, 8, 180, 74),
                                                         [this] { return qualityJob(); });
    btnJajuTest = quality.btnJajuTest;
    btnMoldTest = quality.btnMoldTest;

    lblWC_name =
        panelLabel(this, "lblWC_name", QRect(0, kHeaderTop, kDesignWidth, kHeaderHeight), colors::titleBar(), 30, true);
    lblWC_name->setFrameShape(QFrame::NoFrame);

    // Information panel: three rows of boxes, a caption beside its value;
    // the light-yellow values react to a touch.
    struct Box {
        const char *caption;
        const char *name;
        bool touch;
    };
    // The third row has five boxes; the nullptr entry ends it, and the count loop stops there.
    static const Box rows[3][6] = {
        {{"지시 일자", "lblJakupdate", false},
         {"작업자1", "lblEmployee_name", true},
         {"작업자2", "lblEmployee_name2", true},
         {"작업 인원", "lblJakupsu", true},
         {"시작일자", "lblStDate", false},
         {"시작시간", "lblStTime", true}},
        {{"종료시간", "lblEdTime", true},
         {"지시번호", "lbl_jakupjisi_num", false},
         {"지시 수량", "lblJisi_Cnt", false},
         {"경과시간", "lblMin", false},
         {"도번", "lblPumbun", false},
         {"품명", "lblProduct_name", false}},
        {{"생산 수량", "lblJakup_Cnt", false},
         {"기종", "lblCar_name", false},
         {"규격", "lblStandard", false},
         {"양품 수량", "lblOk_Cnt", true},
         {"불량 수량", "lblBad_Cnt", true},
         {nullptr, nullptr, false}},
    };
    for (int r = 0; r < 3; ++r) {
        int count = 0;
        while (count < 6 && rows[r][count].name)
            ++count;
        // At the design width of 1920, six boxes are (1920 - 20 - 30) / 6 = 311 wide and five are
        // (1920 - 20 - 24) / 5 = 375.
        const int width = (kDesignWidth - 2 * kMargin - (count - 1) * kGap) / count;
        for (int c = 0; c < count; ++c) {
            const Box &b = rows[r][c];
            // For example, the third box of a six-box row starts at 10 + 2 × 317 = 644.
            const QRect box(kMargin + c * (width + kGap), kPanelTop + r * (kBoxHeight + kGap), width, kBoxHeight);
            panelLabel(this, nullptr, QRect(box.x(), box.y(), kCaptionWidth, box.height()), kCaptionBack, 16, true,
                       QString::fromUtf8(b.caption));
            const QRect value(box.x() + kCaptionWidth, box.y(), box.width() - kCaptionWidth, box.height());
            // A step number ("WO261212-10-01") is as long as a product name.
            const bool longText = qstrcmp(b.name, "lblProduct_name") == 0 || qstrcmp(b.name, "lblPumbun") == 0
                || qstrcmp(b.name, "lblStandard") == 0 || qstrcmp(b.name, "lblCar_name") == 0
                || qstrcmp(b.name, "lbl_jakupjisi_num") == 0;
            const qreal points = longText ? 15 : 20;
            // The names marked touch must match the touch() lookups below: a box created as a
            // plain QLabel makes findChild<TouchLabel *> return null.
            if (b.touch)
                panelLabel<TouchLabel>(this, b.name, value, kTouchBack, points, true);
            else
                panelLabel(this, b.name, value, Qt::white, points, true);
        }
    }
    // Boxes are found again by object name, because panelLabel's result is not kept in the loop.
    const auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name)); };
    const auto touch = [this](const char *name) { return findChild<TouchLabel *>(QString::fromLatin1(name)); };
    lblJakupdate = label("lblJakupdate");
    lblEmployee_name = touch("lblEmployee_name");
    lblEmployee_name2 = touch("lblEmployee_name2");
    lblJakupsu = touch("lblJakupsu");
    lblStDate = label("lblStDate");
    lblStTime = touch("lblStTime");
    lblEdTime = touch("lblEdTime");
    lbl_jakupjisi_num = label("lbl_jakupjisi_num");
    lblJisi_Cnt = label("lblJisi_Cnt");
    lblMin = label("lblMin");
    lblPumbun = label("lblPumbun");
    lblProduct_name = label("lblProduct_name");
    lblJakup_Cnt = label("lblJakup_Cnt");
    lblCar_name = label("lblCar_name");
    lblStandard = label("lblStandard");
    lblOk_Cnt = touch("lblOk_Cnt");
    lblBad_Cnt = touch("lblBad_Cnt");
    // The counts start at 0 so numberOf and the mirror in clockTick read numbers before a job
    // loads.
    for (QLabel *l : {lblJisi_Cnt, lblJakup_Cnt, static_cast<QLabel *>(lblOk_Cnt)})
        l->setText(kZero);

    lblLotCaption = panelLabel(this, "lblLotCaption", QRect(kMargin, kLotCaptionTop, kDesignWidth - 2 * kMargin, 38),
                               kCaptionBack, 18, true, QStringLiteral("투입 LOT 선택"));
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(kMargin, kGridTop, kDesignWidth - 2 * kMargin, kGridHeight);
    shareSpareHeightWith(ss);

    // kEquipmentButtons buttons are created hidden; showMachinePage shows and labels them. Button
    // i sits in row i / 7 and column i % 7, so button 9 is in row 1, column 2.
    m_equipmentArray = new TouchButtonArray(this);
    const int width = (kDesignWidth - 2 * kMargin - (kMachinesPerRow - 1) * kGap) / kMachinesPerRow;
    for (int i = 0; i < kEquipmentButtons; ++i) {
        const int r = i / kMachinesPerRow;
        const int c = i % kMachinesPerRow;
        auto *b = new TouchButton(QString(), this);
        b->setObjectName(QStringLiteral("btnEquipment2_%1").arg(i));
        b->setGeometry(kMargin + c * (width + kGap), kMachineTop + r * (kMachineHeight + kGap), width, kMachineHeight);
        b->setFont(houseFont(20, true));
        b->setBackColor(kPlain);
        b->hide();
        m_equipmentArray->add(b);
        btnEquipment2 << b;
    }

    using Self = frm_S_dayReport;
    connect(m_equipmentArray, &TouchButtonArray::clicked, this, &Self::btnEquipment2_Click);
    connect(topBar->btnJakupJisi, &QAbstractButton::clicked, this, &Self::btnJakupJisi_Click);
    connect(topBar->btnExit, &QAbstractButton::clicked, this, &Self::btnExit_Click);
    connect(btnEnd, &QAbstractButton::clicked, this, &Self::btnEnd_Click);
    connect(lblOk_Cnt, &TouchLabel::clicked, this, &Self::lblOk_Cnt_Click);
    connect(lblBad_Cnt, &TouchLabel::clicked, this, &Self::lblBad_Cnt_Click);
    connect(lblJakupsu, &TouchLabel::clicked, this, &Self::lblJakupsu_Click);
    connect(lblEmployee_name, &TouchLabel::clicked, this, &Self::lblEmployee_name_Click);
    connect(lblEmployee_name2, &TouchLabel::clicked, this, &Self::lblEmployee_name2_Click);
    connect(lblStTime, &TouchLabel::clicked, this, &Self::lblStTime_Click);
    connect(lblEdTime, &TouchLabel::clicked, this, &Self::lblEdTime_Click);
    connect(ss, &vel::grid::SpreadView::cellClicked, this, &Self::ss_Click);
}

void frm_S_dayReport::lsSpreadInit()
{
    using namespace vel::grid;
    // Eleven columns, matching the table below.
    m_spr.SetInit(0, 11, 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    struct Column {
        const char *header;
        const char *id;
        double width;
        bool hidden;
        int type;
        int halign;
    };
    static const Column columns[11] = {
        {"제품코드", "제품코드", 6, true, CellTypeEdit, HAlignLeft},
        {"차종명", "차종명", 12, false, CellTypeEdit, HAlignLeft},
        {"구분", "구분", 8, false, CellTypeEdit, HAlignLeft},
        {"품번", "품번", 32, false, CellTypeEdit, HAlignLeft},
        {"Rev.No", "Rev.No", 8, true, CellTypeEdit, HAlignLeft},
        {"품명", "제품명", 35, false, CellTypeEdit, HAlignLeft},
        {"usage", "usage", 7, false, CellTypeEdit, HAlignLeft},
        {"LOT NO", "LOT NO", 25, false, CellTypeEdit, HAlignLeft},
        {"LOT\n재고", "LOT재고", 12, false, CellTypeNumber, HAlignRight},
        {"투입수량", "투입수량", 12, false, CellTypeNumber, HAlignRight},
        {"단위", "단위", 6, false, CellTypeEdit, HAlignCenter},
    };
    for (int i = 0; i < 11; ++i) {
        const Column &c = columns[i];
        const QString id = QString::fromUtf8(c.id);
        const bool number = c.type == CellTypeNumber;
        // Number columns get the numeric flag. The argument after the hidden flag is false only
        // for 투입수량.
        m_spr.SetColType(i + 1, QString::fromUtf8(c.header), id, c.width, QString(), c.type, 100, 0, number, c.halign,
                         VAlignCenter, c.hidden, id != kColTake, false, false);
    }
    // The lot column in the grid's picker colour: a touch there picks a lot.
    m_spr.SetColor(ss->colFromId(kColLot), ss->colFromId(kColLot), -1, -1, vel::grid::palette::pickerColumn());
    // The quantity taken is painted in the edit colour, so the operator sees which column the
    // keypad changes.
    m_spr.SetColor(ss->colFromId(kColTake), ss->colFromId(kColTake), -1, -1, kEditBack);
    // The product name takes whatever width the other columns leave.
    ss->setStretchColumn(ss->colFromId(QStringLiteral("제품명")));
}

// ---- opening ---------------------------------------------------------------------

void frm_S_dayReport::lsOpen(const vel::general::GeneralRunJob &job, vel::general::GeneralListScreen *opener)
{
    // Kept so that btnJakupJisi_Click returns to the list that opened this screen.
    m_opener = opener;
    // The machine and the record label are set before lsQuery, which searches for exactly that
    // record on exactly that machine.
    lvEquipment_code = job.lvEquipment_code;
    lblseq->setText(job.lblseq);
    lblOp_seq_sub->setText(job.lblOp_seq_sub);
    lblProcess_code->setText(job.lblProcess_code);
    lblTotal_OK->setText(job.lblTotal_OK);
    lblTotal_Bad->setText(job.lblTotal_Bad);
    lblWan_Yn->setText(job.lblWan_Yn);
    lsQuery();
}

// Returns an empty job while no record is loaded.
vel::quality::QualityJob frm_S_dayReport::qualityJob() const
{
    vel::quality::QualityJob job;
    if (lblOp_seq_sub->text().isEmpty())
        return job;
    job.workOrder = lblProd_No->text(); // lblseq holds the step here
    job.productCode = lblProduct_code->text();
    job.pumbun = lblPumbun->text();
    job.productName = lblProduct_name->text();
    job.juya = lbl_juya->text();
    job.date = topBar->lblDate->text();
    job.carName = lblCar_name->text();
    job.standard = lblStandard->text();
    return job;
}

// The dialogs receive the labels themselves, not their texts.
vel::dialogs::RunScreenContext frm_S_dayReport::context()
{
    vel::dialogs::RunScreenContext c;
    c.screen = this;
    c.lblOp_seq_sub = lblOp_seq_sub;
    c.lblSeq_Sub = lbl_jakupjisi_num;
    c.lblProduct_code = lblProduct_code;
    c.lblWC_code = lblWC_code;
    c.lblEquipment_code = lblEquipment_code;
    c.lblJakupsu = lblJakupsu;
    c.lblEmployee_name = lblEmployee_name;
    c.lblemployee_no = lblemployee_no;
    c.lblEmployee_name2 = lblEmployee_name2;
    c.lblemployee_no2 = lblemployee_no2;
    c.lblStTime = lblStTime;
    c.lblEdTime = lblEdTime;
    return c;
}

// lblBad_Cnt is included so the save's total lands on this screen.
vel::general::BadQtyScreen frm_S_dayReport::badQtyScreen()
{
    vel::general::BadQtyScreen c;
    c.screen = this;
    c.lblOp_seq_sub = lblOp_seq_sub;
    c.lblWC_code = lblWC_code;
    c.lblProduct_code = lblProduct_code;
    c.lblEquipment_code = lblEquipment_code;
    c.lblBad_Cnt = lblBad_Cnt;
    return c;
}

QColor frm_S_dayReport::chosenLotColor() { return vel::ui::colors::orange(); }

// A job counts as loaded exactly when the record label has text; every touch handler checks this
// first.
bool frm_S_dayReport::jobLoaded() const { return !lblOp_seq_sub->text().isEmpty(); }

void frm_S_dayReport::notice(const QString &text) { frm_MSG_001::showMessage(text, this); }

// ---- machines ----------------------------------------------------------------------

void frm_S_dayReport::lsEquipmentButtons()
{
    // Rebuilt from scratch on every call, so a machine whose work has ended drops out.
    m_machines.clear();
    // Here the date is passed as yyyy-MM-dd, whereas the job loads use the system short format.
    const QString today = vel::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (gfExists(vel::general::sqlRunningMachines(today), gCon, false, kCaption))
        for (; !gRs->eof(); gRs->MoveNext())
            m_machines.append({shown(gRs->value(0)), shown(gRs->value(1))});
    closeShared();

    // The page that shows the selected machine, else the page shown.
    const int perPage = m_machines.size() > kEquipmentButtons ? kEquipmentButtons - 1 : kEquipmentButtons;
    // If the selected machine is not in the list, the current page is kept.
    int page = m_page;
    for (qsizetype i = 0; i < m_machines.size(); ++i)
        if (m_machines.at(i).first == lvEquipment_code)
            page = int(i) / perPage;
    showMachinePage(page);
}

void frm_S_dayReport::showMachinePage(int page)
{
    // Up to 14 machines each have a button; with more, 13 per page and the
    // last button turns to the next page (after the last, the first again).
    const int n = int(m_machines.size());
    const bool paged = n > kEquipmentButtons;
    const int perPage = paged ? kEquipmentButtons - 1 : kEquipmentButtons;
    // Rounds up: 20 machines at 13 per page give 2 pages.
    const int pages = paged ? (n + perPage - 1) / perPage : 1;
    // An out-of-range page falls back to 0, which is how turning past the last page returns to the
    // first.
    m_page = page < 0 || page >= pages ? 0 : page;
    for (int i = 0; i < kEquipmentButtons; ++i) {
        TouchButton *b = btnEquipment2.at(i);
        // The page turner has an empty tag, so it can never stand for a machine.
        if (paged && i == kEquipmentButtons - 1) {
            b->setCaption(QStringLiteral("다음 %1/%2 ▶").arg(m_page + 1).arg(pages));
            b->setTag(QString());
            b->setBackColor(kPlain);
            b->show();
            continue;
        }
        // The machine index for button i: on page 1 with 13 per page, button 0 shows machine 13.
        const int k = m_page * perPage + i;
        if (k < n) {
            b->setCaption(m_machines.at(k).second);
            b->setTag(m_machines.at(k).first);
            b->setBackColor(m_machines.at(k).first == lvEquipment_code ? kSelected : kPlain);
            b->show();
        } else {
            b->setCaption(QString());
            b->setTag(QString());
            b->setBackColor(kPlain);
            b->hide();
        }
    }
}

void frm_S_dayReport::btnEquipment2_Click(int index)
{
    // value() returns null for an index outside the list.
    TouchButton *pressed = btnEquipment2.value(index);
    if (!pressed || pressed->isHidden())
        return;
    // Only the last button, and only while paging, turns the page.
    if (m_machines.size() > kEquipmentButtons && index == kEquipmentButtons - 1) {
        showMachinePage(m_page + 1);
        return;
    }
    QPalette pal = lblWC_name->palette();
    pal.setColor(QPalette::Window, kPicked);
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(kPicked));
    lblWC_name->setPalette(pal);
    // All buttons are reset first, so exactly one shows the selected colour.
    for (TouchButton *b : btnEquipment2)
        b->setBackColor(kPlain);
    pressed->setBackColor(kSelected);
    // lsQuery looks for the record in lblOp_seq_sub on this machine. If that record belongs to
    // another machine, both loads find nothing and the screen empties.
    lvEquipment_code = pressed->tag();
    lsQuery();
}

// ---- loading a job -------------------------------------------------------------

void frm_S_dayReport::lsQuery()
{
    // Refreshed first, because the machine name below is read from m_machines.
    lsEquipmentButtons();
    closeShared();
    // Stays empty when the machine has dropped out of the running list.
    QString machineName;
    for (const auto &m : std::as_const(m_machines))
        if (m.first == lvEquipment_code)
            machineName = m.second;

    // A step's record first; a record of a single-table job (its work order
    // has no step row) from the job itself.
    const QString today = QLocale::system().toString(vel::now().date(), QLocale::ShortFormat);
    const QString record = lblOp_seq_sub->text();
    bool found = false;
    // With no record, no query is sent and the screen goes to the empty state.
    if (!record.isEmpty()) {
        found = gfExists(vel::general::sqlGeneralLoadJob(today, lvEquipment_code, record), gCon, false, kCaption);
        if (!found) {
            // The first result is closed before the second query reuses gRs.
            closeShared();
            found =
                gfExists(vel::general::sqlGeneralLoadSingleJob(today, lvEquipment_code, record), gCon, false, kCaption);
        }
    }

    if (found && gRs && gRs->State() == vel::db::Recordset::adStateOpen) {
        const auto f = [](const char *name) { return shown(gRs->value(QString::fromUtf8(name))); };
        lblJakupdate->setText(f("지시일자"));
        // lsQuery sets the shift to 주간 for every record it loads, which clockTick relies on.
        lbl_juya->setText(QStringLiteral("주간"));
        lblEmployee_name->setText(f("작업자"));
        lblJakupsu->setText(f("작업인원"));
        lbl_jakupjisi_num->setText(f("작업지시번호"));
        // Both labels receive the step number, 작업지시번호.
        lblseq->setText(f("작업지시번호"));
        lblOp_seq_sub->setText(f("생산실적번호"));
        lblWC_code->setText(f("공정코드"));
        lblWC_name->setText(f("공정명"));
        lblEquipment_code->setText(f("설비코드"));
        lblProduct_code->setText(f("제품코드"));
        lblPumbun->setText(f("도번"));
        lblProduct_name->setText(f("품명"));
        lblCar_name->setText(f("기종명"));
        lblJisi_Cnt->setText(f("지시수량"));
        lblOk_Cnt->setText(f("양품수량"));
        lblOk_Cnt2->setText(f("양품수량"));
        lblStDate->setText(f("시작일자"));
        lblStTime->setText(f("시작시간"));
        lblEdTime->setText(f("종료시간"));
        lblProd_No->setText(f("작업번호"));
        lblLast_No->setText(f("Last_No"));
        lblJakup_Sun->setText(f("지시순번"));
        lblemployee_no->setText(f("작업자사번"));
        lblemployee_no2->setText(f("작업자사번2"));
        lblEmployee_name2->setText(f("작업자2"));
        // The record's own bad quantity, never the last job's: all of it is
        // consumed at the end, so none counts as consumed at load.
        lblBad_Cnt->setText(f("불량수량"));
        lblBad_Cnt2->setText(kZero);
        // Produced equals good plus bad: 40 good and 3 bad give 43.
        lblJakup_Cnt->setText(wholeText(numberOf(lblOk_Cnt) + numberOf(lblBad_Cnt)));
        // Closed before lsStepTotals, which runs its own query on gRs.
        closeShared();
        // The totals are read at once, then every 5 seconds while the timer runs.
        lsStepTotals();
        Timer2->start();
        // The elapsed minutes at once, not only from the clock's next tick.
        clockTick();
    } else {
        closeShared();
        // Clears the record label too, so later calls of lsQuery stay empty until lsOpen sets a
        // record again.
        lsEmptyState();
    }

    // Choices made by hand belong to the record they were made for.
    if (lblOp_seq_sub->text() != m_chosenRecord) {
        // A new record drops the lots picked by hand for the previous one.
        m_chosen.clear();
        m_chosenRecord = lblOp_seq_sub->text();
    }
    // The grid is rebound before the allocation, because lsTuip_Sum reads the rows as freshly
    // loaded.
    lsBottomQuery();
    lsTuip_Sum();

    // The header becomes "process (machine)". When both are empty, it keeps the text it has.
    const QString process =
        vel::screens::run::shown(gfGetValue(vel::general::sqlMachineProcessName(lvEquipment_code), gCon, kCaption));
    if (!process.isEmpty() || !machineName.isEmpty())
        lblWC_name->setText(process + QStringLiteral(" (") + machineName + QStringLiteral(")"));
}

// lblWC_name is not cleared here. Stopping Timer2 turns clockTick's mirror around: the produced
// count then follows the good count.
void frm_S_dayReport::lsEmptyState()
{
    for (QLabel *l : {lblJakupdate, lbl_juya, static_cast<QLabel *>(lblEmployee_name),
                      static_cast<QLabel *>(lblJakupsu), lbl_jakupjisi_num, lblOp_seq_sub, lblWC_code, lblProduct_code,
                      lblPumbun, lblProduct_name, lblCar_name, lblStandard, lblStDate, static_cast<QLabel *>(lblStTime),
                      lblMin, static_cast<QLabel *>(lblEdTime), lblseq, lblLotno})
        l->clear();
    for (QLabel *l : {lblJisi_Cnt, lblJakup_Cnt, static_cast<QLabel *>(lblBad_Cnt), static_cast<QLabel *>(lblOk_Cnt),
                      lblBad_Cnt2, lblOk_Cnt2, lbl_okcnt2, lbl_badcnt2})
        l->setText(kZero);
    Timer2->stop();
}

// Writes only the hidden step counts. With no step loaded, nothing is queried and the labels keep
// their values.
void frm_S_dayReport::lsStepTotals()
{
    const QString step = lbl_jakupjisi_num->text();
    if (step.isEmpty())
        return;
    QString good = kZero;
    QString bad = kZero;
    if (gfExists(vel::general::sqlStepTotals(step), gCon, false, kCaption)) {
        // An unreadable or NULL sum, as for a step with no records, reads as 0.
        good = vel::numberText(vel::readNumber(shown(gRs->value(0))).value_or(0));
        bad = vel::numberText(vel::readNumber(shown(gRs->value(1))).value_or(0));
    }
    closeShared();
    lbl_okcnt2->setText(good);
    lbl_badcnt2->setText(bad);
}

// ---- the component grid and its lots ---------------------------------------------

void frm_S_dayReport::lsBottomQuery()
{
    // Rebinding replaces every row, including rows an allocation inserted and quantities typed
    // into 투입수량.
    m_spr.SetbindRS(vel::general::sqlComponents(lblProduct_code->text(), lblOp_seq_sub->text()), kFormName);
}

// One LotRow per grid row, in row order; both the allocation and the job end read this list.
QList<LotRow> frm_S_dayReport::gridRows() const
{
    // A number cell left empty is handed in as empty text, not as 0.
    const auto number = [this](const QString &id, int row) {
        // An empty cell stays empty text, so the allocation can tell an untouched cell from a
        // typed 0.
        return m_spr.TextWithColID(id, row).isEmpty() ? QString() : m_spr.ValueWithColID(id, row);
    };
    QList<LotRow> rows;
    const vel::grid::SpreadModel *model = ss->spreadModel();
    for (int r = 1; r <= ss->maxRows(); ++r) {
        LotRow row;
        row.component = m_spr.TextWithColID(kColProduct, r);
        row.name = m_spr.TextWithColID(QStringLiteral("제품명"), r);
        row.usage = m_spr.TextWithColID(kColUsage, r);
        row.lotNo = m_spr.TextWithColID(kColLot, r);
        row.lotStock = number(kColStock, r);
        row.take = number(kColTake, r);
        // Only an allocation inserts rows, and marks them as new with data.
        row.inserted = model->rowHeaderText(r) == clsSpread::kMarkNewData;
        rows << row;
    }
    return rows;
}

// Example: handed rows A (filled), B (inserted), C (filled). Row 2 is deleted and filledRow
// becomes [1, 0, 2]. Allocated rows A, then an inserted copy of A, then C: A binds to row 1, the
// copy is made from row 1 and lands on row 2, raising insertedAbove to 1, and C binds to 2 + 1 =
// 3.
void frm_S_dayReport::bindRows(const QList<LotRow> &handed, const QList<LotRow> &rows)
{
    // The rows an earlier allocation inserted go; the filled rows stay in
    // their order, each keeping every cell but its lot, stock and quantity.
    QList<int> filledRow(handed.size(), 0);
    // Deleted bottom-up so the row numbers still to be deleted stay valid.
    for (int r = int(handed.size()); r >= 1; --r)
        if (handed.at(r - 1).inserted)
            m_spr.DeleteRow(r);
    int next = 0;
    for (qsizetype i = 0; i < handed.size(); ++i)
        if (!handed.at(i).inserted)
            filledRow[i] = ++next;

    // The lot column green again, a chosen lot's cell orange below.
    const int lotCol = ss->colFromId(kColLot);
    m_spr.SetColor(lotCol, lotCol, -1, -1, vel::grid::palette::pickerColumn());
    const auto setNumber = [this](const QString &id, int row, const QString &text) {
        const auto n = vel::readNumber(text);
        m_spr.ValueWithColID(id, row, n ? QVariant(*n) : QVariant());
    };
    vel::grid::SpreadModel *model = ss->spreadModel();
    int at = 0;
    int insertedAbove = 0;
    for (const LotRow &r : rows) {
        if (r.inserted) {
            // A copy of the row above (the source row or an earlier copy of
            // it), with its own lot.
            m_spr.SetFocus(lotCol, at);
            // The copy lands right below `at`, which is why `at` then advances by one.
            m_spr.CopyRow(at, lotCol);
            ++at;
            ++insertedAbove;
        } else {
            // source indexes the handed list; an index out of range gives 0, and the row is
            // skipped.
            const int filled = filledRow.value(r.source);
            at = filled < 1 ? 0 : filled + insertedAbove;
        }
        if (at < 1)
            continue;
        m_spr.TextWithColID(kColLot, at, r.lotNo);
        setNumber(kColStock, at, r.lotStock);
        setNumber(kColTake, at, r.take);
        if (r.chosen)
            m_spr.SetColor(lotCol, lotCol, at, at, chosenLotColor());
        // Clearing the header of an unmarked filled row matters, because gridRows tells inserted
        // rows apart by their header text.
        if (r.marked)
            m_spr.KeyUpdateChk(0, at);
        else if (!r.inserted)
            model->setRowHeaderText(at, QString());
    }
}

// Hands the label quantities, the grid rows, the ledger and the hand-picked lots to allocateLots,
// then writes back the bad quantity it returns and binds its rows.
void frm_S_dayReport::lsTuip_Sum()
{
    const QList<LotRow> handed = gridRows();
    vel::general::LotQuantities q;
    q.good = lblOk_Cnt->text();
    q.goodLoaded = lblOk_Cnt2->text();
    q.bad = lblBad_Cnt->text();
    q.badLoaded = lblBad_Cnt2->text();
    q.produced = lblJakup_Cnt->text();
    // The ledger reads lot stock through gCon and reports errors under kCaption.
    vel::general::LedgerLots ledger(gCon, kCaption);
    const vel::general::LotAllocation a = vel::general::allocateLots(handed, q, ledger, m_chosen);
    lblBad_Cnt->setText(a.bad);
    bindRows(handed, a.rows);
}

// ---- clock -----------------------------------------------------------------------

void frm_S_dayReport::clockTick()
{
    const QDateTime now = vel::now();
    topBar->showTime(now);
    // Without a start date there is nothing to time and nothing to mirror.
    if (lblStDate->text().isEmpty())
        return;

    // Elapsed minutes: up to now, or up to the end time entered, on the
    // start date.
    if (lblEdTime->text().isEmpty() || lbl_juya->text() == QStringLiteral("주간")) {
        if (const auto m =
                vel::general::generalElapsedMinutes(lblStDate->text(), lblStTime->text(), lblEdTime->text(), now))
            lblMin->setText(QString::number(*m) + QStringLiteral("분"));
    }

    // Quantity mirror, with the bad quantity: while the running totals run,
    // the good quantity follows the produced one; otherwise the reverse.
    const double bad = numberOf(lblBad_Cnt);
    // The timer's state picks the direction. lblOk_Cnt_Click stops it after a typed good quantity,
    // so the typed value leads.
    if (Timer2->isActive()) {
        if (const auto n = vel::readNumber(lblJakup_Cnt->text()))
            lblOk_Cnt->setText(wholeText(*n - bad));
    } else {
        if (const auto n = vel::readNumber(lblOk_Cnt->text()))
            lblJakup_Cnt->setText(wholeText(*n + bad));
    }
}

// ---- navigation ------------------------------------------------------------------

void frm_S_dayReport::btnJakupJisi_Click()
{
    // Back to the screen that opened this one, as the operator left it
    // (its process or machine still chosen) and read again, so that a job
    // started or ended here shows as it stands; this screen stays behind it.
    vel::general::GeneralListScreen *list = m_opener;
    // Without an opener, the shared instance of the job list is used.
    if (!list)
        list = vel::ui::form<frm_S_jakupjisi_list>();
    list->show();
    list->raise();
    list->activateWindow();
    // Requeried after showing, so a job started or ended here appears in its current state.
    list->lsRequery();
}

void frm_S_dayReport::btnExit_Click() { vel::screens::exitProgram(this); }

// ---- quantities and the panel's dialogs ----------------------------------------------

void frm_S_dayReport::lblOk_Cnt_Click()
{
    if (!jobLoaded())
        return;
    const QString entry = frmKey2::ask(this, QStringLiteral("양품 수량"), lblOk_Cnt);
    // The totals are refreshed and the timer started even when the keypad is cancelled, so the
    // good count follows the produced count again.
    lsStepTotals();
    Timer2->start();
    if (entry.isEmpty())
        return;
    // Accepts whole numbers from 0 to kMaxQuantity only; anything else shows the notice and
    // changes nothing.
    const auto qty = keypadWholeNumber(entry, kMaxQuantity);
    if (!qty) {
        notice(QStringLiteral("수량은 0부터 %1까지 입력할 수 있습니다.").arg(kMaxQuantity));
        return;
    }
    lblOk_Cnt->setText(QString::number(*qty));
    // Produced becomes bad plus the typed good quantity: 3 bad and 50 typed give 53.
    lblJakup_Cnt->setText(wholeText(numberOf(lblBad_Cnt) + double(*qty)));
    // The grid is rebound and the lots reallocated for the new produced quantity; the timer is
    // then stopped so the typed good count leads the mirror.
    lsBottomQuery();
    lsTuip_Sum();
    Timer2->stop();
}

void frm_S_dayReport::lblBad_Cnt_Click()
{
    if (!jobLoaded())
        return;
    // The result is ignored: on a save the dialog has already written the total into lblBad_Cnt.
    // The produced count is recomputed either way.
    frm_S_badqty::open(badQtyScreen());
    lsStepTotals();
    Timer2->start();
    lblJakup_Cnt->setText(wholeText(numberOf(lblBad_Cnt) + numberOf(lblOk_Cnt)));
    lsBottomQuery();
    lsTuip_Sum();
}

void frm_S_dayReport::lblJakupsu_Click()
{
    if (!jobLoaded())
        return;
    askWorkerCount(this, lblJakupsu, lblOp_seq_sub->text(), kCaption);
}

// The worker and time dialogs below open only while a record is loaded, and each receives this
// screen's labels through context().
void frm_S_dayReport::lblEmployee_name_Click()
{
    if (jobLoaded())
        frm_S_employee::open(context());
}

void frm_S_dayReport::lblEmployee_name2_Click()
{
    if (jobLoaded())
        frm_S_employee_Sub::open(context());
}

void frm_S_dayReport::lblStTime_Click()
{
    if (jobLoaded())
        frm_S_starttime::open(context());
}

void frm_S_dayReport::lblEdTime_Click()
{
    if (jobLoaded())
        frm_S_endtime::open(context());
}

void frm_S_dayReport::ss_Click(int col, int row)
{
    // A lot cell opens the lot picker only while a record is loaded.
    if (row >= 1 && row <= ss->maxRows() && col == ss->colFromId(kColLot) && jobLoaded()) {
        // The light-green lot cell: another lot of that row's component,
        // kept from now on; the component's rows are allocated again at
        // once, so the grid never shows a lot twice or more than its stock.
        const QString component = m_spr.TextWithColID(kColProduct, row);
        const QString before = m_spr.TextWithColID(kColLot, row);
        vel::general::LotSelectScreen c{this, lblProduct_code, lblOp_seq_sub, lblJakupdate, &m_spr, row};
        // The new lot is read back from the cell afterwards, so the picker must write it there
        // through the grid and row in c.
        if (frm_S_lot_select::open(c, component, before, lblOp_seq_sub->text(), lblEquipment_code->text())) {
            // Recorded in m_chosen so that later allocations for this record keep the pick; the
            // grid is not rebound, only reallocated.
            vel::general::chooseLot(m_chosen, component, before, m_spr.TextWithColID(kColLot, row));
            lsTuip_Sum();
        }
        return;
    }
    if (row < 1 || row > ss->maxRows() || col != ss->colFromId(kColTake))
        return;
    // With neither a good nor a bad quantity there is nothing to take, so the keypad does not
    // open.
    if (numberOf(lblOk_Cnt) == 0 && numberOf(lblBad_Cnt) == 0)
        return;
    // The keypad stands beside the touched cell.
    QWidget cell(ss->viewport());
    cell.setGeometry(ss->cellRect(col, row));
    const QString entry = frmKey2::ask(
        this, m_spr.TextWithColID(QStringLiteral("제품명"), row) + QStringLiteral(" · ") + kColTake, &cell);
    if (entry.isEmpty())
        return;
    const auto qty = keypadWholeNumber(entry, kMaxQuantity);
    if (!qty) {
        notice(QStringLiteral("수량은 0부터 %1까지 입력할 수 있습니다.").arg(kMaxQuantity));
        return;
    }
    // Stored as typed; the next allocation may replace it.
    m_spr.ValueWithColID(kColTake, row, double(*qty));
}

// ---- job end -----------------------------------------------------------------------

void frm_S_dayReport::btnEnd_Click()
{
    vel::general::GeneralEndInput in;
    in.lblJakupdate = lblJakupdate->text();
    in.lbl_juya = lbl_juya->text();
    in.lblOp_seq_sub = lblOp_seq_sub->text();
    in.lblProduct_name = lblProduct_name->text();
    in.lbl_jakupjisi_num = lbl_jakupjisi_num->text();
    in.lblProd_No = lblProd_No->text();
    in.lblWC_code = lblWC_code->text();
    in.lblProduct_code = lblProduct_code->text();
    in.lvEquipment_code = lvEquipment_code;
    in.lblWan_Yn = lblWan_Yn->text();
    in.lblLast_No = lblLast_No->text();
    in.lblJakup_Sun = lblJakup_Sun->text();
    in.lblJakup_Cnt = lblJakup_Cnt->text();
    in.lblOk_Cnt = lblOk_Cnt->text();
    in.lblBad_Cnt = lblBad_Cnt->text();
    in.lblJisi_Cnt = lblJisi_Cnt->text();
    in.lblJakupsu = lblJakupsu->text();
    in.lblemployee_no = lblemployee_no->text();
    in.lblStDate = lblStDate->text();
    in.lblStTime = lblStTime->text();
    in.lblEdTime = lblEdTime->text();
    // The component rows carry each lot and quantity taken as the grid now shows them.
    in.components = gridRows();

    const vel::general::GeneralEndResult result = vel::general::lsGeneralJobEnd(in, gCon, kFormName);
    // Every message is shown, in order, before the result is acted on.
    for (const QString &m : result.messages)
        notice(m);
    // When the result does not clear the screen, everything stays as it is for a correction.
    if (!result.clearsScreen())
        return;

    // The process sheet travels with the output, so it is offered while the
    // labels still show the ended job, with the lot the end gave it.
    if (numberOf(lblOk_Cnt) > 0)
        frm_S_operation_sheet::open({.title = vel::print::processSheetTitle(lblWC_name->text()),
                                     .productName = lblProduct_name->text(),
                                     .carCode = lblCar_name->text(),
                                     .quantity = lblOk_Cnt->text() + QStringLiteral("EA"),
                                     .worker = lblEmployee_name->text(),
                                     .date = vel::now().date().toString(QStringLiteral("yyyy-MM-dd")),
                                     .barcode = vel::print::processSheetBarcode(result.lot, lblProduct_code->text()),
                                     .lotNo = result.lot},
                                    this);

    // The screen stays open and empty; "작업지시목록" leads back to the list.
    for (QLabel *l : {lblJakupdate,
                      lbl_juya,
                      static_cast<QLabel *>(lblEmployee_name),
                      static_cast<QLabel *>(lblEdTime),
                      static_cast<QLabel *>(lblJakupsu),
                      lbl_jakupjisi_num,
                      lblOp_seq_sub,
                      lblWC_code,
                      lblWC_name,
                      lblProduct_code,
                      lblPumbun,
                      lblProduct_name,
                      lblCar_name,
                      lblStandard,
                      lblStDate,
                      static_cast<QLabel *>(lblStTime),
                      lblMin,
                      lblemployee_no,
                      lblseq,
                      lblJakup_Cnt,
                      lblEquipment_code,
                      lblLotno})
        l->clear();
    for (QLabel *l :
         {lblJisi_Cnt, static_cast<QLabel *>(lblBad_Cnt), static_cast<QLabel *>(lblOk_Cnt), lbl_okcnt2, lbl_badcnt2})
        l->setText(kZero);
    // The grid is emptied without a query.
    ss->setMaxRows(0);
    // Hand-picked lots are dropped together with the record they belonged to.
    m_chosen.clear();
    m_chosenRecord.clear();
    // With the timer stopped, clockTick's mirror runs from the good count.
    Timer2->stop();
    // The machines along the bottom are those with a job in progress: the
    // ended job's machine leaves them unless another job runs on it.
    lsEquipmentButtons();
}
