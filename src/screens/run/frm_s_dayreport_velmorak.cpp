/*
 * The run screen of one production record. lsOpen writes the handed job keys into hidden labels,
 * and lsQuery loads the record by lblOp_seq_sub into the information panel. clockTick keeps the
 * time, the elapsed minutes and the two quantity labels current. The touch labels and buttons open
 * dialogs through a RunScreenContext that carries the labels and the AddNo, AddName and lvUserTime
 * fields those dialogs fill. The worker grid lists stints of the step, which the screen inserts
 * and ends. btnEnd_Click hands the label texts to lsJobEnd. Every handler except the end button
 * and navigation checks jobLoaded, that is, a non-empty record number. Database work goes through
 * the shared gRs, gSqlArr and gCon.
 */
#include "frm_s_dayreport_velmorak.h"

#include "runpanel.h"
#include "runscreensql.h"
#include "workercount.h"

#include "common/apptitle.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "dialogs/timeentryform.h"
#include "grid/spreadview.h"
#include "quality/qualitybuttons.h"
#include "screens/navigation.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

using namespace vel::screens::run;

namespace {

const QString kFormName = QStringLiteral("frm_S_dayReport_Velmorak");
const QString kCaption = QStringLiteral("작업지시목록");
const QString kSaveFailed = QStringLiteral("저장 실패");

// Grid column IDs.
const QString kColIdx = QStringLiteral("순서");
// These IDs must equal the ids in lsWorkerSpreadInit's column table; TextWithColID looks cells up
// by them.
const QString kColEmployeeNo = QStringLiteral("사번");
const QString kColStartDate = QStringLiteral("시작날짜");
const QString kColStartTime = QStringLiteral("시작시간");
const QString kColEndDate = QStringLiteral("종료날짜");
const QString kColEndTime = QStringLiteral("종료시간");

// Buttons get the bold house font, 20 points unless a size is given.
vel::ui::TouchButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                                 qreal points = 20)
{
    auto *b = new vel::ui::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFont(vel::ui::houseFont(points, true));
    return b;
}

// The record's pause mark read back as a bit column gives it.
bool isTrue(const QVariant &v)
{
    // Invalid or null is false, and "true" in any case is true. Any other text is true only as a
    // non-zero number: "1" is true, while "0" and "abc" are false.
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const auto n = vel::readNumber(t);
    return n && *n != 0;
}

QDateTime dateTimeValue(const QVariant &v)
{
    // The formats are tried in order and the first valid parse wins. No match gives an invalid
    // QDateTime, which lsPauseResume treats as an unknown start.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString t = v.toString().trimmed();
    for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDateTime();
}

} // namespace

void TouchLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Emits only for a left-button release inside the label, so a touch that slides off does not
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

frm_S_dayReport_Velmorak::frm_S_dayReport_Velmorak(QWidget *parent) : vel::ui::TouchScreen(parent)
{
    setObjectName(kFormName);
    setWindowTitle(kCaption);
    buildControls();

    // Screen load: the idle timer's enabled state is the quantity mirror,
    // on from the start; the grid is laid out once.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    Timer2->start();
    // Binds m_spr to the grid ss before lsWorkerSpreadInit lays out its columns.
    m_spr.Spr(ss);
    // With no record loaded there is no pause to resume.
    lvPauseCheck = false;
    lsWorkerSpreadInit();
    // An immediate tick shows the time at once; with no start date it stops after the clock.
    clockTick();
}

frm_S_dayReport_Velmorak::~frm_S_dayReport_Velmorak() = default;

