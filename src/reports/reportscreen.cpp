/*
 * Provides the common body of the three report screens: the top bar with the report tabs, a title
 * row with the process name, find and export, a row of process buttons, and the grid below. A
 * variant supplies its columns, query and process filter through lsSpreadInit, sqlList and
 * filterFor, and calls Form_Load at the end of its constructor. Every query goes through lsQuery,
 * which refills the process buttons, fills the grid with sqlList of the current filter and then
 * calls afterFill. The find button clears the filter, a process button sets it from its tag, and
 * the tabs hide this screen for another.
 */
#include "reportscreen.h"

#include "reportsql.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "db/localip.h"
#include "dialogs/frm_msg_001.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"
#include "ui/querybuttons.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QDir>
#include <QLabel>
#include <QSet>

namespace vel::reports {

using vel::ui::TouchButton;

namespace {

// Design geometry (1920 x 1040): the top bar, the title row with the
// screen's actions, one row of process buttons, the content below.
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kTitleTop = 96;
constexpr int kTitleHeight = 70;
constexpr int kProcessTop = 174;
constexpr int kProcessHeight = 64;
// 246: eight pixels below the process row.
constexpr int kContentTop = kProcessTop + kProcessHeight + 8;
// 1030 with the 1040 design height, so contentArea is 1900 wide and 784 high.
constexpr int kContentBottom = vel::ui::kDesignHeight - kMargin;

TouchButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &rect)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    return b;
}

