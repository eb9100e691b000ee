// clsSpread on a real grid widget (offscreen): layout by SetInit/SetColType,
// access by column ID per cell type, the unknown-ID no-op, colours and locks,
// combo lists, the Delete-key rule, merged header captions, touches and the
// active cell, painting suspension, touch sizes.

#include "gridfixture.h"

#include "grid/clsspread.h"
#include "grid/spreaddelegate.h"
#include "grid/spreadheader.h"
#include "grid/spreadmodel.h"
#include "grid/spreadpalette.h"
#include "grid/spreadview.h"

#include "recordingmessagesink.h"
#include "testfolder.h"
#include "ui/housestyle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QScroller>
#include <QTimeEdit>
#include <QtTest>

using namespace vel::grid;
using gridtest::layOut;
using gridtest::layOutAllTypes;
using gridtest::workOrderColumns;

namespace {

// Every text and value of the data area, to prove that nothing changed.
QStringList snapshot(const SpreadView &v)
{
    // Walks the data area row by row, 1-based, and records text, value and background colour of
    // each cell as one string, so two snapshots of the same grid compare entry by entry.
    QStringList out;
    for (int r = 1; r <= v.maxRows(); ++r)
        for (int c = 1; c <= v.maxCols(); ++c)
            out << v.text(c, r) + QLatin1Char('|') + v.value(c, r) + QLatin1Char('|')
                    + v.spreadModel()->backColor(c, r).name();
    return out;
}

// The centre of the cell's rectangle is used as a click point on the viewport.
QPoint cellCentre(const SpreadView &v, int col, int row) { return v.cellRect(col, row).center(); }

} // namespace

class TestClsSpread : public QObject {
    Q_OBJECT

private:
    // All four objects are created in init and deleted in cleanup, the wrapper before the view it
    // was bound to.
    vel::test::TestFolder *m_folder = nullptr;
    vel::test::RecordingMessageSink *m_sink = nullptr;
    SpreadView *m_view = nullptr;
    clsSpread *m_spread = nullptr;

    // Tests that paint, grab pixels or send mouse events call this first so the view is exposed at
    // a known size.
    void show()
    {
        m_view->resize(1200, 500);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }

private Q_SLOTS:
    void init()
    {
        m_folder = new vel::test::TestFolder;
        m_sink = new vel::test::RecordingMessageSink;
        m_view = new SpreadView;
        m_spread = new clsSpread;
        // Every clsSpread call in the tests acts on this view through the binding made here.
        m_spread->Spr(m_view);
    }

    void cleanup()
    {
        delete m_spread;
        delete m_view;
        delete m_sink;
        delete m_folder;
    }

    // ---- layout ----------------------------------------------------------

    void layoutGivesEveryColumnItsId()
    {
        // The fixture gives each column its ID, header, width, type and hidden flag, but no rows.
        layOut(*m_spread, workOrderColumns());
        const auto &cols = workOrderColumns();
        QCOMPARE(m_view->maxCols(), int(cols.size()));
        QCOMPARE(m_view->maxRows(), 0);
        // i indexes the fixture list from 0, the grid counts columns from 1.
        for (int i = 0; i < cols.size(); ++i) {
            const int col = i + 1;
            QCOMPARE(m_spread->GetColID(col), QString::fromUtf8(cols.at(i).id));
            QCOMPARE(m_view->colFromId(QString::fromUtf8(cols.at(i).id)), col);
            QCOMPARE(m_view->spreadModel()->headerText(col, 0), QString::fromUtf8(cols.at(i).header));
            QCOMPARE(m_view->colHidden(col), cols.at(i).hidden);
            QCOMPARE(m_view->colWidth(col), cols.at(i).width);
            QCOMPARE(m_view->cellType(col, -1), cols.at(i).type);
            // Row -1 addresses the column-wide setting rather than a single cell.
            QVERIFY(m_view->isLocked(col, -1));
            QCOMPARE(m_view->spreadModel()->backColor(col, -1), palette::cellBackground());
        }
        // Lookups are exact: the header text of column 5 is not its ID.
        QCOMPARE(m_view->colFromId(QStringLiteral("고객명")), -1);
        QCOMPARE(m_view->colFromId(QStringLiteral("작업지시번호 ")), -1);
        // Widths follow the sheet font; hidden columns take no room.
        QVERIFY(m_view->isColumnHidden(1));
        QCOMPARE(m_view->columnWidth(0), qRound(18 * m_view->columnUnitPixels()));
        QVERIFY(m_view->columnWidth(0) > m_view->columnWidth(14));
        // Row height and the row-header column.
        m_view->setMaxRows(3);
        // The default row height is 35, but a real row is never lower than a finger's height in
        // pixels.
        QCOMPARE(m_view->defaultRowHeight(), 35);
        QCOMPARE(m_view->rowHeight(2), std::max(35, vel::ui::fingerPixels()));
        // The row-header column is 5 column units wide.
        QCOMPARE(m_view->verticalHeader()->sizeHint().width(), qRound(5 * m_view->columnUnitPixels()));
    }