void frm_S_dayReport_Velmorak::buildControls()
{
    using namespace vel::ui;

    // The first seven hidden labels are the handed values, in RunScreenJob's order (see
    // valueLabel). The others are filled by lsQuery or by dialogs.
    lblseq = hiddenLabel(this, "lblseq");
    lblDemand_Su = hiddenLabel(this, "lblDemand_Su");
    lblSeq_Sub = hiddenLabel(this, "lblSeq_Sub");
    lblOp_seq_sub = hiddenLabel(this, "lblOp_seq_sub");
    lblProcess_code = hiddenLabel(this, "lblProcess_code");
    lblTotal_OK = hiddenLabel(this, "lblTotal_OK");
    lblTotal_Bad = hiddenLabel(this, "lblTotal_Bad");
    lblProduct_code = hiddenLabel(this, "lblProduct_code");
    lblWC_code = hiddenLabel(this, "lblWC_code");
    lblemployee_no = hiddenLabel(this, "lblemployee_no");
    lblemployee_no2 = hiddenLabel(this, "lblemployee_no2");
    lbljuya = hiddenLabel(this, "lbljuya");
    lblEquipment_code = hiddenLabel(this, "lblEquipment_code");

    // 1. Top bar.
    topBar = new TopBar(this, TopBar::Tab::DayReport);
    // The quality buttons read the job through qualityJob at click time, not at construction.
    const auto quality = vel::quality::addQualityButtons(topBar, this, QRect(590, 8, 225, 74), QRect(825, 8, 225, 74),
                                                         [this] { return qualityJob(); });
    btnJajuTest = quality.btnJajuTest;
    btnMoldTest = quality.btnMoldTest;

    // 2. Header band.
    lblWC_name = panelLabel(this, "lblWC_name", QRect(0, 90, kDesignWidth, 84), colors::titleBar(), 34, true);
    lblWC_name->setFrameShape(QFrame::NoFrame);

    // 3. Information panel: four rows of four boxes, a caption beside its
    // value; the light-yellow values react to a touch.
    struct Box {
        const char *caption;
        const char *name;
        bool touch;
    };
    static const Box boxes[16] = {
        {"지시 일자", "lblJakupdate", false},   {"작업자1", "lblEmployee_name", true},
        {"작업자2", "lblEmployee_name2", true}, {"작업 인원", "lblJakupsu", true},
        {"시작일자", "lblStDate", false},       {"시작시간", "lblStTime", true},
        {"종료시간", "lblEdTime", true},        {"지시번호", "lbl_jakupjisi_num", false},
        {"목표", "lblJisi_Cnt", false},         {"경과시간", "lblMin", false},
        {"도번", "lblPumbun", false},           {"품명", "lblProduct_name", false},
        {"달성율", "lblJakup_Cnt", false},      {"입력", "lblOk_Cnt", true},
        {"기종", "lblCar_name", false},         {"규격", "lblStandard", false},
    };
    QLabel *values[16] = {};
    // Box i sits at column i % 4 and row i / 4. For i = 6 that is column 2, row 1: x 964, y 270.
    // The caption takes 150 pixels and the value the remaining 317.
    for (int i = 0; i < 16; ++i) {
        const int col = i % 4;
        const int row = i / 4;
        const QRect box(10 + col * 477, 184 + row * 86, 467, 80);
        panelLabel(this, nullptr, QRect(box.x(), box.y(), 150, box.height()), kCaptionBack, 19, true,
                   QString::fromUtf8(boxes[i].caption));
        const QRect valueRect(box.x() + 150, box.y(), box.width() - 150, box.height());
        // The three long-text values use 18 points; the others use 24.
        const bool longText = qstrcmp(boxes[i].name, "lblProduct_name") == 0
            || qstrcmp(boxes[i].name, "lblStandard") == 0 || qstrcmp(boxes[i].name, "lblPumbun") == 0;
        const qreal points = longText ? 18 : 24;
        if (boxes[i].touch)
            values[i] = panelLabel<TouchLabel>(this, boxes[i].name, valueRect, kTouchBack, points, true);
        else
            values[i] = panelLabel(this, boxes[i].name, valueRect, Qt::white, points, true);
    }
    lblJakupdate = values[0];
    // These casts hold because the touch flag is true exactly at indices 1, 2, 3, 5, 6 and 13,
    // where TouchLabel was created.
    lblEmployee_name = static_cast<TouchLabel *>(values[1]);
    lblEmployee_name2 = static_cast<TouchLabel *>(values[2]);
    lblJakupsu = static_cast<TouchLabel *>(values[3]);
    lblStDate = values[4];
    lblStTime = static_cast<TouchLabel *>(values[5]);
    lblEdTime = static_cast<TouchLabel *>(values[6]);
    lbl_jakupjisi_num = values[7];
    lblJisi_Cnt = values[8];
    lblMin = values[9];
    lblPumbun = values[10];
    lblProduct_name = values[11];
    lblJakup_Cnt = values[12];
    lblOk_Cnt = static_cast<TouchLabel *>(values[13]);
    lblCar_name = values[14];
    lblStandard = values[15];
    lblJisi_Cnt->setText(QStringLiteral("0"));
    lblJakup_Cnt->setText(QStringLiteral("0"));
    lblOk_Cnt->setText(QStringLiteral("0"));

    // 4. Worker grid.
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(10, 532, 1900, 392);
    shareSpareHeightWith(ss);

    // 5. Bottom bar.
    btnAddEm = makeButton(this, "btnAddEm", QStringLiteral("작업자 등록"), QRect(10, 936, 466, 96), 26);
    btnEndUser = makeButton(this, "btnEndUser", QStringLiteral("개인작업종료"), QRect(487, 936, 466, 96), 26);
    btnBigadong = makeButton(this, "btnBigadong", QStringLiteral("비가동 등록"), QRect(964, 936, 466, 96), 26);
    btnEnd = makeButton(this, "btnEnd", QStringLiteral("작업종료"), QRect(1441, 936, 469, 96), 26);
    btnEnd->setBackColor(colors::cancel());

    using Self = frm_S_dayReport_Velmorak;
    connect(topBar->btnJakupJisi, &QAbstractButton::clicked, this, &Self::btnJakupJisi_Click);
    connect(topBar->btnExit, &QAbstractButton::clicked, this, &Self::btnExit_Click);
    connect(topBar->fpBtn1, &QAbstractButton::clicked, this, &Self::fpBtn1_Click);
    connect(lblOk_Cnt, &TouchLabel::clicked, this, &Self::lblOk_Cnt_Click);
    connect(lblJakupsu, &TouchLabel::clicked, this, &Self::lblJakupsu_Click);
    connect(lblEmployee_name, &TouchLabel::clicked, this, &Self::lblEmployee_name_Click);
    connect(lblEmployee_name2, &TouchLabel::clicked, this, &Self::lblEmployee_name2_Click);
    connect(lblStTime, &TouchLabel::clicked, this, &Self::lblStTime_Click);
    connect(lblEdTime, &TouchLabel::clicked, this, &Self::lblEdTime_Click);
    connect(btnBigadong, &QAbstractButton::clicked, this, &Self::btnBigadong_Click);
    connect(btnAddEm, &QAbstractButton::clicked, this, &Self::btnAddEm_Click);
    connect(btnEndUser, &QAbstractButton::clicked, this, &Self::btnEndUser_Click);
    connect(btnEnd, &QAbstractButton::clicked, this, &Self::btnEnd_Click);
    connect(ss, &vel::grid::SpreadView::cellClicked, this, &Self::ss_Click);
}