// The spreadsheet files in `dir`, by name.
QSet<QString> exportFiles(const QString &dir)
{
    // Only the names of the folder's own .xlsx files, not paths, so that two snapshots can be
    // subtracted.
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

ReportScreen::ReportScreen(vel::screens::Report report, const char *formName, const QString &caption, QWidget *parent)
    : vel::ui::TouchScreen(parent)
    , m_report(report)
    , m_formName(QString::fromLatin1(formName))
    , m_address(gfGetLocalIP())
{
    setObjectName(m_formName);
    setWindowTitle(caption);
    // Controls are built here, but the title row is placed and the grid filled only by Form_Load,
    // which the variant calls.
    buildControls();
}

ReportScreen::~ReportScreen() = default;

// The results screen overrides this with its date picker; the other two list today.
QDate ReportScreen::listDay() const { return vel::now().date(); }

QRect ReportScreen::contentArea()
{
    return QRect(kMargin, kContentTop, vel::ui::kDesignWidth - 2 * kMargin, kContentBottom - kContentTop);
}

void ReportScreen::buildControls()
{
    using namespace vel::ui;

    topBar = new TopBar(this, TopBar::Tab::WorkOrders);
    const QList<TouchButton *> tabs = vel::screens::addReportTabs(topBar);
    btnJakupList = tabs.at(0);
    btnBadList = tabs.at(1);
    btnBigadongList = tabs.at(2);
    for (TouchButton *b : {topBar->btnJakupJisi, topBar->btnDayReport, btnJakupList, btnBadList, btnBigadongList})
        b->setBackColor(plainColor());
    // Indexes the tab list by the report's enum value, so Results, Defects and Downtime must keep
    // the order of btnJakupList, btnBadList and btnBigadongList above.
    tabs.at(int(m_report))->setBackColor(selectedColor());

    lblWC_name = new QLabel(this);
    lblWC_name->setObjectName(QStringLiteral("lblWC_name"));
    lblWC_name->setAlignment(Qt::AlignCenter);
    lblWC_name->setFont(houseFont(28, true));
    lblWC_name->setAutoFillBackground(true);
    QPalette pal = lblWC_name->palette();
    pal.setColor(QPalette::Window, colors::titleBar());
    pal.setColor(QPalette::WindowText, colors::titleText());
    lblWC_name->setPalette(pal);

    btnFind = makeButton(this, QStringLiteral("btnFind"), QStringLiteral("작업 전체조회"), QRect());
    btnFind->setFont(houseFont(20, true));
    btnFind->setBackColor(plainColor());
    btnExcel = makeButton(this, QStringLiteral("btnExcel"), QStringLiteral("엑셀"), QRect());
    btnExcel->setFont(houseFont(20, true));
    btnExcel->setBackColor(colors::confirm());

    m_processArray = new TouchButtonArray(this);
    // Equal widths that fill the row between the margins, with kGap between buttons. Any remainder
    // of the division is left at the right.
    const int width = (kDesignWidth - 2 * kMargin - (kProcessButtons - 1) * kGap) / kProcessButtons;
    for (int i = 0; i < kProcessButtons; ++i) {
        TouchButton *b = makeButton(this, QStringLiteral("btnEquipment_%1").arg(i), QString(),
                                    QRect(kMargin + i * (width + kGap), kProcessTop, width, kProcessHeight));
        b->setFont(houseFont(20, true));
        b->setBackColor(plainColor());
        // Hidden until lsProcessButtons gives them a process; btnEquipment_Click ignores a hidden
        // one.
        b->hide();
        m_processArray->add(b);
        btnEquipment << b;
    }

    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(contentArea());
    shareSpareHeightWith(ss);

    connect(m_processArray, &TouchButtonArray::clicked, this, &ReportScreen::btnEquipment_Click);
    connect(btnFind, &QAbstractButton::clicked, this, &ReportScreen::btnFind_Click);
    connect(btnExcel, &QAbstractButton::clicked, this, &ReportScreen::btnExcel_Click);
    connect(topBar->btnJakupJisi, &QAbstractButton::clicked, this, &ReportScreen::btnJakupJisi_Click);
    connect(topBar->btnDayReport, &QAbstractButton::clicked, this, &ReportScreen::btnDayReport_Click);
    connect(btnJakupList, &QAbstractButton::clicked, this, &ReportScreen::btnJakupList_Click);
    connect(btnBadList, &QAbstractButton::clicked, this, &ReportScreen::btnBadList_Click);
    connect(btnBigadongList, &QAbstractButton::clicked, this, &ReportScreen::btnBigadongList_Click);
    connect(topBar->btnExit, &QAbstractButton::clicked, this, &ReportScreen::btnExit_Click);
    connect(topBar->fpBtn1, &QAbstractButton::clicked, this, &ReportScreen::fpBtn1_Click);
}

void ReportScreen::Form_Load(const QList<QWidget *> &titleControls)
{
    // The actions from the right edge: find, export, then the variant's at
    // the widths they were given; the title takes the rest of the row.
    int right = vel::ui::kDesignWidth - kMargin;
    QList<QWidget *> row{btnFind, btnExcel};
    row += titleControls;
    // Example: with the 1920 design width, find takes 1690 to 1910 and export 1544 to 1684,
    // leaving right at 1538. With no variant controls the title is then 1528 wide.
    for (QWidget *w : row) {
        const int width = w == btnFind ? 220 : w == btnExcel ? 140 : w->width();
        w->setGeometry(right - width, kTitleTop, width, kTitleHeight);
        right -= width + kGap;
    }
    lblWC_name->setGeometry(kMargin, kTitleTop, right - kMargin, kTitleHeight);

    // The grid helper is bound before lsSpreadInit, whose layOut works through it. The columns
    // exist before the first query fills them.
    m_spr.Spr(ss);
    lsSpreadInit();
    lsQuery();
    clockTick();
}

void ReportScreen::layOut(const GridColumn *columns, int count, int operationMode, int headerRows)
{
    // The caller's redraw state is restored at the end rather than switched on, so a caller that
    // paused drawing keeps it paused.
    const bool redraw = ss->reDraw();
    ss->setReDraw(false);
    m_spr.SetInit(0, count, 35, operationMode, 13, true, true, false, QString::number(headerRows), true);
    // SetHeadInit runs for rows 1 to headerRows-1: only row 1 with two header rows, none with one.
    for (int r = 1; r < headerRows; ++r)
        m_spr.SetHeadInit(r, 12, true, 35);
    for (int i = 0; i < count; ++i) {
        const GridColumn &c = columns[i];
        // Type 13 columns are set up as number cells.
        const bool number = c.type == 13;
        m_spr.SetColType(i + 1, QString::fromUtf8(c.header), QString::fromUtf8(c.id), c.width, QString(), c.type, 100,
                         0, number, c.halign, 2, c.hidden, c.locked, false, false);
    }
    ss->setReDraw(redraw);
}

// ---- buttons and list -------------------------------------------------------------

void ReportScreen::lsProcessButtons()
{
    // Processes beyond the seventh get no button; the find lists them.
    if (m_address.isEmpty())
        vel::ui::hideButtonsFrom(btnEquipment, 0, plainColor());
    else
        vel::ui::fillButtonsFromQuery(
            btnEquipment, sqlProcessButtons(m_address, reportDay(listDay()), m_report == vel::screens::Report::Defects),
            m_formName, plainColor());
}

void ReportScreen::lsQuery()
{
    lsProcessButtons();
    if (m_address.isEmpty()) {
        // An empty address gives an empty grid without any query; afterFill still runs.
        ss->setMaxRows(0);
    } else {
        const QString sql = sqlList(m_filter);
        // A return of -99 from the fill means the link failed. After gsDBRetry, the same query
        // runs once more, and only if the connection is open again.
        if (m_spr.SetbindRS(sql, m_formName) == -99) {
            // The grid stays silent when the link is gone: the reconnect is
            // offered, and the list comes again once the database answers.
            gsDBRetry();
            if (gCon && gCon->State() == vel::db::Connection::adStateOpen)
                m_spr.SetbindRS(sql, m_formName);
        }
    }
    // Runs after every query, whether or not the fill worked.
    afterFill();
}

void ReportScreen::btnFind_Click()
{
    // The cleared filter is what sqlList gets from now on, and find's own caption becomes the
    // title.
    m_filter.clear();
    lsQuery();
    btnFind->setBackColor(selectedColor());
    for (TouchButton *b : btnEquipment)
        b->setBackColor(plainColor());
    lblWC_name->setText(btnFind->caption());
}

void ReportScreen::btnEquipment_Click(int index)
{
    // QList::value gives null for an index outside the list, so a stray index, like a hidden
    // button, does nothing.
    TouchButton *pressed = btnEquipment.value(index);
    if (!pressed || pressed->isHidden())
        return;
    for (TouchButton *b : btnEquipment)
        b->setBackColor(plainColor());
    btnFind->setBackColor(plainColor());
    pressed->setBackColor(selectedColor());
    lblWC_name->setText(pressed->caption());
    // The button's tag is the process code handed to filterFor. The filter stays until find or
    // another process button replaces it.
    m_filter = filterFor(pressed->tag());
    lsQuery();
}

void ReportScreen::btnExcel_Click()
{
    const QString dir = vel::programFile(QStringLiteral("excel"));
    const QSet<QString> before = exportFiles(dir);
    // Excel_Convert picks the name itself, so the new file is found as whatever .xlsx appeared in
    // the folder during the call.
    m_spr.Excel_Convert(this, QString(), QString(), QString());
    // The file stays in the folder also when the spreadsheet application
    // could not show it (its box has said why): say where it is.
    const QSet<QString> made = exportFiles(dir) - before;
    if (made.isEmpty())
        return;
    // If several appeared, any one of them is named, because a QSet has no order.
    m_lastExport = QDir(dir).filePath(*made.begin());
    frm_MSG_001::showMessage(QStringLiteral("엑셀 파일을 저장했습니다.\n") + QDir::toNativeSeparators(m_lastExport),
                             this);
}

// ---- navigation -------------------------------------------------------------------

void ReportScreen::leaveFor(vel::screens::Report report)
{
    if (report == m_report)
        return; // the screen's own tab
    vel::screens::openReport(report);
    hide();
}

void ReportScreen::btnJakupJisi_Click()
{
    // The home and run screens are shown before this one hides, as with the report tabs.
    vel::screens::showHomeScreen();
    hide();
}

void ReportScreen::btnDayReport_Click()
{
    vel::screens::showRunScreen();
    hide();
}

void ReportScreen::btnJakupList_Click() { leaveFor(vel::screens::Report::Results); }
void ReportScreen::btnBadList_Click() { leaveFor(vel::screens::Report::Defects); }
void ReportScreen::btnBigadongList_Click() { leaveFor(vel::screens::Report::Downtime); }

void ReportScreen::btnExit_Click() { vel::screens::exitProgram(this); }

// fpBtn1 minimizes the window instead of leaving the screen.
void ReportScreen::fpBtn1_Click() { showMinimized(); }

// Shows the current time once; Form_Load calls it after the first query.
void ReportScreen::clockTick() { topBar->showTime(vel::now()); }

} // namespace vel::reports
