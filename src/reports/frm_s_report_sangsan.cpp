/*
 * Builds the production results screen on top of ReportScreen: a date picker and a route-sheet
 * button join the title row, and a bar chart takes the top 250 pixels of the content area, with
 * the grid below it. Every query reads the picker through listDay. After each fill, afterFill
 * writes the print counts and "출력" captions into the label columns and then redraws the chart for
 * the same day, address and process filter. A double touch on a count column opens the keypad, a
 * barcode cell sends that row's box label, and the route button prints the active row's route
 * sheet.
 */
#include "frm_s_report_sangsan.h"

#include "reportprinting.h"
#include "reportsql.h"

#include "common/clock.h"
#include "dialogs/frmkey2.h"
#include "grid/paintpause.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "startup/config.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"
#include "ui/touchcalendar.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>

using vel::reports::ReportScreen;

namespace {

// Column ids and the button caption shared by the fill and both handlers. The handlers compare the
// touched column's id with these.
const QString kSmallCount = QStringLiteral("소출력수");
const QString kLargeCount = QStringLiteral("대출력수");
const QString kSmallButton = QStringLiteral("바코드소포장");
const QString kLargeButton = QStringLiteral("바코드대포장");
const QString kPrint = QStringLiteral("출력");

constexpr int kChartHeight = 250;

// The pack columns stand under their two-row captions "소포장" and "대포장";
// every other column's caption spans both header rows.
struct PackGroup {
    int firstCol;
    const char *caption;
};
// Each group takes three columns from its start, 14 to 16 and 17 to 19: pack quantity, print count
// and barcode.
constexpr PackGroup kPackGroups[] = {{14, "소포장"}, {17, "대포장"}};

} // namespace