QLabel *frm_S_dayReport_Velmorak::valueLabel(int i) const
{
    // Valid indices are 0 to kShownValues - 1; anything else gives nullptr.
    QLabel *const handed[kShownValues] = {lblseq,          lblDemand_Su, lblSeq_Sub,  lblOp_seq_sub,
                                          lblProcess_code, lblTotal_OK,  lblTotal_Bad};
    return i >= 0 && i < kShownValues ? handed[i] : nullptr;
}

// The quantity mirror is on exactly while Timer2 is running.
bool frm_S_dayReport_Velmorak::quantityMirror() const { return Timer2->isActive(); }

bool frm_S_dayReport_Velmorak::jobLoaded() const { return !lblOp_seq_sub->text().isEmpty(); }

void frm_S_dayReport_Velmorak::notice(const QString &text) { frm_MSG_001::showMessage(text, this); }

vel::quality::QualityJob frm_S_dayReport_Velmorak::qualityJob() const
{
    vel::quality::QualityJob job;
    // With no record loaded, the quality dialogs get an empty job.
    if (lblOp_seq_sub->text().isEmpty())
        return job;
    job.workOrder = lblseq->text();
    job.productCode = lblProduct_code->text();
    job.pumbun = lblPumbun->text();
    job.productName = lblProduct_name->text();
    job.juya = lbljuya->text();
    job.date = topBar->lblDate->text();
    job.carName = lblCar_name->text();
    job.standard = lblStandard->text();
    return job;
}