    void lockAndPickerColours_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<bool>("editable");
        // Only the lock flag decides editability; a picker column keeps its picker colour whether
        // locked or not.
        QTest::newRow("locked") << true << false << palette::cellBackground() << false;
        QTest::newRow("editable") << false << false << palette::editableCell() << true;
        QTest::newRow("editable picker") << false << true << palette::pickerColumn() << true;
        QTest::newRow("locked picker") << true << true << palette::pickerColumn() << false;
    }
    void lockAndPickerColours()
    {
        QFETCH(bool, lock);
        QFETCH(bool, popup);
        QFETCH(QColor, back);
        QFETCH(bool, editable);
        m_spread->SetInit(0, 1, 40, 0, 16, true, true, false, QStringLiteral("1"), true);
        // The lock and popup flags of the data row go into the 13th and 14th arguments of
        // SetColType.
        m_spread->SetColType(1, QStringLiteral("분"), QStringLiteral("분"), 15, QString(), 13, 100, 0, true, 1, 2,
                             false, lock, popup, false);
        m_view->setMaxRows(2);
        QCOMPARE(m_view->spreadModel()->backColor(1, 2), back);
        QCOMPARE(m_view->isLocked(1, 2), lock);
        // Model indexes are 0-based, so model row 1, column 0 is grid row 2, column 1.
        const QModelIndex i = m_view->model()->index(1, 0);
        QCOMPARE(bool(m_view->model()->flags(i) & Qt::ItemIsEditable), editable);
    }

    void headerRowAndFontFromSetInit()
    {
        m_spread->SetInit(0, 2, 40, 2, 16, true, true, false, QStringLiteral("1"), false);
        QCOMPARE(m_view->font().pointSizeF(), 16.0);
        QVERIFY(m_view->font().bold());
        QCOMPARE(m_view->font().family(), QStringLiteral("Arial"));
        const auto hs = m_view->spreadModel()->headerRowStyle(0);
        // The header row's font (12 pt bold) is set apart from the 16 pt sheet font.
        QCOMPARE(hs.fontSize, 12.0);
        QCOMPARE(hs.bold, 1);
        QCOMPARE(m_view->columnHeader()->headerRowHeight(0), 40);
        QCOMPARE(m_view->operationMode(), 2);
        QCOMPARE(m_view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(m_view->columnHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }

    // ---- access by column ID, per cell type ------------------------------

    void accessPerCellType_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cellText"); // GetCellText

        // Each row gives the ID, what is stored, and what TextWithColID, ValueWithColID and
        // GetCellText then read.
        QTest::newRow("date") << "날짜" << QVariant("2026-12-12") << "2026-12-12"
                              << "2026-12-12"
                              << "2026-12-12";
        QTest::newRow("edit") << "텍스트" << QVariant("품번 A-1") << "품번 A-1"
                              << "품번 A-1"
                              << "품번 A-1";
        // A time gains seconds in its value; GetCellText reads empty for time, button and currency
        // cells and for an empty number.
        QTest::newRow("time") << "시간" << QVariant("08:30") << "08:30"
                              << "08:30:00"
                              << "";
        QTest::newRow("button") << "버튼" << QVariant("시작") << "시작"
                                << "시작"
                                << "";
        QTest::newRow("combo") << "콤보" << QVariant("야간") << "야간"
                               << "야간"
                               << "야간";
        // A true check reads "1" and a 0 reads "0" through all three readers.
        QTest::newRow("check ticked") << "체크" << QVariant(true) << "1"
                                      << "1"
                                      << "1";
        QTest::newRow("check clear") << "체크" << QVariant(0) << "0"
                                     << "0"
                                     << "0";
        // Currency text has separators and two decimals, while its value keeps the raw 1234.5.
        QTest::newRow("currency") << "금액" << QVariant(1234.5) << "1,234.50"
                                  << "1234.5"
                                  << "";
        QTest::newRow("number separators") << "수량" << QVariant(1234567) << "1,234,567"
                                           << "1234567"
                                           << "1234567";
        // The text is rounded to two places, 12.345 to 12.35; the value keeps all three decimals.
        QTest::newRow("number decimals") << "비율" << QVariant(12.345) << "12.35"
                                         << "12.345"
                                         << "12.345";
        // An empty number or currency cell shows no text but reads 0 as a value.
        QTest::newRow("empty number reads 0") << "수량" << QVariant() << ""
                                              << "0"
                                              << "";
        QTest::newRow("empty currency reads 0") << "금액" << QVariant() << ""
                                                << "0"
                                                << "";
        QTest::newRow("empty edit reads empty") << "텍스트" << QVariant() << ""
                                                << ""
                                                << "";
    }
    void accessPerCellType()
    {
        QFETCH(QString, id);
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, cellText);
        // Three rows are laid out, and only row 2 is written, so rows 1 and 3 show whether the
        // write leaked.
        layOutAllTypes(*m_spread, 3);
        m_spread->ValueWithColID(id, 2, stored);
        QCOMPARE(m_spread->TextWithColID(id, 2), text);
        QCOMPARE(m_spread->ValueWithColID(id, 2), value);
        QCOMPARE(m_spread->GetCellText(id, 2), cellText);
        QCOMPARE(m_spread->GetText(m_view->colFromId(id), 2), text);
        // Only that cell changed.
        const QString untouched = id == QStringLiteral("체크") ? QStringLiteral("0") : QString();
        QCOMPARE(m_spread->TextWithColID(id, 1), untouched);
        QCOMPARE(m_spread->TextWithColID(id, 3), untouched);
    }

    void textWriteIsReadByType()
    {
        layOutAllTypes(*m_spread, 1);
        // A text write is parsed by the cell's type: "1,500" becomes the value 1500, and
        // "20261212" becomes the date 2026-12-12.
        m_spread->TextWithColID(QStringLiteral("수량"), 1, QStringLiteral("1,500"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("수량"), 1), QStringLiteral("1500"));
        m_spread->TextWithColID(QStringLiteral("날짜"), 1, QStringLiteral("20261212"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("날짜"), 1), QStringLiteral("2026-12-12"));
        // Text a number cell cannot read leaves it as it was (and says so).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot take"));
        m_spread->TextWithColID(QStringLiteral("수량"), 1, QStringLiteral("많이"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("수량"), 1), QStringLiteral("1500"));
    }

    void setCellTextByType_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("edit takes text") << "텍스트"
                                         << "새 값"
                                         << "새 값";
        QTest::newRow("button takes caption") << "버튼"
                                              << "종료"
                                              << "종료";
        // SetCellText keeps a number's text as given, and an empty text makes the number 0.
        QTest::newRow("number reads text") << "수량"
                                           << "1,234"
                                           << "1,234";
        QTest::newRow("number empty is 0") << "수량"
                                           << ""
                                           << "0";
        // Date, combo, time and currency cells ignore SetCellText and keep the values preset in
        // the test body.
        QTest::newRow("date unchanged") << "날짜"
                                        << "2027-01-01"
                                        << "2026-12-12";
        QTest::newRow("combo unchanged") << "콤보"
                                         << "야간"
                                         << "주간";
        QTest::newRow("date empty unchanged") << "날짜"
                                              << ""
                                              << "2026-12-12";
        QTest::newRow("time unchanged") << "시간"
                                        << "09:00"
                                        << "08:00";
        QTest::newRow("currency unchanged") << "금액"
                                            << "5"
                                            << "1.00";
    }
    void setCellTextByType()
    {
        QFETCH(QString, id);
        QFETCH(QString, input);
        QFETCH(QString, text);
        layOutAllTypes(*m_spread, 1);
        // Presets that the unchanged rows compare against.
        m_spread->TextWithColID(QStringLiteral("날짜"), 1, QStringLiteral("2026-12-12"));
        m_spread->TextWithColID(QStringLiteral("콤보"), 1, QStringLiteral("주간"));
        m_spread->TextWithColID(QStringLiteral("시간"), 1, QStringLiteral("08:00"));
        m_spread->ValueWithColID(QStringLiteral("금액"), 1, 1);
        m_spread->SetCellText(id, 1, input);
        QCOMPARE(m_spread->TextWithColID(id, 1), text);
    }

    void setCellTextRefusesNonNumbers()
    {
        layOutAllTypes(*m_spread, 1);
        // "7" is accepted first, so the refused "x7" must leave the value at 7 and log the
        // warning.
        m_spread->SetCellText(QStringLiteral("수량"), 1, QStringLiteral("7"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a number"));
        m_spread->SetCellText(QStringLiteral("수량"), 1, QStringLiteral("x7"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("수량"), 1), QStringLiteral("7"));
    }

    // ---- unknown column IDs ----------------------------------------------

    void unknownIdIsANoOp_data()
    {
        // Each code selects one call in the switch below; codes 5 to 7 are the reads.
        QTest::addColumn<int>("op");
        QTest::newRow("TextWithColID let") << 0;
        QTest::newRow("ValueWithColID let") << 1;
        QTest::newRow("SetCellText") << 2;
        QTest::newRow("TextWithColID let, all rows") << 3;
        QTest::newRow("ValueWithColID let, all rows") << 4;
        QTest::newRow("TextWithColID get") << 5;
        QTest::newRow("ValueWithColID get") << 6;
        QTest::newRow("GetCellText") << 7;
    }
    void unknownIdIsANoOp()
    {
        QFETCH(int, op);
        layOutAllTypes(*m_spread, 3);
        // Distinct texts and numbers in every row, so a stray write anywhere shows in the
        // snapshot.
        for (int r = 1; r <= 3; ++r) {
            m_spread->TextWithColID(QStringLiteral("텍스트"), r, QStringLiteral("행%1").arg(r));
            m_spread->ValueWithColID(QStringLiteral("수량"), r, r * 100);
        }
        const QStringList before = snapshot(*m_view);
        const QString missing = QStringLiteral("비고"); // a column this grid does not define
        // Every operation must log this exact warning naming the missing ID, or QTest fails the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no column with ID \"비고\""));
        // A marker that is not empty, so the reads must really return an empty string.
        QString read = QStringLiteral("unread");
        switch (op) {
        case 0: m_spread->TextWithColID(missing, 2, QStringLiteral("X")); break;
        case 1: m_spread->ValueWithColID(missing, 2, 0); break;
        case 2: m_spread->SetCellText(missing, 2, QStringLiteral("9")); break;
        // Row -1 makes these writes address every row.
        case 3: m_spread->TextWithColID(missing, -1, QStringLiteral("X")); break;
        case 4: m_spread->ValueWithColID(missing, -1, QString()); break;
        case 5: read = m_spread->TextWithColID(missing, 2); break;
        case 6: read = m_spread->ValueWithColID(missing, 2); break;
        case 7: read = m_spread->GetCellText(missing, 2); break;
        }
        QCOMPARE(snapshot(*m_view), before);
        if (op >= 5)
            QCOMPARE(read, QString());
    }

    // ---- colours ---------------------------------------------------------

    void colours()
    {
        // Three columns, locked except column 3 (c != 3 goes in as the lock flag), so one editable
        // colour is on hand.
        m_spread->SetInit(0, 3, 35, 0, 12, false, true, false, QStringLiteral("1"), true);
        for (int c = 1; c <= 3; ++c)
            m_spread->SetColType(c, QString::number(c), QString::number(c), 10, QString(), 1, 100, 0, false, 0, 2,
                                 false, c != 3, false, false);
        m_view->setMaxRows(4);
        SpreadModel *m = m_view->spreadModel();
        QCOMPARE(m->backColor(3, 1), palette::editableCell());
        // A whole row coloured over all its columns, also over the editable column.
        const QColor green(0, 192, 0);
        // The arguments are first and last column, then first and last row; -1 stands for every
        // column or every row. This call colours row 2 across all three columns.
        m_spread->SetColor(-1, -1, 2, 2, green);
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(m->backColor(c, 2), green);
        QCOMPARE(m->backColor(3, 1), palette::editableCell());
        QCOMPARE(m->backColor(1, 3), palette::cellBackground());
        // A block.
        const QColor yellow(255, 255, 128);
        // A block over columns 1 to 2 and rows 3 to 4; column 3 stays outside it.
        m_spread->SetColor(1, 2, 3, 4, yellow);
        QCOMPARE(m->backColor(2, 4), yellow);
        QCOMPARE(m->backColor(3, 4), palette::editableCell());
        // A later column write wins over the earlier row write.
        m_spread->SetColor(1, 1, -1, -1, Qt::white);
        QCOMPARE(m->backColor(1, 2), QColor(Qt::white));
        QCOMPARE(m->backColor(2, 2), green);
        // Text colour of one cell.
        m_spread->SetForeColor(2, 1, QColor(255, 0, 0));
        QCOMPARE(m->foreColor(2, 1), QColor(255, 0, 0));
        QCOMPARE(m->foreColor(2, 2), palette::cellText());
        // The delegate is handed what the model resolves.
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        // The number packs red + green × 256 + blue × 65536: 255 + 128 × 256 + 0 = 33023, and the
        // reverse gives back the colour.
        QCOMPARE(colorNumber(QColor(255, 128, 0)), 33023);
        QCOMPARE(colorFromNumber(33023), QColor(255, 128, 0));
    }

    void coloursSurviveNoFillButRowsDo()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(2);
        m_spread->SetColor(-1, -1, 1, 1, QColor(0, 192, 0));
        // Dropping all rows drops their colours too, so the re-added row 1 is back to the default
        // background.
        m_view->setMaxRows(0);
        m_view->setMaxRows(1);
        QCOMPARE(m_view->spreadModel()->backColor(1, 1), palette::cellBackground());
    }

    // ---- combo lists -----------------------------------------------------

    void comboList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<double>("expectedWidth");
        // Lists are tab-separated; the expected items and width follow the call below.
        QTest::newRow("list and width") << "주간\t야간" << 10.0 << QStringList{"주간", "야간"} << 10.0;
        // A blank list keeps the "A\tB" set first in the test body and changes only the width.
        QTest::newRow("blank list changes only the width") << "  " << 12.0 << QStringList{"A", "B"} << 12.0;
        // A width of 0 keeps the earlier width of 5 and replaces only the list.
        QTest::newRow("width 0 changes only the list") << "주간\t야간" << 0.0 << QStringList{"주간", "야간"} << 5.0;
    }
    void comboList()
    {
        QFETCH(QString, list);
        QFETCH(double, width);
        QFETCH(QStringList, items);
        QFETCH(double, expectedWidth);
        layOutAllTypes(*m_spread, 2);
        const int col = m_view->colFromId(QStringLiteral("콤보"));
        // The first call sets the baseline list and width; the second applies the data row's
        // arguments on top of it.
        m_spread->SetCboAddList(qint16(col), -1, QStringLiteral("A\tB"), 5);
        m_spread->SetCboAddList(qint16(col), -1, list, width);
        const CellFormat f = m_view->spreadModel()->format(col, 2);
        QCOMPARE(f.type, int(CellTypeComboBox));
        QCOMPARE(f.comboItems, items);
        QCOMPARE(f.comboWidth, expectedWidth);
        // Other columns keep their own types.
        QCOMPARE(m_view->cellType(m_view->colFromId(QStringLiteral("수량")), 2), int(CellTypeNumber));
    }

    void comboListOverTheWholeSheetKeepsTypes()
    {
        layOutAllTypes(*m_spread, 1);
        // A screen that looked up a column the grid lacks passes -1: the
        // list lands everywhere but changes no column's type.
        m_spread->SetCboAddList(-1, -1, QStringLiteral("주간\t야간"), 0);
        // A sheet-wide list leaves number and date columns with their own types.
        QCOMPARE(m_view->cellType(m_view->colFromId(QStringLiteral("수량")), 1), int(CellTypeNumber));
        QCOMPARE(m_view->cellType(m_view->colFromId(QStringLiteral("날짜")), 1), int(CellTypeDate));
        QCOMPARE(m_view->spreadModel()->format(m_view->colFromId(QStringLiteral("콤보")), 1).comboItems,
                 QStringList({"주간", "야간"}));
    }

    void comboEditorOffersTheList()
    {
        layOutAllTypes(*m_spread, 2);
        const int col = m_view->colFromId(QStringLiteral("콤보"));
        m_spread->SetCboAddList(qint16(col), -1, QStringLiteral("주간\t야간"), 0);
        show();
        QSignalSpy changed(m_view, &SpreadView::cellChanged);
        // The combo column is editable, so a click opens its editor in the viewport.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, col, 2));
        auto *combo = m_view->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // Closes the popup so the item can be chosen by code; setCurrentIndex does not emit
        // activated, so the signal is emitted by hand.
        combo->hidePopup();
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        // QTRY lets the editor's commit reach the model through the event loop.
        QTRY_COMPARE(m_spread->TextWithColID(QStringLiteral("콤보"), 2), QStringLiteral("야간"));
        QCOMPARE(changed.count(), 1);
        // cellChanged carries the 1-based column and row.
        QCOMPARE(changed.at(0).at(0).toInt(), col);
        QCOMPARE(changed.at(0).at(1).toInt(), 2);
    }

    // ---- Delete key --------------------------------------------------------

    void deleteKey_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("after");
        // Each row gives the lock and editing states, the column, and the text left in row 2 after
        // Delete.
        QTest::newRow("unlocked number emptied") << false << false << "수량"
                                                 << "";
        QTest::newRow("unlocked edit emptied") << false << false << "텍스트"
                                               << "";
        QTest::newRow("unlocked check unticked") << false << false << "체크"
                                                 << "0";
        QTest::newRow("locked kept") << true << false << "수량"
                                     << "1,200";
        QTest::newRow("locked edit kept") << true << false << "텍스트"
                                          << "값";
        // With an editor open, the key goes to the editor and the cell keeps its text.
        QTest::newRow("editing kept") << false << true << "텍스트"
                                      << "값";
    }
    void deleteKey()
    {
        QFETCH(bool, locked);
        QFETCH(bool, editing);
        QFETCH(QString, id);
        QFETCH(QString, after);
        layOutAllTypes(*m_spread, 3);
        m_spread->ValueWithColID(QStringLiteral("수량"), 2, 1200);
        m_spread->TextWithColID(QStringLiteral("텍스트"), 2, QStringLiteral("값"));
        // Row 2 gets a value in each tested column, with the check ticked, so clearing it is
        // visible.
        m_spread->ValueWithColID(QStringLiteral("체크"), 2, 1);
        const int col = m_view->colFromId(id);
        if (locked)
            m_view->spreadModel()->setLocked(col, col, -1, -1, true);
        show();
        m_spread->SetFocus(col, 2);
        if (editing) {
            // Model row 1 is grid row 2, the focused cell.
            m_view->edit(m_view->model()->index(1, col - 1));
            QVERIFY(m_view->isEditing());
        }
        const QStringList before = snapshot(*m_view);
        QSignalSpy keys(m_view, &SpreadView::keyDown);
        // keyDown fires once in every case, whether or not the cell is cleared, with the code
        // compared below.
        QTest::keyClick(m_view, Qt::Key_Delete);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), 46);
        QCOMPARE(m_spread->TextWithColID(id, 2), after);
        // No other cell moved.
        const QStringList now = snapshot(*m_view);
        int differences = 0;
        for (int i = 0; i < now.size(); ++i)
            differences += now.at(i) != before.at(i);
        // At most one entry may differ: the cleared cell, or none when it is locked or being
        // edited.
        QVERIFY(differences <= 1);
    }

    void otherKeysDoNotClear()
    {
        layOutAllTypes(*m_spread, 1);
        m_spread->ValueWithColID(QStringLiteral("수량"), 1, 5);
        m_spread->SetFocus(m_view->colFromId(QStringLiteral("수량")), 1);
        QSignalSpy keys(m_view, &SpreadView::keyDown);
        QTest::keyClick(m_view, Qt::Key_Backspace);
        // Backspace is also reported through keyDown but leaves the value alone.
        QCOMPARE(keys.at(0).at(0).toInt(), 8);
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("수량"), 1), QStringLiteral("5"));
    }

    // ---- merged header captions --------------------------------------------

    void headerSpans()
    {
        // With this setting the header has two rows (colHeaderRows is 2 below).
        m_spread->SetInit(0, 4, 35, 0, 12, false, true, false, QStringLiteral("2"), true);
        const char *sub[] = {"초물", "중물", "종물", "판정"};
        for (int c = 1; c <= 4; ++c)
            m_spread->SetColType(c, QString::fromUtf8(sub[c - 1]), QString::fromUtf8(sub[c - 1]), 10, QString(), 1, 100,
                                 0, false, 2, 2, false, true, false, false, QVariant(), QStringLiteral("-999"));
        // The arguments used here are start column, column count, caption, -1000, and header-row
        // count: columns 1 to 3 share one caption in the first row, and column 4 gets one caption
        // over both rows.
        m_spread->SPCellSpan(QStringLiteral("1"), 3, QStringLiteral("측정값"), QStringLiteral("-1000"),
                             QStringLiteral("1"));
        m_spread->SPCellSpan(QStringLiteral("4"), 1, QStringLiteral("결과"), QStringLiteral("-1000"),
                             QStringLiteral("2"));
        m_view->setMaxRows(2);
        SpreadModel *m = m_view->spreadModel();
        QCOMPARE(m->colHeaderRows(), 2);
        QCOMPARE(m->headerText(1, 0), QStringLiteral("측정값"));
        QCOMPARE(m->headerText(2, 1), QStringLiteral("중물"));
        // Column 3 lies inside the first row's span, and the second row of column 1 has none;
        // column 4 shares one span across both rows.
        QVERIFY(m->headerSpanAt(3, 0));
        QVERIFY(!m->headerSpanAt(1, 1));
        QCOMPARE(m->headerSpanAt(4, 1), m->headerSpanAt(4, 0));

        show();
        SpreadColumnHeader *h = m_view->columnHeader();
        // Every column of a span reports the whole span as its caption rectangle, from section 0's
        // left edge to the last pixel of section 2.
        const QRect span = h->captionRect(2, 0);
        QCOMPARE(span, h->captionRect(1, 0));
        QCOMPARE(span.left(), h->sectionViewportPosition(0));
        QCOMPARE(span.right(), h->sectionViewportPosition(2) + h->sectionSize(2) - 1);
        QCOMPARE(span.height(), h->headerRowHeight(0));
        // A second-row sub-caption is one section wide.
        QCOMPARE(h->captionRect(2, 1).width(), h->sectionSize(1));
        const QRect tall = h->captionRect(4, 1);
        QCOMPARE(tall.top(), 0);
        QCOMPARE(tall.height(), h->height());

        // Painted as one caption: no column edge inside the merged cell of
        // the first row, but one between the sub-captions of the second row.
        const QImage img = h->viewport()->grab().toImage();
        // One pixel left of section 1 is column 1's right edge; 3 px below a row's top avoids the
        // horizontal row line.
        const int edgeX = h->sectionViewportPosition(1) - 1; // right edge of column 1
        const int yTop = span.top() + 3;
        const int yBottom = h->captionRect(1, 1).top() + 3;
        // Inside the merged caption that edge pixel shows the header background; in the second row
        // it shows the dark column edge.
        QCOMPARE(QColor(img.pixel(edgeX, yTop)), palette::headerBackground());
        QCOMPARE(QColor(img.pixel(edgeX, yBottom)), palette::headerDarkEdge());
        // The whole-height caption has no row edge where the rows meet.
        const int x4 = tall.center().x() - 30;
        QCOMPARE(QColor(img.pixel(x4, h->headerRowHeight(0) - 1)), palette::headerBackground());
        QCOMPARE(QColor(img.pixel(h->sectionViewportPosition(0) + 3, h->headerRowHeight(0) - 1)),
                 palette::headerDarkEdge());
    }

    // The current cell's frame shows while the grid is its window's focus
    // widget, whether or not the window is the active one (a dialog over it
    // leaves the grid as it looks), and goes when another box of the window
    // takes the focus.
    void currentCellFrameFollowsTheWindowsFocusNotItsActivation()
    {
        // The test builds its own host, view and line edit instead of using m_view; the children
        // are deleted with the host.
        QWidget host;
        host.resize(900, 400);
        auto *view = new SpreadView(&host);
        view->setGeometry(0, 0, 800, 300);
        view->setMaxCols(2);
        view->setMaxRows(3);
        view->setText(1, 1, QStringLiteral("가"));
        auto *box = new QLineEdit(&host);
        box->setGeometry(0, 320, 200, 40);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QApplication::processEvents();
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        // Reads one pixel inside the left border of cell (1, 1), halfway down; the dark edge
        // colour there means the frame is drawn.
        auto framed = [&] {
            const QImage img = view->viewport()->grab().toImage();
            return QColor(img.pixel(cell.left() + 1, cell.center().y())) == palette::headerDarkEdge();
        };
        QVERIFY(framed());

        // The dialog takes activation and keyboard focus, but the view remains the host's focus
        // widget, so the frame must stay.
        QDialog over(&host);
        over.resize(200, 100);
        auto *entry = new QLineEdit(&over); // a keypad's box
        entry->setFocus();
        over.show();
        over.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&over));
        QTRY_VERIFY(entry->hasFocus());
        QVERIFY(!view->hasFocus());
        QVERIFY(framed());
        over.close();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(framed());

        // Another widget of the same window takes the focus, and the frame must go.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(!framed());
    }

    void hiddenColumnsInsideASpan()
    {
        m_spread->SetInit(0, 3, 35, 0, 12, false, true, false, QStringLiteral("2"), true);
        for (int c = 1; c <= 3; ++c)
            m_spread->SetColType(c, QString::number(c), QString::number(c), 10, QString(), 1, 100, 0, false, 2, 2,
                                 c == 2, true, false, false, QVariant(), QStringLiteral("-999"));
        m_spread->SPCellSpan(QStringLiteral("1"), 3, QStringLiteral("합계"), QStringLiteral("-1000"),
                             QStringLiteral("1"));
        show();
        SpreadColumnHeader *h = m_view->columnHeader();
        // The span's width counts only the shown sections 0 and 2.
        QCOMPARE(h->captionRect(1, 0).width(), h->sectionSize(0) + h->sectionSize(2));
    }

    // ---- touches and the active cell ---------------------------------------

    void touchMakesTheActiveCellAndSignals()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(5);
        show();
        // Once rows exist and the view is shown, row 1 is active.
        QCOMPARE(m_view->activeRow(), 1);
        QSignalSpy clicked(m_view, &SpreadView::cellClicked);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, 5, 4));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 5);
        QCOMPARE(clicked.at(0).at(1).toInt(), 4);
        QCOMPARE(m_view->activeRow(), 4);
        QCOMPARE(m_view->activeCol(), 5);

        // A header touch reports row 0.
        clicked.clear();
        // 5 px into view section 4, which is grid column 5, inside the header: the click is
        // reported with row 0.
        QTest::mouseClick(m_view->columnHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(m_view->columnHeader()->sectionViewportPosition(4) + 5, 5));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 5);
        QCOMPARE(clicked.at(0).at(1).toInt(), 0);
    }

    void doubleTouch()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(5);
        show();
        QSignalSpy doubled(m_view, &SpreadView::cellDoubleClicked);
        // A double touch: the first touch, then the second one reported as a double click.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, 7, 2));
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, 7, 2));
        QTRY_COMPARE(doubled.count(), 1);
        QCOMPARE(doubled.at(0).at(0).toInt(), 7);
        QCOMPARE(doubled.at(0).at(1).toInt(), 2);
        QCOMPARE(m_view->activeRow(), 2);
        QVERIFY(!m_view->isEditing()); // locked cells do not open an editor
    }

    void checkBoxAndButtonCells()
    {
        // Row 1 of the button column gets a caption so there is something to press.
        layOutAllTypes(*m_spread, 2);
        m_spread->TextWithColID(QStringLiteral("버튼"), 1, QStringLiteral("선택"));
        show();
        const int check = m_view->colFromId(QStringLiteral("체크"));
        const int button = m_view->colFromId(QStringLiteral("버튼"));
        QSignalSpy pressed(m_view, &SpreadView::buttonClicked);
        QSignalSpy changed(m_view, &SpreadView::cellChanged);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, check, 1));
        // A click on an unlocked check toggles it, sends buttonClicked with true as its third
        // argument, and one cellChanged.
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(m_spread->GetCellText(QStringLiteral("체크"), 1), QStringLiteral("1"));
        QCOMPARE(pressed.at(0).at(2).toBool(), true);
        QCOMPARE(changed.count(), 1);
        // A button press sends buttonClicked with its column but no cellChanged, so the count
        // stays at 1.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, button, 1));
        QTRY_COMPARE(pressed.count(), 2);
        QCOMPARE(pressed.at(1).at(0).toInt(), button);
        QCOMPARE(changed.count(), 1);
        // Locked cells neither toggle nor press.
        m_view->spreadModel()->setLocked(-1, -1, -1, -1, true);
        QSignalSpy clicked(m_view, &SpreadView::cellClicked);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellCentre(*m_view, check, 1));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(m_spread->GetCellText(QStringLiteral("체크"), 1), QStringLiteral("1"));
    }

    void userEditOfANumberCell()
    {
        layOutAllTypes(*m_spread, 3);
        show();
        const int col = m_view->colFromId(QStringLiteral("수량"));
        m_spread->SetFocus(col, 1);
        QSignalSpy changed(m_view, &SpreadView::cellChanged);
        // The number editor is a line edit; "2500" plus Return commits the value, which then shows
        // with a separator.
        m_view->edit(m_view->model()->index(0, col - 1));
        auto *line = m_view->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("2500"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!m_view->isEditing());
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("수량"), 1), QStringLiteral("2,500"));
        QCOMPARE(changed.count(), 1);
        // Enter ends editing and moves down.
        QCOMPARE(m_view->activeRow(), 2);
        QCOMPARE(m_view->activeCol(), col);
    }

    void editorsByType_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "날짜"
                              << "2026-12-24";
        QTest::newRow("time") << "시간"
                              << "13:45";
        QTest::newRow("edit") << "텍스트"
                              << "수정함";
    }
    void editorsByType()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        layOutAllTypes(*m_spread, 2);
        show();
        const int col = m_view->colFromId(id);
        m_spread->SetFocus(col, 1);
        QSignalSpy changed(m_view, &SpreadView::cellChanged);
        m_view->edit(m_view->model()->index(0, col - 1));
        QVERIFY(m_view->isEditing());
        // The open editor has the focus; its class decides how the new text is entered.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor);
        if (auto *date = qobject_cast<QDateEdit *>(editor))
            date->setDate(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
        else if (auto *time = qobject_cast<QTimeEdit *>(editor))
            time->setTime(QTime::fromString(text, QStringLiteral("HH:mm")));
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(text);
        else
            QFAIL("no editor of the cell's type");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!m_view->isEditing());
        QCOMPARE(m_spread->TextWithColID(id, 1), text);
        QCOMPARE(changed.count(), 1);
    }

    void lockedCellsOpenNoEditor()
    {
        layOutAllTypes(*m_spread, 1);
        m_view->spreadModel()->setLocked(-1, -1, -1, -1, true);
        show();
        for (int c = 1; c <= m_view->maxCols(); ++c) {
            // Every column is tried, hidden ones included; the column ID names the culprit on
            // failure.
            m_view->edit(m_view->model()->index(0, c - 1));
            QVERIFY2(!m_view->isEditing(), qPrintable(m_spread->GetColID(c)));
        }
    }

    void dragIsAScrollGestureNotATouch()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(300);
        show();
        QSignalSpy clicked(m_view, &SpreadView::cellClicked);
        QWidget *vp = m_view->viewport();
        QScroller *scroller = QScroller::scroller(vp);
        QSignalSpy states(scroller, &QScroller::stateChanged);
        // The press starts 20 px above the viewport's bottom; 15 moves of 20 px drag 300 px
        // upward, far enough for the scroller to leave Pressed for Dragging.
        QPoint p(vp->width() / 2, vp->height() - 20);
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        QCOMPARE(scroller->state(), QScroller::Pressed);
        for (int i = 0; i < 15; ++i) {
            p.ry() -= 20;
            QTest::mouseMove(vp, p);
        }
        QCOMPARE(scroller->state(), QScroller::Dragging);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
        // Stopping the scroller ends any kinetic scrolling before the checks and the next test.
        scroller->stop();
        // At least the moves into Pressed and Dragging were signalled.
        QVERIFY(states.count() >= 2);
        // The finger that dragged touched no cell.
        QCOMPARE(clicked.count(), 0);
    }

    void activeRowFollowsFillsAndFocus()
    {
        layOut(*m_spread, workOrderColumns());
        // With no rows the active row is 0; the first fill makes it 1.
        QCOMPARE(m_view->activeRow(), 0);
        m_view->setMaxRows(3);
        QCOMPARE(m_view->activeRow(), 1);
        m_spread->SetFocus(3, 3);
        QCOMPARE(m_view->activeRow(), 3);
        QCOMPARE(m_view->activeCol(), 3);
        // Out of range: stays.
        m_spread->SetFocus(3, 9);
        QCOMPARE(m_view->activeRow(), 3);
        m_view->setMaxRows(0);
        QCOMPARE(m_view->activeRow(), 0);
    }

    void headerTouchSortsWhenAllowed()
    {
        m_spread->SetInit(0, 2, 35, 0, 12, false, true, true, QStringLiteral("1"), true);
        m_spread->SetColType(1, QStringLiteral("순서"), QStringLiteral("순서"), 10, QString(), 13, 100, 0, false, 1, 2,
                             false, true, false, false);
        m_spread->SetColType(2, QStringLiteral("이름"), QStringLiteral("이름"), 10, QString(), 1, 100, 0, false, 0, 2,
                             false, true, false, false);
        m_view->setMaxRows(4);
        // A numeric sort gives 2, 9, 10, 100, so row 1 must read 2 (the "라" row); a text sort
        // would have put "10" first. The second touch reverses the order, putting 100 ("다") first.
        const int n[] = {10, 9, 100, 2};
        const char *names[] = {"가", "나", "다", "라"};
        for (int r = 1; r <= 4; ++r) {
            m_spread->ValueWithColID(QStringLiteral("순서"), r, n[r - 1]);
            m_spread->TextWithColID(QStringLiteral("이름"), r, QString::fromUtf8(names[r - 1]));
        }
        show();
        auto *h = m_view->columnHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
        QTRY_COMPARE(m_spread->ValueWithColID(QStringLiteral("순서"), 1), QStringLiteral("2"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("이름"), 1), QStringLiteral("라"));
        QCOMPARE(m_spread->ValueWithColID(QStringLiteral("순서"), 4), QStringLiteral("100"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
        QTRY_COMPARE(m_spread->ValueWithColID(QStringLiteral("순서"), 1), QStringLiteral("100"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("이름"), 1), QStringLiteral("다"));
    }

    // ---- painting and touch sizes -----------------------------------------

    void paintingSuspendedAroundBulkWork()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(50);
        QSignalSpy dataChanged(m_view->model(), &QAbstractItemModel::dataChanged);
        // While painting is off, updates are disabled and dataChanged is held back; switching it
        // on sends exactly one signal for all 50 writes.
        m_view->setReDraw(false);
        QVERIFY(!m_view->updatesEnabled());
        for (int r = 1; r <= 50; ++r)
            m_spread->SetColor(-1, -1, r, r, QColor(255, 255, 128));
        QCOMPARE(dataChanged.count(), 0);
        m_view->setReDraw(true);
        QCOMPARE(dataChanged.count(), 1);
        QVERIFY(m_view->updatesEnabled());
        // The wrapper's own painting pauses restore what the screen had.
        m_view->setReDraw(false);
        m_spread->SetColor(1, 1, 1, 1, Qt::red);
        // A wrapper call made during the pause must not switch painting back on.
        QVERIFY(!m_view->reDraw());
        m_view->setReDraw(true);
    }

    // Column settings made while painting is off reach the view's columns
    // when it is back on: the same widths, hidden columns, row-header width
    // and header height as a layout made with painting on.
    void columnLayoutUnderPaintingPause_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("painting on") << false;
        QTest::newRow("painting paused") << true;
    }

    void columnLayoutUnderPaintingPause()
    {
        QFETCH(bool, paused);
        show();
        if (paused)
            m_view->setReDraw(false);
        layOut(*m_spread, workOrderColumns());
        // Column 3 is redefined as shown, 9 units wide, to prove a later SetColType reaches the
        // view as well.
        m_spread->SetColType(3, QStringLiteral("수주일자"), QStringLiteral("수주일자"), 9, QString(), 0, 100, 0, false,
                             2, 2, false, true, false, false);
        m_view->setColWidth(1, 30);
        m_view->setSheetFont(16, false);
        if (paused) {
            QVERIFY(!m_view->updatesEnabled());
            m_view->setReDraw(true);
        }
        QVERIFY(m_view->reDraw());
        const double unit = m_view->columnUnitPixels();
        const QList<gridtest::ColumnDef> &cols = workOrderColumns();
        for (int c = 1; c <= cols.size(); ++c) {
            // Expected widths: column 1 from setColWidth (30 units), column 3 from the
            // redefinition (9 units), and the rest from the fixture.
            const bool hidden = c == 3 ? false : cols.at(c - 1).hidden;
            const double units = c == 1 ? 30 : c == 3 ? 9 : cols.at(c - 1).width;
            QCOMPARE(m_view->isColumnHidden(c - 1), hidden);
            if (!hidden)
                QCOMPARE(m_view->columnWidth(c - 1), qRound(units * unit));
        }
        QCOMPARE(m_view->verticalHeader()->sizeHint().width(), qRound(5 * unit));
        // QTRY, because the header's height settles only after the layout pass.
        QTRY_COMPARE(m_view->horizontalHeader()->height(), m_view->horizontalHeader()->sizeHint().height());
        // The header row's own 35 px, or taller where a caption at the
        // sheet's 16 pt needs it.
        auto *header = m_view->columnHeader();
        QVERIFY(header->height() >= 35);
        const QFontMetrics fm(header->headerFont(0));
        for (int c = 1; c <= cols.size(); ++c) {
            const QRect rect = header->captionRect(c, 0);
            if (rect.isEmpty())
                continue;
            // Each caption, wrapped in its width minus 6 px, must fit its height minus 4 px.
            const QRect need = fm.boundingRect(QRect(0, 0, rect.width() - 6, 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                               m_view->spreadModel()->headerText(c, 0));
            QVERIFY2(need.height() <= rect.height() - 4, qPrintable(m_view->spreadModel()->headerText(c, 0)));
        }
    }

    // The spare width of the frame goes to the stretch column when one is
    // named and shown, else to the last shown column; the others keep their
    // own widths, and the columns end at the frame.
    void theSpareWidthGoesToTheStretchColumn_data()
    {
        QTest::addColumn<QString>("stretchId");
        QTest::addColumn<QString>("widened");
        QTest::newRow("none named: the last shown") << ""
                                                    << "비고";
        QTest::newRow("product name") << "품명"
                                      << "품명";
        QTest::newRow("a hidden column: the last shown") << "관리번호"
                                                         << "비고";
    }
    void theSpareWidthGoesToTheStretchColumn()
    {
        QFETCH(QString, stretchId);
        QFETCH(QString, widened);
        show();
        m_view->resize(1900, 500);
        layOut(*m_spread, workOrderColumns());
        // 0 names no stretch column.
        m_view->setStretchColumn(stretchId.isEmpty() ? 0 : m_view->colFromId(stretchId));
        QApplication::processEvents();
        const double unit = m_view->columnUnitPixels();
        int last = 0;
        for (int c = 1; c <= m_view->maxCols(); ++c) {
            if (m_view->isColumnHidden(c - 1))
                continue;
            last = c;
            // A column's own width is its units times the pixels of one unit, rounded.
            const int own = qRound(m_view->colWidth(c) * unit);
            if (c == m_view->colFromId(widened))
                QVERIFY2(m_view->columnWidth(c - 1) > own, qPrintable(widened));
            else
                QCOMPARE(m_view->columnWidth(c - 1), own);
        }
        // The last shown column ends exactly at the viewport's right edge.
        QCOMPARE(m_view->columnViewportPosition(last - 1) + m_view->columnWidth(last - 1), m_view->viewport()->width());
    }

    void insertedAndRemovedRowsKeepTheirStylesAndHeaders()
    {
        layOutAllTypes(*m_spread, 3);
        SpreadModel *m = m_view->spreadModel();
        for (int r = 1; r <= 3; ++r)
            m_spread->TextWithColID(QStringLiteral("텍스트"), r, QStringLiteral("행%1").arg(r));
        m_spread->SetColor(-1, -1, 3, 3, Qt::green);
        // Column 0 addresses the row header, so these calls set row 2's header text.
        m_view->setText(0, 2, QStringLiteral("√"));
        // Inserting one row at 2 moves old row 2 ("행2", "√") to row 3 and green row 3 to row 4;
        // the new row 2 is empty with the editable default colour.
        m->insertGridRows(2, 1);
        m_view->setText(0, 2, QStringLiteral("☞"));
        QCOMPARE(m_view->maxRows(), 4);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("텍스트"), 2), QString());
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("텍스트"), 3), QStringLiteral("행2"));
        QCOMPARE(m->rowHeaderText(2), QStringLiteral("☞"));
        QCOMPARE(m->rowHeaderText(3), QStringLiteral("√"));
        QCOMPARE(m->backColor(1, 4), QColor(Qt::green));
        QCOMPARE(m->backColor(1, 2), palette::editableCell());
        // Removing two rows from row 1 leaves four minus two: old row 3 becomes row 1 with its
        // header, and green old row 4 becomes row 2.
        m->removeGridRows(1, 2);
        QCOMPARE(m_view->maxRows(), 2);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("텍스트"), 1), QStringLiteral("행2"));
        QCOMPARE(m->rowHeaderText(1), QStringLiteral("√"));
        QCOMPARE(m->backColor(1, 2), QColor(Qt::green));
        QCOMPARE(m_view->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("√"));
        // A row without its own header text shows its number.
        QCOMPARE(m_view->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    }

    // Rows, header rows, fonts of header captions and column units follow
    // the form's factor; a row never gets shorter than a finger (7 mm on a
    // 15-inch panel of the display's pixels).
    void sizesFollowTheFormsFactor_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("rowHeight");
        // 35 px rows at design; a finger: 41 px at 1920 x 1080, 31 at
        // 1280 x 1024, 24 at 1024 x 768.
        QTest::newRow("full hd") << QSize(1920, 1080) << 1.0 << 41;
        QTest::newRow("five by four") << QSize(1280, 1024) << 2.0 / 3 << 31;
        QTest::newRow("small, rows of their own") << QSize(1024, 768) << 1.0 << 35;
        QTest::newRow("small, scaled") << QSize(1024, 768) << 0.8 << 28;
        QTest::newRow("small, finger") << QSize(1024, 768) << 0.5 << 24;
    }
    void sizesFollowTheFormsFactor()
    {
        QFETCH(QSize, display);
        QFETCH(double, scale);
        QFETCH(int, rowHeight);
        // The display size override must be in place while the view is laid out and shown, since
        // the finger height comes from it; it is cleared right after.
        vel::ui::setDisplaySizeOverride(display);
        layOut(*m_spread, workOrderColumns());
        // Header font of 14 pt and header row of 80 px at design size, which the checks below
        // expect scaled.
        m_spread->SetHeadInit(0, 14, true, 80);
        m_view->setMaxRows(3);
        const double unitAtDesign = m_view->columnUnitPixels();
        // The view reads its scale from this property.
        m_view->setProperty("displayScale", scale); // as the form's resizer does
        QFont scaled = m_view->font();
        scaled.setPointSizeF(scaled.pointSizeF() * scale);
        m_view->setFont(scaled);
        show();
        vel::ui::setDisplaySizeOverride(QSize());
        QCOMPARE(m_view->displayScale(), scale);
        QCOMPARE(m_view->rowHeight(2), rowHeight);
        QCOMPARE(m_view->columnHeader()->headerRowHeight(0), qRound(80 * scale));
        QVERIFY(qAbs(m_view->columnHeader()->headerFont(0).pointSizeF() - 14 * scale) < 0.01);
        QVERIFY(qAbs(m_view->columnUnitPixels() - unitAtDesign * scale) < 0.01);
        // A sheet font set after the scaling (a dialog filling itself when it
        // opens) is scaled too.
        m_view->setSheetFont(16, false);
        QVERIFY(qAbs(m_view->font().pointSizeF() - 16 * scale) < 0.01);
    }

    // Columns that fit the frame lose a little of the stretch column rather
    // than scroll sideways when rows bring the vertical scroll bar; a sheet
    // really wider than its frame still scrolls.
    void columnsThatFitDoNotScrollSidewaysForTheScrollBar_data()
    {
        QTest::addColumn<int>("spare"); // frame width left by the columns without the bar
        QTest::addColumn<bool>("sideways");
        QTest::newRow("just fitting") << 0 << false;
        QTest::newRow("room for half the bar") << 20 << false;
        QTest::newRow("wider than the frame") << -200 << true;
    }
    void columnsThatFitDoNotScrollSidewaysForTheScrollBar()
    {
        QFETCH(int, spare);
        QFETCH(bool, sideways);
        layOut(*m_spread, workOrderColumns());
        m_view->setStretchColumn(m_view->colFromId(QStringLiteral("품명")));
        int columns = 0;
        // Column 0, the row header, is always counted; hidden data columns are skipped.
        for (int c = 0; c <= m_view->maxCols(); ++c)
            if (c == 0 || !m_view->isColumnHidden(c - 1))
                columns += qRound(m_view->colWidth(c) * m_view->columnUnitPixels());
        m_view->setMaxRows(200);
        // The frame is made exactly as wide as the columns plus both frame borders plus the spare
        // width; the 40 px vertical bar then has to take room from the stretch column.
        m_view->resize(columns + 2 * m_view->frameWidth() + spare, 400);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QApplication::processEvents();
        QVERIFY(m_view->verticalScrollBar()->isVisible());
        QCOMPARE(m_view->horizontalScrollBar()->isVisible(), sideways);
        if (!sideways) {
            const int last = m_view->maxCols();
            int right = 0;
            for (int c = 1; c <= last; ++c)
                if (!m_view->isColumnHidden(c - 1))
                    right = m_view->columnViewportPosition(c - 1) + m_view->columnWidth(c - 1);
            // The last shown column still ends at the viewport edge, so no sideways scrolling is
            // needed.
            QCOMPARE(right, m_view->viewport()->width());
        }
    }

    // A text a little wider than its cell is drawn smaller, not cut; one far
    // wider is cut, at no less than four fifths of the cell's font.
    void aTextALittleTooWideIsDrawnSmaller()
    {
        const QFont font = m_view->font();
        const QString text = QStringLiteral("0.0417");
        const int full = QFontMetrics(font).horizontalAdvance(text);
        // At its full width the text keeps the font; 4 px less gives a smaller font that fits; a
        // third of the width is floored at four fifths of the size, and the text still overflows.
        QCOMPARE(SpreadDelegate::fittedCellFont(font, text, full).pointSizeF(), font.pointSizeF());
        const QFont smaller = SpreadDelegate::fittedCellFont(font, text, full - 4);
        QVERIFY(smaller.pointSizeF() < font.pointSizeF());
        QVERIFY(QFontMetrics(smaller).horizontalAdvance(text) <= full - 4);
        const QFont least = SpreadDelegate::fittedCellFont(font, text, full / 3);
        QVERIFY(least.pointSizeF() >= font.pointSizeF() * 0.8 - 1e-9);
        QVERIFY(QFontMetrics(least).horizontalAdvance(text) > full / 3);
    }

    void touchSizes()
    {
        layOut(*m_spread, workOrderColumns());
        m_view->setMaxRows(200);
        show();
        // Even row 100 of 200 has the finger-safe height.
        QCOMPARE(m_view->rowHeight(100), std::max(35, vel::ui::fingerPixels()));
        QVERIFY(m_view->verticalScrollBar()->isVisible());
        // Scroll bars are 40 px thick for touch.
        QCOMPARE(m_view->verticalScrollBar()->width(), 40);
        QCOMPARE(m_view->horizontalScrollBar()->sizeHint().height(), 40);
        QVERIFY(QScroller::hasScroller(m_view->viewport()));
        // A non-zero gesture type means the viewport grabbed a scroll gesture.
        QVERIFY(QScroller::grabbedGesture(m_view->viewport()) != Qt::GestureType(0));
        QCOMPARE(m_view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    }
};

QTEST_MAIN(TestClsSpread)
#include "tst_clsspread.moc"