frm_S_Report_Sangsan::frm_S_Report_Sangsan(QWidget *parent)
    : ReportScreen(vel::screens::Report::Results, "frm_S_Report_Sangsan", QStringLiteral("실적내역"), parent)
{
    using namespace vel::ui;

    dtpSt_date = new QDateEdit(this);
    dtpSt_date->setObjectName(QStringLiteral("dtpSt_date"));
    dtpSt_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    useTouchCalendar(dtpSt_date);
    dtpSt_date->setFont(houseFont(22, true));
    dtpSt_date->setAlignment(Qt::AlignCenter);
    dtpSt_date->setDate(vel::now().date());
    // Form_Load keeps the width of each extra title control, so this 250 is the picker's width in
    // the title row.
    dtpSt_date->resize(250, 70);

    btn_gongjung = new TouchButton(QStringLiteral("공정이동표 출력"), this);
    btn_gongjung->setObjectName(QStringLiteral("btn_gongjung"));
    btn_gongjung->setFont(houseFont(20, true));
    btn_gongjung->setBackColor(colors::button());
    btn_gongjung->resize(250, 70);

    // The chart above the grid, so that it never covers a column.
    const QRect content = contentArea();
    chtDay = new QChartView(this);
    chtDay->setObjectName(QStringLiteral("chtDay"));
    chtDay->setGeometry(content.left(), content.top(), content.width(), kChartHeight);
    chtDay->setRenderHint(QPainter::Antialiasing);
    QChart *chart = chtDay->chart();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setFont(houseFont(12, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    m_chart.Spr(chtDay);
    // With the 1040-pixel design the content area starts at 246 and is 784 high. After the
    // 250-pixel chart and an 8-pixel gap, the grid starts at y 504 and is 526 high.
    ss->setGeometry(content.left(), content.top() + kChartHeight + 8, content.width(),
                    content.height() - kChartHeight - 8);

    connect(btn_gongjung, &QAbstractButton::clicked, this, &frm_S_Report_Sangsan::btn_gongjung_Click);
    connect(ss, &vel::grid::SpreadView::cellDoubleClicked, this, &frm_S_Report_Sangsan::ss_DblClick);
    connect(ss, &vel::grid::SpreadView::buttonClicked, this, &frm_S_Report_Sangsan::ss_ButtonClicked);

    // Called last, once the grid has its place and the handlers are connected, because it builds
    // the columns and runs the first query. The picker and the button go into the title row, left
    // of find and export.
    Form_Load({dtpSt_date, btn_gongjung});
}

frm_S_Report_Sangsan::~frm_S_Report_Sangsan() = default;

// The base reads this for the process buttons and the list, and lsChart reads it for the chart, so
// all three follow the picker's day.
QDate frm_S_Report_Sangsan::listDay() const { return dtpSt_date->date(); }

void frm_S_Report_Sangsan::lsSpreadInit()
{
    // The label columns are offered only where a label printer is set up.
    const bool labels = !vel::startup::terminalSettings().LABELPORT.isEmpty();
    // With them the text columns give up their spare width, so that the
    // print buttons stand on the panel without a sideways scroll.
    const double machineWidth = labels ? 17 : 23;
    const double partWidth = labels ? 20 : 33;
    const double nameWidth = labels ? 20 : 30;
    // Without labels the four text widths are 15, 23, 33 and 30; with labels they are 13, 17, 20
    // and 20. That frees 31 units for the four 8-wide label columns, which are shown only then.
    const GridColumn columns[] = {
        {"작업지시번호", "작업지시번호", labels ? 13.0 : 15.0, 1, 0, false},
        {"생산실적순번", "생산실적순번", 14, 1, 0, true},
        {"공정코드", "공정코드", 8, 1, 0, true},
        {"공정명", "공정명", 10, 1, 0, false},
        {"설비명", "설비명", machineWidth, 1, 0, false},
        {"product_code", "product_code", 10, 1, 0, true},
        {"품번", "품번", partWidth, 1, 0, false},
        {"Rev.No", "Rev.No", 6, 1, 0, true},
        {"품명", "품명", nameWidth, 1, 0, false},
        {"계획수량", "계획수량", 10, 13, 1, false},
        {"생산수량", "생산수량", 10, 13, 1, false},
        {"양품수량", "양품수량", 10, 13, 1, false},
        {"불량수량", "불량수량", 10, 13, 1, false},
        {"수량", "소포장수량", 8, 1, 1, true},
        {"출력수", "소출력수", 8, 1, 1, !labels, false},
        {"바코드", "바코드소포장", 8, 7, 2, !labels, false},
        {"수량", "대포장수량", 8, 1, 1, true},
        {"출력수", "대출력수", 8, 1, 1, !labels, false},
        {"바코드", "바코드대포장", 8, 7, 2, !labels, false},
        {"사번", "사번", 8, 1, 0, false},
        {"성명", "성명", 8, 1, 0, false},
        {"차종명", "차종명", 10, 1, 0, false},
        {"종료날짜", "종료날짜", 12, 1, 0, true},
    };
    constexpr int count = int(std::size(columns));
    // Two header rows, so that the pack groups can carry a caption above their own column
    // captions.
    layOut(columns, count, 0, 2);

    vel::grid::PaintPause pause(ss);
    clsSpread &spr = spread();
    vel::grid::SpreadModel *model = ss->spreadModel();
    // Example: column 15 lies in 14 to 16, so "출력수" is set as its own header text. Column 13 is in
    // neither group, so its "불량수량" is spanned over both rows.
    for (int col = 1; col <= count; ++col) {
        const QString caption = QString::fromUtf8(columns[col - 1].header);
        const bool packed = (col >= kPackGroups[0].firstCol && col < kPackGroups[0].firstCol + 3)
            || (col >= kPackGroups[1].firstCol && col < kPackGroups[1].firstCol + 3);
        if (packed)
            model->setHeaderText(col, 1, caption);
        else
            spr.SPCellSpan(QString::number(col), 1, caption, QStringLiteral("-1000"), QStringLiteral("2"));
    }
    // Each group caption is set at the group's first column, across its three columns.
    for (const PackGroup &g : kPackGroups)
        spr.SPCellSpan(QString::number(g.firstCol), 3, QString::fromUtf8(g.caption), QStringLiteral("-1000"),
                       QStringLiteral("1"));
    // A double touch on a count opens the keypad rather than an editor under it.
    ss->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ss->setStretchColumn(ss->colFromId(QStringLiteral("품명")));
}

QString frm_S_Report_Sangsan::sqlList(const QString &filter) const
{
    return vel::reports::sqlResults(vel::reports::reportDay(listDay()), terminalAddress(), filter);
}

QString frm_S_Report_Sangsan::filterFor(const QString &processCode) const
{
    return vel::reports::resultsFilter(processCode);
}

void frm_S_Report_Sangsan::afterFill()
{
    // Counts come before the chart. Both run after every query, also when the address is empty and
    // the grid has no rows.
    lsPrintCounts();
    lsChart();
}

void frm_S_Report_Sangsan::lsPrintCounts()
{
    using vel::reports::printCount;
    vel::grid::PaintPause pause(ss);
    clsSpread &spr = spread();
    // The fill rewrites the rows, so each query sets the counts again from printCount of the good
    // and pack quantities. This replaces any count typed earlier and puts "출력" on both barcode
    // cells.
    for (int row = 1; row <= ss->maxRows(); ++row) {
        const QString good = spr.ValueWithColID(QStringLiteral("양품수량"), row);
        spr.TextWithColID(kSmallCount, row, printCount(good, spr.TextWithColID(QStringLiteral("소포장수량"), row)));
        spr.TextWithColID(kLargeCount, row, printCount(good, spr.TextWithColID(QStringLiteral("대포장수량"), row)));
        spr.SetCellText(kSmallButton, qint16(row), kPrint);
        spr.SetCellText(kLargeButton, qint16(row), kPrint);
    }
}

void frm_S_Report_Sangsan::lsChart()
{
    QChart *chart = chtDay->chart();
    // No address means no list. removeAllSeries deletes the series, and the axes are removed from
    // a copied list because removing changes the chart's own list. They are deleted because the
    // chart gives up their ownership on removal.
    if (terminalAddress().isEmpty()) {
        chart->removeAllSeries();
        const auto axes = chart->axes();
        for (QAbstractAxis *a : axes) {
            chart->removeAxis(a);
            delete a;
        }
        return;
    }
    const QString sql = vel::reports::sqlResultsChart(vel::reports::reportDay(listDay()), terminalAddress(), filter());
    // A result under 1 from the binding stops here, before any relabelling.
    if (m_chart.SetbindRSGantt(sql, QStringLiteral("공정명"), QStringLiteral("수량"), formName()) < 1)
        return;
    const auto series = chart->series();
    auto *bars = series.isEmpty() ? nullptr : qobject_cast<QBarSeries *>(series.first());
    // Only the first series is styled, and only if it is a bar series with exactly two sets: the
    // first set as good quantity in green, the second as bad quantity in red.
    if (!bars || bars->count() != 2)
        return;
    bars->barSets().at(0)->setLabel(QStringLiteral("양품수량"));
    bars->barSets().at(0)->setColor(QColor(30, 150, 70));
    bars->barSets().at(1)->setLabel(QStringLiteral("불량수량"));
    bars->barSets().at(1)->setColor(QColor(205, 45, 45));
}

void frm_S_Report_Sangsan::ss_DblClick(int col, int row)
{
    // Rows outside 1 to maxRows, such as row 0, are ignored.
    if (row < 1 || row > ss->maxRows())
        return;
    const QString id = ss->colId(col);
    if (id != kSmallCount && id != kLargeCount)
        return;
    const QString title = id == kSmallCount ? QStringLiteral("소포장 출력수") : QStringLiteral("대포장 출력수");
    const QString entry = frmKey2::ask(this, title);
    // The keypad's answer goes into the cell as it is; the box label later reads its count from
    // this cell.
    spread().TextWithColID(id, row, entry);
}

void frm_S_Report_Sangsan::ss_ButtonClicked(int col, int row, bool pressed)
{
    // The grid reports a button cell once, when the touch is let go; the
    // flag is the cell's new state, which a button cell does not keep.
    Q_UNUSED(pressed);
    if (row < 1 || row > ss->maxRows())
        return;
    const QString id = ss->colId(col);
    if (id != kSmallButton && id != kLargeButton)
        return;
    const bool small = id == kSmallButton;
    clsSpread &spr = spread();
    vel::reports::BoxLabelInput in;
    // Each size reads its own count and quantity; the record number and product code are shared.
    in.printCount = spr.TextWithColID(small ? kSmallCount : kLargeCount, row);
    in.packQuantity = spr.TextWithColID(small ? QStringLiteral("소포장수량") : QStringLiteral("대포장수량"), row);
    in.recordNo = spr.TextWithColID(QStringLiteral("생산실적순번"), row);
    in.productCode = spr.TextWithColID(QStringLiteral("product_code"), row);
    // printBoxLabel checks the count and shows its own messages, so nothing is reported here.
    vel::reports::printBoxLabel(small ? vel::reports::PackSize::Small : vel::reports::PackSize::Large, in, this);
}

void frm_S_Report_Sangsan::btn_gongjung_Click()
{
    vel::reports::RouteSheetInput in;
    const int row = ss->activeRow();
    // An active row outside the rows, as in an empty grid, leaves every field of the input empty.
    if (row >= 1 && row <= ss->maxRows()) {
        clsSpread &spr = spread();
        const auto text = [&](const char *id) { return spr.TextWithColID(QString::fromUtf8(id), row); };
        in.recordNo = text("생산실적순번");
        in.productCode = text("product_code");
        in.processName = text("공정명");
        in.carName = text("차종명");
        in.goodQty = spr.ValueWithColID(QStringLiteral("양품수량"), row);
        in.endDate = text("종료날짜");
        in.pumbun = text("품번");
        in.productName = text("품명");
        in.employeeName = text("성명");
    }
    // Without a row the record is empty, and the print says it is not finished.
    vel::reports::printRouteSheet(in, this);
}