vel::dialogs::RunScreenContext frm_S_dayReport_Velmorak::context()
{
    vel::dialogs::RunScreenContext c;
    c.screen = this;
    c.lblOp_seq_sub = lblOp_seq_sub;
    c.lblSeq_Sub = lblSeq_Sub;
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
    c.AddNo = &AddNo;
    c.AddName = &AddName;
    c.lvUserTime = &lvUserTime;
    return c;
}

// ---- loading a job -------------------------------------------------------------

void frm_S_dayReport_Velmorak::lsOpen(const vel::screens::RunScreenJob &job)
{
    lblseq->setText(job.seq);
    lblDemand_Su->setText(job.demandSu);
    lblSeq_Sub->setText(job.seqSub);
    lblOp_seq_sub->setText(job.opSeqSub);
    lblProcess_code->setText(job.processCode);
    lblTotal_OK->setText(job.totalOk);
    lblTotal_Bad->setText(job.totalBad);
    lsQuery();
}

void frm_S_dayReport_Velmorak::lsQuery()
{
    // Today's date is given in the system locale's short format.
    const QString today = QLocale::system().toString(vel::now().date(), QLocale::ShortFormat);
    const QString sql = sqlLoadJob(lblOp_seq_sub->text(), today);
    const bool found = gfExists(sql, gCon, false, kCaption);

    // The record counts as found only when gRs is also open.
    if (found && gRs && gRs->State() == vel::db::Recordset::adStateOpen) {
        const auto f = [](const char *name) { return gRs->value(QString::fromUtf8(name)); };
        lblJakupdate->setText(shown(f("지시일자")));
        lbljuya->setText(QStringLiteral("주간"));
        lblEmployee_name->setText(shown(f("작업자")));
        lblJakupsu->setText(shown(f("작업인원")));
        lbl_jakupjisi_num->setText(shown(f("작업지시번호")));
        // The record's order number overwrites the handed lblseq and fills lbl_jakupjisi_num.
        lblseq->setText(shown(f("작업지시번호")));
        lblSeq_Sub->setText(shown(f("작업지시세부번호")));
        lblOp_seq_sub->setText(shown(f("생산실적번호")));
        lblWC_code->setText(shown(f("공정코드")));
        lblWC_name->setText(shown(f("공정명")));
        lblProduct_code->setText(shown(f("품번코드")));
        lblPumbun->setText(shown(f("품번")));
        lblProduct_name->setText(shown(f("품명")));
        lblCar_name->setText(shown(f("기종명")));
        lblStandard->setText(shown(f("규격")));
        lblJisi_Cnt->setText(shown(f("지시수량")));
        lblJakup_Cnt->setText(shown(f("양품수량")));
        // The entry field resets to 0; with the mirror on, the next tick copies 양품수량 into it.
        lblOk_Cnt->setText(QStringLiteral("0"));
        lblStDate->setText(shown(f("시작일자")));
        lblStTime->setText(shown(f("시작시간")));
        lblEdTime->setText(shown(f("종료시간")));
        lblemployee_no->setText(shown(f("작업자번호")));
        // Total paused minutes so far; unreadable text counts as 0.
        lvPauseTime = vel::readNumber(shown(f("총정지시간"))).value_or(0);
        lvPauseCheck = isTrue(f("정지체크"));
        const QVariant pauseStart = f("정지시간");
        // An empty pause start leaves the previous lvPauseStime as it was.
        if (!shown(pauseStart).isEmpty())
            lvPauseStime = dateTimeValue(pauseStart);
        gRs->Close();
        // Starting Timer2 turns the mirror on, so 입력 follows 달성율.
        Timer2->start();
        lsSecondWorkerQuery();
        // The elapsed minutes at once, not only from the clock's next tick.
        showElapsedMinutes(vel::now());
    } else {
        // Not found: the listed labels are cleared. lblWC_name, lblemployee_no and the
        // second-worker labels are not in the list and keep their text.
        for (QLabel *l :
             {static_cast<QLabel *>(lblJakupdate), lbljuya, static_cast<QLabel *>(lblEmployee_name),
              static_cast<QLabel *>(lblJakupsu), lbl_jakupjisi_num, lblOp_seq_sub, lblWC_code, lblProduct_code,
              lblPumbun, lblProduct_name, lblCar_name, lblStandard, lblStDate, static_cast<QLabel *>(lblStTime), lblMin,
              static_cast<QLabel *>(lblEdTime), lblseq, lblSeq_Sub})
            l->clear();
        lblJisi_Cnt->setText(QStringLiteral("0"));
        lblJakup_Cnt->setText(QStringLiteral("0"));
        lblOk_Cnt->setText(QStringLiteral("0"));
        if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
            gRs->Close();
        // Stopping Timer2 turns the mirror off, so a tick copies 입력 into 달성율 instead.
        Timer2->stop();
    }

    // The worker list reloads in both branches; after a failed load it queries with the cleared
    // step number.
    lsWorkerQuery();
    // Resumes only when the loaded record carried the pause mark. The constructor and each earlier
    // resume leave lvPauseCheck false.
    if (lvPauseCheck)
        lsPauseResume();
}

void frm_S_dayReport_Velmorak::lsSecondWorkerQuery()
{
    // The second worker the record holds (after a restart the screen would
    // otherwise show none); display only, nothing is written.
    const RowValues row = gfGetRow(sqlSecondWorker(lblOp_seq_sub->text()), gCon, kCaption);
    // A missing row, or one with fewer than two values, leaves both labels as they were.
    if (row.size() < 2)
        return;
    lblemployee_no2->setText(shown(row[0]));
    lblEmployee_name2->setText(shown(row[1]));
}

void frm_S_dayReport_Velmorak::lsPauseResume()
{
    gSqlArr = QStringList{QString()};
    // A pause whose start is unknown, or lies ahead of this terminal's clock
    // (the start comes from the server's clock), adds nothing rather than a
    // century or a negative span.
    qint64 paused = 0;
    if (lvPauseStime.isValid())
        paused = std::max<qint64>(0, minuteBoundaries(lvPauseStime, vel::now()));
    // Example: 30 minutes paused so far plus 12 now gives 42, which is written rounded half to
    // even.
    lvPauseTime += double(paused);
    // The mark is cleared on screen before the save, so a failed save does not retry on the next
    // load from this state.
    lvPauseCheck = false;
    gSqlArr = QStringList{sqlPauseResume(roundHalfEven(lvPauseTime), lblOp_seq_sub->text())};
    if (!gfExecuteBatch(gSqlArr, gCon, kFormName))
        notice(kSaveFailed);
}

// ---- clock ---------------------------------------------------------------------

// Elapsed minutes: up to now, or up to the end time entered (today).
void frm_S_dayReport_Velmorak::showElapsedMinutes(const QDateTime &now)
{
    if (lblStDate->text().isEmpty())
        return;
    // lsQuery always sets lbljuya to "주간", so after a load the minutes run whether or not an end
    // time is set.
    if (lblEdTime->text().isEmpty() || lbljuya->text() == QStringLiteral("주간")) {
        // Without a result, lblMin keeps its last text.
        if (const auto m = elapsedMinutes(lblStDate->text(), lblStTime->text(), lblEdTime->text(), now))
            lblMin->setText(QString::number(*m) + QStringLiteral("분"));
    }
}

void frm_S_dayReport_Velmorak::clockTick()
{
    const QDateTime now = vel::now();
    topBar->showTime(now);
    // Without a start date, only the clock moves.
    if (lblStDate->text().isEmpty())
        return;
    showElapsedMinutes(now);

    // Quantity mirror: "입력" follows "달성율" while a job is loaded.
    if (quantityMirror()) {
        // Unreadable text leaves the other label unchanged. Values are rounded half to even, so
        // 12.5 becomes 12.
        if (const auto n = vel::readNumber(lblJakup_Cnt->text()))
            lblOk_Cnt->setText(QString::number(roundHalfEven(*n)));
    } else {
        if (const auto n = vel::readNumber(lblOk_Cnt->text()))
            lblJakup_Cnt->setText(QString::number(roundHalfEven(*n)));
    }
}

// ---- navigation ----------------------------------------------------------------

void frm_S_dayReport_Velmorak::btnJakupJisi_Click()
{
    // The order number is handed over to be selected, and this screen then hides; it is not
    // unloaded.
    vel::screens::showWorkOrderList(lbl_jakupjisi_num->text());
    hide();
}

void frm_S_dayReport_Velmorak::btnExit_Click() { vel::screens::exitProgram(this); }

void frm_S_dayReport_Velmorak::fpBtn1_Click() { showMinimized(); }

// ---- result entry --------------------------------------------------------------

void frm_S_dayReport_Velmorak::lblOk_Cnt_Click()
{
    if (!jobLoaded())
        return;
    // An empty entry means cancelled; nothing changes.
    const QString entry = frmKey2::ask(this, QStringLiteral("입력"), lblOk_Cnt);
    if (entry.isEmpty())
        return;
    // Accepts only whole numbers from 0 to kMaxQuantity.
    const auto qty = keypadWholeNumber(entry, kMaxQuantity);
    if (!qty) {
        notice(QStringLiteral("수량은 0부터 %1까지 입력할 수 있습니다.").arg(kMaxQuantity));
        return;
    }
    // The entry replaces the quantity (the job's total so far); it is saved
    // at job end.
    lblOk_Cnt->setText(QString::number(*qty));
    // Both labels get the value, so the mirror keeps them equal whichever way it runs.
    lblJakup_Cnt->setText(QString::number(*qty));
}

void frm_S_dayReport_Velmorak::lblJakupsu_Click()
{
    if (!jobLoaded())
        return;
    // The worker-count dialog works on the record's number and this label.
    askWorkerCount(this, lblJakupsu, lblOp_seq_sub->text(), kCaption);
}

void frm_S_dayReport_Velmorak::lblEmployee_name_Click()
{
    if (jobLoaded())
        frm_S_employee::open(context());
}

void frm_S_dayReport_Velmorak::lblEmployee_name2_Click()
{
    if (jobLoaded())
        frm_S_employee_Sub::open(context());
}

void frm_S_dayReport_Velmorak::lblStTime_Click()
{
    if (jobLoaded())
        frm_S_starttime::open(context());
}

void frm_S_dayReport_Velmorak::lblEdTime_Click()
{
    if (jobLoaded())
        frm_S_endtime::open(context());
}

void frm_S_dayReport_Velmorak::btnBigadong_Click()
{
    if (jobLoaded())
        frm_S_bigadong2::open(context());
}

// ---- worker list ---------------------------------------------------------------

void frm_S_dayReport_Velmorak::lsWorkerSpreadInit()
{
    m_spr.SetInit(0, 8, 35, 0, 20, false, true, true, QStringLiteral("1"), true);
    m_spr.SetHeadInit(0, 18, true, 44);
    struct Column {
        const char *header;
        const char *id;
        double width;
        bool hidden;
        int halign; // 0 left, 2 centre
    };
    static const Column columns[8] = {
        {"순서", "순서", 15, true, 0},          {"사번", "사번", 15, true, 0},
        {"작업자명", "작업자명", 20, false, 2}, {"시작날짜", "시작날짜", 30, false, 2},
        {"시작시간", "시작시간", 30, false, 2}, {"종료날짜", "종료날짜", 30, false, 2},
        {"종료시간", "종료시간", 30, false, 2}, {"작업시간(분)", "작업시간", 30, false, 2},
    };
    for (int i = 0; i < 8; ++i) {
        const Column &c = columns[i];
        m_spr.SetColType(i + 1, QString::fromUtf8(c.header), QString::fromUtf8(c.id), c.width, QString(), 1, 100, 0,
                         false, c.halign, 2, c.hidden, true, false, false);
    }
    // In the grid's large type the widths above would push the end-time and
    // minutes columns off the panel, where no finger can reach them: keep
    // their proportions, narrowed so that every shown column fits.
    double shownUnits = 0;
    for (const Column &c : columns)
        shownUnits += c.hidden ? 0 : c.width;
    const double unit = ss->columnUnitPixels();
    const double room = ss->width() - 2 * ss->frameWidth() - 44 - ss->colWidth(0) * unit;
    if (unit > 0 && shownUnits * unit > room) {
        const double factor = room / (shownUnits * unit);
        for (int i = 0; i < 8; ++i)
            if (!columns[i].hidden)
                ss->setColWidth(i + 1, std::floor(columns[i].width * factor * 100) / 100);
    }
}

void frm_S_dayReport_Velmorak::lsWorkerQuery() { m_spr.SetbindRS(sqlWorkerList(lblSeq_Sub->text()), kFormName); }

void frm_S_dayReport_Velmorak::btnAddEm_Click()
{
    if (!jobLoaded())
        return;
    // Cleared first, so an AddNo that is still empty after the dialog means no worker was chosen.
    AddNo.clear();
    AddName.clear();
    frm_S_employee2::open(context());
    if (AddNo.isEmpty())
        return;

    // Refuses a worker who already has a stint with no end date in the grid, checking rows 1 to
    // maxRows.
    for (int r = 1; r <= ss->maxRows(); ++r) {
        if (m_spr.TextWithColID(kColEmployeeNo, r) == AddNo && m_spr.TextWithColID(kColEndDate, r).isEmpty()) {
            vel::gfMsgBox(QStringLiteral("해당 등록인원의 이전 작업을 완료시켜주세요."), vel::MsgButtons::Ok,
                          vel::MsgIcon::None, vel::appTitle());
            return;
        }
    }

    // The new stint's Idx comes from the database, not from the grid's row
    // count: rows on the screen may be sorted, or left over from a failed
    // insert, and the stints of the step may have been added elsewhere.
    const QString step = lblSeq_Sub->text();
    const QVariant next = gfGetValue(sqlNextStintIdx(step), gCon, kCaption);
    const auto idx = vel::readNumber(shown(next));
    // A missing, unreadable or below-1 Idx shows the save failure, and nothing is inserted.
    if (!idx || *idx < 1) {
        notice(kSaveFailed);
        return;
    }
    const QDateTime now = vel::now();
    // The stint starts at the terminal's date (yyyy-MM-dd) and time (HH:mm).
    const QString sql =
        sqlStintInsert(qint64(*idx), lblseq->text(), step, AddNo, now.date().toString(QStringLiteral("yyyy-MM-dd")),
                       now.time().toString(QStringLiteral("HH:mm")));
    const bool saved = gfExecute(sql, gCon, kCaption);
    // The grid shows what the database holds: the new stint, or nothing new
    // after a failure.
    lsWorkerQuery();
    if (!saved)
        notice(kSaveFailed);
}

void frm_S_dayReport_Velmorak::ss_Click(int col, int row)
{
    // Row 0 and column 0 are headers; touches there, out of range, or with no job are ignored.
    if (!jobLoaded() || row < 1 || row > ss->maxRows() || col < 1)
        return;
    // Only the end-time cell of a stint still open opens the time dialog.
    if (m_spr.GetColID(col) != kColEndTime || !m_spr.TextWithColID(kColEndDate, row).isEmpty())
        return;
    // Only a saved dialog hands over a time; a closed one leaves the cell.
    if (frm_S_Usertime::open(context()))
        m_spr.TextWithColID(kColEndTime, row, lvUserTime);
}

void frm_S_dayReport_Velmorak::btnEndUser_Click()
{
    if (!jobLoaded())
        return;
    const int r = ss->activeRow();
    // Needs an active grid row within the listed rows.
    if (r < 1 || r > ss->maxRows())
        return;
    // An ended stint is never ended again.
    if (!m_spr.TextWithColID(kColEndDate, r).isEmpty())
        return;
    const auto idx = vel::readNumber(m_spr.TextWithColID(kColIdx, r));
    const auto start = dateAndTime(m_spr.TextWithColID(kColStartDate, r), m_spr.TextWithColID(kColStartTime, r));
    // An unreadable Idx, start date or start time returns without a message.
    if (!idx || !start)
        return;

    const QDateTime now = vel::now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString typed = m_spr.TextWithColID(kColEndTime, r);
    QDateTime end;
    QString endText;
    // With no typed end, the end is now truncated to the minute. Otherwise it is today's date with
    // the typed time, so a typed 07:50 against an 08:10 start today is negative.
    if (typed.isEmpty()) {
        end = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
        endText = now.time().toString(QStringLiteral("HH:mm"));
    } else {
        const auto e = dateAndTime(today, typed);
        if (!e)
            return;
        end = *e;
        endText = e->time().toString(QStringLiteral("HH:mm"));
    }
    // A negative span shows the check-the-end-time message, and nothing is saved.
    const qint64 minutes = minuteBoundaries(*start, end);
    if (minutes < 0) {
        vel::gfMsgBox(QStringLiteral("작업종료 시간을 확인해주세요."), vel::MsgButtons::Ok, vel::MsgIcon::Critical,
                      vel::appTitle());
        return;
    }

    // Addressed by the stint's own Idx; the statement only takes a stint
    // that is still open, and must take exactly one.
    gSqlArr = QStringList{sqlStintEnd(qint64(*idx), lblSeq_Sub->text(), today, endText, minutes)};
    // The grid reloads either way; a failed batch, or one that does not take exactly one row,
    // shows the save failure.
    const bool saved = gfExecuteBatchChk(gSqlArr, gCon, kFormName, 1);
    lsWorkerQuery();
    if (!saved)
        notice(kSaveFailed);
}

// ---- job end -------------------------------------------------------------------

void frm_S_dayReport_Velmorak::btnEnd_Click()
{
    // Only label texts go into JobEndInput, so lsJobEnd runs without widgets.
    JobEndInput in;
    in.lblJakupdate = lblJakupdate->text();
    in.lbljuya = lbljuya->text();
    in.lblOp_seq_sub = lblOp_seq_sub->text();
    in.lblProduct_name = lblProduct_name->text();
    in.lblSeq_Sub = lblSeq_Sub->text();
    in.lbl_jakupjisi_num = lbl_jakupjisi_num->text();
    in.lblProduct_code = lblProduct_code->text();
    in.lblDemand_Su = lblDemand_Su->text();
    in.lblJakup_Cnt = lblJakup_Cnt->text();
    in.lblOk_Cnt = lblOk_Cnt->text();
    in.lblJisi_Cnt = lblJisi_Cnt->text();
    in.lblJakupsu = lblJakupsu->text();
    in.lblemployee_no = lblemployee_no->text();
    in.lblStDate = lblStDate->text();
    in.lblStTime = lblStTime->text();
    in.lblEdTime = lblEdTime->text();

    // One transaction: the job is taken once, its open stints closed, the
    // step and the record written, and the order completed when this was
    // its last unfinished step.
    const JobEndResult result = lsJobEnd(in, gCon, kFormName);
    // Every message is shown, in order, before the screen decides whether to leave.
    for (const QString &m : result.messages)
        notice(m);
    // Unless the result sends the screen back to the list, it stays as it is.
    if (!result.backToList())
        return;

    // The list opens on this order before the screen is unloaded.
    vel::screens::showWorkOrderList(lbl_jakupjisi_num->text());
    vel::ui::unload(this);
}
