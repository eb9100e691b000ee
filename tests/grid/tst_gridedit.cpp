// Editable grids on a real view and model: the row-state markers and the
// routines that move rows between them, the key and duplicate checks, the
// column search, lock, colour and blink helpers, row shading, the unbound
// fill on an embedded plant, and the one-line setters read back.

#include "gridfixture.h"

#include "grid/cellformat.h"
#include "grid/clsspread.h"
#include "grid/spreadmodel.h"
#include "grid/spreadpalette.h"
#include "grid/spreadselection.h"
#include "grid/spreadview.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "plantfixture.h"
#include "ui/systembox.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace vel;
using namespace vel::grid;

namespace {

// Row-header markers: new row, new row with data, changed, deleted; an empty header is a loaded,
// unchanged row. The tables below show the moves: typing turns a new row into new-with-data, and
// turns a loaded, changed or deleted row into changed. Delete marks loaded and changed rows; on
// new rows it shows a box. Cancel removes new rows and clears the others.
const QString kNew = QStringLiteral("☞");
const QString kData = QStringLiteral("▶");
const QString kChanged = QStringLiteral("√");
const QString kDelete = QStringLiteral("X");

// Pictures for a person to look at: VELMORAK_SHOTS, else the build folder.
QString shotPath(const QString &name)
{
    // A set, non-empty VELMORAK_SHOTS wins; otherwise the pictures go to a screenshots folder
    // beside the test program.
    QString dir = qEnvironmentVariable("VELMORAK_SHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // The pictures are side output: nothing checks that this folder or the saved file exists, so a
    // failed save never fails a test.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The component grid of the general-edition run screen.
void layOutComponents(clsSpread &s)
{
    // The second argument matches the number of columns laid out below: 11 here, 4 in layOutKeys.
    s.SetInit(0, 11, 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    // Holds only the SetColType arguments that differ per column; the loop passes the rest as
    // fixed values.
    struct C {
        const char *head, *id;
        double width;
        int type;
        bool sep;
        int halign;
        bool hidden, lock, popup;
    };
    // Two columns are hidden and only one is unlocked, the quantity entry column. Only "LOT NO" is
    // a popup column. Some heads differ from their ids (a line break, another word); colFromId and
    // TextWithColID go by the id.
    const C cols[] = {
        {"제품코드", "제품코드", 6, 1, false, 0, true, true, false},
        {"차종명", "차종명", 12, 1, false, 0, false, true, false},
        {"구분", "구분", 8, 1, false, 0, false, true, false},
        {"품번", "품번", 32, 1, false, 0, false, true, false},
        {"Rev.No", "Rev.No", 8, 1, false, 0, true, true, false},
        {"품명", "제품명", 35, 1, false, 0, false, true, false},
        {"usage", "usage", 7, 1, false, 0, false, true, false},
        {"LOT NO", "LOT NO", 25, 1, false, 0, false, true, true},
        {"LOT\n재고", "LOT재고", 12, 13, true, 1, false, true, false},
        {"투입수량", "투입수량", 12, 13, true, 1, false, false, false},
        {"단위", "단위", 6, 1, false, 2, false, true, false},
    };
    // The bound must equal the number of entries in cols. Grid columns are 1-based, so entry i
    // goes to column i + 1.
    for (int i = 0; i < 11; ++i)
        s.SetColType(i + 1, QString::fromUtf8(cols[i].head), QString::fromUtf8(cols[i].id), cols[i].width, QString(),
                     cols[i].type, 100, 0, cols[i].sep, cols[i].halign, 2, cols[i].hidden, cols[i].lock, cols[i].popup,
                     false);
}

// A small editable grid: key (PK), name (NU), quantity (number, 0 places),
// note (ordinary, locked).
void layOutKeys(clsSpread &s, int rows)
{
    s.SetInit(0, 4, 35, 0, 12, false, true, false, QStringLiteral("1"), true);
    // The "PK" tag on the code column makes it the key that CheckPKField tests. The "NU" tag on
    // the name column also makes that column one that OneAddRow and SetLock unlock and colour, as
    // the lock tests show.
    s.SetColType(1, QStringLiteral("코드"), QStringLiteral("코드"), 10, QStringLiteral("PK"), 1, 20, 0, false, 0, 2,
                 false, false, false, false);
    s.SetColType(2, QStringLiteral("이름"), QStringLiteral("이름"), 14, QStringLiteral("NU"), 1, 40, 0, false, 0, 2,
                 false, false, false, false);
    // Number column with separators and 0 places: a stored 1234.5678 is shown as "1,235", as the
    // copy test checks.
    s.SetColType(3, QStringLiteral("수량"), QStringLiteral("수량"), 10, QString(), 13, 9, 0, true, 1, 2, false, false,
                 false, false);
    s.SetColType(4, QStringLiteral("비고"), QStringLiteral("비고"), 20, QString(), 1, 100, 0, false, 0, 2, false, true,
                 false, false);
    // The row count is set apart from the layout; 0 gives the empty grid that the fill tests load
    // into.
    s.Spr()->setMaxRows(rows);
}

// Reads header text for rows 1..maxRows, so the list has one entry per row and tests compare whole
// grids at once.
QStringList markers(const SpreadView &v)
{
    QStringList m;
    for (int r = 1; r <= v.maxRows(); ++r)
        m << v.spreadModel()->rowHeaderText(r);
    return m;
}

// Shown text, not the stored value, for rows 1..maxRows of one 1-based column.
QStringList column(const SpreadView &v, int col)
{
    QStringList t;
    for (int r = 1; r <= v.maxRows(); ++r)
        t << v.text(col, r);
    return t;
}

// Turns 1-based grid rows into 0-based model indexes and spans every column. The selection then
// counts as whole rows; a one-column selection is ignored by selectedBlock (see
// selectionOfWholeColumnsIsIgnored).
void selectRows(SpreadView &v, int from, int to)
{
    QItemSelection sel(v.model()->index(from - 1, 0), v.model()->index(to - 1, v.maxCols() - 1));
    v.selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

} // namespace

// init and cleanup build a fresh plant, view and clsSpread for every test function, so no state
// carries from one test to the next.
class TestGridEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::PlantFixture> m_plant;
    SpreadView *m_view = nullptr;
    clsSpread *m_spread = nullptr;

    // The recording sink collects message-box requests instead of showing them. Tests count and
    // read them through shown() and texts().
    test::RecordingMessageSink &sink() { return m_plant->sink(); }

    // Rows of the key grid: code, name, quantity, note, marker.
    void fillKeys(const QList<QStringList> &rows)
    {
        // Lays the grid out anew on each call with exactly rows.size() rows, so a second call in
        // one test replaces the first grid. Short lists are padded: value() gives an empty string
        // for a missing index, so a missing marker means a loaded row.
        layOutKeys(*m_spread, int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 4; ++c)
                m_view->setText(c + 1, r + 1, rows.at(r).value(c));
            // The marker is written straight into the header, bypassing clsSpread's routines, so
            // each test starts from a known row state.
            m_view->spreadModel()->setRowHeaderText(r + 1, rows.at(r).value(4));
        }
    }

private Q_SLOTS:
    void init()
    {
        // T_DIGIT holds the digits 0 to 9. The fill tests join copies of it to make larger record
        // counts.
        m_plant = test::PlantFixture::open(
            {QStringLiteral("CREATE TABLE T_DIGIT (D INT NOT NULL)"),
             QStringLiteral("INSERT INTO T_DIGIT (D) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)")});
        QVERIFY(m_plant);
        m_view = new SpreadView;
        m_view->resize(900, 400);
        m_spread = new clsSpread;
        // Attaches the view to the wrapper; later calls such as Spr() in layOutKeys read it back.
        m_spread->Spr(m_view);
    }

    void cleanup()
    {
        // The wrapper goes before the view it points at, and the database fixture closes last.
        delete m_spread;
        delete m_view;
        m_plant.reset();
    }

    // ---- markers --------------------------------------------------------

    void markerTransitions_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("after"); // markers of the rows left, or "removed"
        QTest::addColumn<int>("boxes");
        // Cancelling a row that is kept leaves all three headers empty.
        const QStringList three = {QString(), QString(), QString()};
        // Only the middle row, the one under test, carries a marker.
        auto with = [&](const QString &m) { return QStringList{QString(), m, QString()}; };
        // The "key" case sends key code 65 to row 2. Enter (13) returns false and leaves the
        // marker as it was.
        QTest::newRow("type into new") << kNew << "key" << with(kData) << 0;
        QTest::newRow("type into new with data") << kData << "key" << with(kData) << 0;
        QTest::newRow("type into loaded") << QString() << "key" << with(kChanged) << 0;
        QTest::newRow("type into changed") << kChanged << "key" << with(kChanged) << 0;
        QTest::newRow("type into deleted") << kDelete << "key" << with(kChanged) << 0;
        QTest::newRow("Enter ignored") << kNew << "enter" << with(kNew) << 0;
        QTest::newRow("delete loaded") << QString() << "delete" << with(kDelete) << 0;
        QTest::newRow("delete changed") << kChanged << "delete" << with(kDelete) << 0;
        // Delete on a new row leaves its marker and raises one box; the box text and OK button are
        // checked below.
        QTest::newRow("delete new: box") << kNew << "delete" << with(kNew) << 1;
        QTest::newRow("delete new with data: box") << kData << "delete" << with(kData) << 1;
        // Cancelling a new row removes it, leaving two rows.
        QTest::newRow("cancel new") << kNew << "cancel" << QStringList{QString(), QString()} << 0;
        QTest::newRow("cancel new with data") << kData << "cancel" << QStringList{QString(), QString()} << 0;
        QTest::newRow("cancel changed") << kChanged << "cancel" << three << 0;
        QTest::newRow("cancel deleted") << kDelete << "cancel" << three << 0;
        // DeleteRow removes the row whatever its marker and returns 1.
        QTest::newRow("remove any") << kChanged << "remove" << QStringList{QString(), QString()} << 0;
    }

    void markerTransitions()
    {
        QFETCH(QString, before);
        QFETCH(QString, operation);
        QFETCH(QStringList, after);
        QFETCH(int, boxes);
        fillKeys({{"A1", "가"}, {"B1", "나", "", "", before}, {"C1", "다"}});
        // Column comes before row in these calls: SetFocus(col, row), and KeyUpdateChk(key, row).
        m_spread->SetFocus(2, 2);
        // DeleteChk and CancelRow act on the selected block, so row 2 is selected as a whole row.
        selectRows(*m_view, 2, 2);
        if (operation == QLatin1String("key"))
            QVERIFY(m_spread->KeyUpdateChk(65, 2));
        else if (operation == QLatin1String("enter"))
            QVERIFY(!m_spread->KeyUpdateChk(13, 2));
        else if (operation == QLatin1String("delete"))
            m_spread->DeleteChk();
        else if (operation == QLatin1String("cancel"))
            m_spread->CancelRow();
        else
            QCOMPARE(m_spread->DeleteRow(2), 1);
        QCOMPARE(markers(*m_view), after);
        QCOMPARE(sink().shown().size(), boxes);
        if (boxes) {
            QCOMPARE(sink().shown().first().text, QStringLiteral("입력한 데이타는 행취소 버턴을 누르세요."));
            QCOMPARE(sink().shown().first().buttons, MsgButtons::Ok);
        }
        // The row that was not a new row keeps its values after a cancel.
        if (operation == QLatin1String("cancel") && after.size() == 3)
            QCOMPARE(m_view->text(1, 2), QStringLiteral("B1"));
    }

    void selectionOfWholeColumnsIsIgnored()
    {
        fillKeys({{"A1"}, {"B1", "", "", "", kData}, {"C1", "", "", "", kChanged}});
        // Rows 1..3 but only model column 1 are selected, which is not a row selection.
        // selectedBlock gives row -1, so CancelRow and DeleteChk below leave every marker alone
        // and show no box.
        m_view->selectionModel()->select(QItemSelection(m_view->model()->index(0, 1), m_view->model()->index(2, 1)),
                                         QItemSelectionModel::ClearAndSelect);
        QCOMPARE(selectedBlock(m_view).row, -1);
        m_spread->CancelRow();
        m_spread->DeleteChk();
        QCOMPARE(markers(*m_view), (QStringList{QString(), kData, kChanged}));
        QVERIFY(sink().shown().isEmpty());
        // Nothing selected: the active row.
        m_view->selectionModel()->clearSelection();
        m_spread->SetFocus(1, 3);
        const SelectedBlock b = selectedBlock(m_view);
        QCOMPARE(b.row, 3);
        QCOMPARE(b.row2, 3);
    }

    void cancelAndDeleteOverABlock()
    {
        fillKeys({{"A"},
                  {"B", "", "", "", kChanged},
                  {"C", "", "", "", kData},
                  {"D", "", "", "", kChanged},
                  {"E", "", "", "", kNew}});
        // Rows 2..4 are changed, new-with-data and changed. Cancel removes row C, the new row, and
        // clears B and D. Row E lies outside the block and stays new.
        selectRows(*m_view, 2, 4);
        m_spread->CancelRow();
        QCOMPARE(column(*m_view, 1), (QStringList{"A", "B", "D", "E"}));
        QCOMPARE(markers(*m_view), (QStringList{QString(), QString(), QString(), kNew}));
        // Deleting over loaded and new rows marks the loaded ones and tells once.
        selectRows(*m_view, 1, 4);
        m_spread->DeleteChk();
        QCOMPARE(markers(*m_view), (QStringList{kDelete, kDelete, kDelete, kNew}));
        QCOMPARE(sink().shown().size(), 1);
    }

    // ---- inserting and copying rows ---------------------------------------

    void insertRowOpensFirstVisibleUnlockedCell()
    {
        fillKeys({{"A"}, {"B"}, {"C"}});
        m_view->show();
        // Column 1 is hidden so that the editor must skip it.
        m_spread->SetColHidden(1, true);
        m_spread->SetFocus(3, 1);
        // Focus is on row 1, and the new row goes in at row 2, below the active row. It is marked
        // new, becomes the active row and opens an editor in the first shown, unlocked column.
        m_spread->InsertRow();
        QCOMPARE(m_view->maxRows(), 4);
        QCOMPARE(markers(*m_view), (QStringList{QString(), kNew, QString(), QString()}));
        QCOMPARE(column(*m_view, 1), (QStringList{"A", "", "B", "C"}));
        QCOMPARE(m_view->activeRow(), 2);
        QCOMPARE(m_view->activeCol(), 2); // column 1 hidden, column 2 the first shown unlocked one
        QVERIFY(m_view->isEditing());
    }

    void oneAddRowColoursTheNewRow_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<QString>("marker");
        // 0 appends at row 4 with no marker. A row number inserts before that row and marks it
        // new. Each call returns the new row count, 4.
        QTest::newRow("append") << 0 << 4 << QString();
        QTest::newRow("insert at 2") << 2 << 2 << kNew;
        QTest::newRow("insert before the first") << 1 << 1 << kNew;
    }

    void oneAddRowColoursTheNewRow()
    {
        QFETCH(int, at);
        QFETCH(int, newRow);
        QFETCH(QString, marker);
        fillKeys({{"A"}, {"B"}, {"C"}});
        // Locks every cell first, so the checks below see just what OneAddRow unlocks.
        m_spread->SetAllLock(true);
        QCOMPARE(m_spread->OneAddRow(at), 4);
        SpreadModel *m = m_view->spreadModel();
        QCOMPARE(m->rowHeaderText(newRow), marker);
        QVERIFY(m->text(1, newRow).isEmpty());
        // The PK column is unlocked but keeps the plain cell background; the NU column is unlocked
        // and gets the editable colour.
        QCOMPARE(m->backColor(1, newRow), palette::cellBackground());
        QCOMPARE(m->backColor(2, newRow), palette::editableCell());
        QVERIFY(!m->isLocked(1, newRow));
        QVERIFY(!m->isLocked(2, newRow));
        QVERIFY(m->isLocked(3, newRow)); // untagged columns are left as they are
        // The loaded rows stay locked.
        for (int r = 1; r <= 4; ++r)
            if (r != newRow)
                QVERIFY2(m->isLocked(1, r) && m->isLocked(2, r), qPrintable(QString::number(r)));
    }

    void copyRowBelowTheSourceWhateverIsActive()
    {
        fillKeys({{"A", "가", "10"}, {"B", "나", "1234.5678"}, {"C", "다", "30"}});
        m_view->show();
        // The active row is 1, yet the copy still goes straight below source row 2, at row 3.
        m_spread->SetFocus(2, 1); // another row is active
        // The second argument names a column left empty in the copy: column 2, the name, is blank
        // in row 3. The copy is marked new-with-data.
        QVERIFY(m_spread->CopyRow(2, 2));
        QCOMPARE(column(*m_view, 1), (QStringList{"A", "B", "B", "C"}));
        QCOMPARE(column(*m_view, 2), (QStringList{"가", "나", "", "다"}));
        QCOMPARE(markers(*m_view), (QStringList{QString(), QString(), kData, QString()}));
        // The stored value, not the shown (rounded) text.
        QCOMPARE(m_view->text(3, 3), QStringLiteral("1,235"));
        QCOMPARE(m_view->value(3, 3), QStringLiteral("1234.5678"));
        // The copy becomes active at column 1 with an editor open in replace mode.
        QCOMPARE(m_view->activeRow(), 3);
        QCOMPARE(m_view->activeCol(), 1);
        QVERIFY(m_view->isEditing()); // column 1 is shown and unlocked
        QVERIFY(m_view->editModeReplace());

        // Source row 0 does nothing; a blank column of 0 copies every column.
        QVERIFY(!m_spread->CopyRow(0, 0));
        QCOMPARE(m_view->maxRows(), 4);
        // Copies row 4 to a new row 5. Column 0 blanks nothing, so the name "다" is copied too.
        QVERIFY(m_spread->CopyRow(4, 0));
        QCOMPARE(column(*m_view, 2).last(), QStringLiteral("다"));
    }

    // The lot allocation's road: SetFocus on "LOT NO", CopyRow, then the
    // column search for the emptied lot.
    void copyRowOnTheComponentGrid()
    {
        layOutComponents(*m_spread);
        m_view->resize(1300, 300);
        m_view->show();
        m_view->setMaxRows(3);
        const QStringList rows[] = {{"P-100", "SPX", "부품", "88100-A", "0", "브래킷", "2", "L-001", "40", "40", "EA"},
                                    {"P-200", "SPX", "부품", "88200-B", "0", "커버", "1", "L-002", "15", "15", "EA"},
                                    {"P-300", "SPX", "부품", "88300-C", "0", "볼트", "4", "L-003", "500", "80", "EA"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 11; ++c)
                m_view->setText(c + 1, r + 1, rows[r].at(c));
        // Finds the column by its id, not by its head text.
        const int lot = m_view->colFromId(QStringLiteral("LOT NO"));
        // An empty text from row 1 on (-1 means to the end) finds no row while every lot is
        // filled.
        QCOMPARE(m_spread->SearchCol(lot, 1, -1, QString()), -1);

        m_spread->SetFocus(lot, 2);
        // Row 3 is a copy of row 2 with the lot left empty, and the old row 3 moves to row 4.
        // Unlike the key grid, no editor opens here.
        QVERIFY(m_spread->CopyRow(2, lot));
        QVERIFY(!m_view->isEditing()); // the first column is hidden and every shown one but one locked
        QCOMPARE(m_view->activeRow(), 3);
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("LOT NO"), 3), QString());
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("제품코드"), 3), QStringLiteral("P-200"));
        QCOMPARE(m_spread->TextWithColID(QStringLiteral("LOT NO"), 4), QStringLiteral("L-003"));
        // The same search now finds the emptied lot in row 3.
        QCOMPARE(m_spread->SearchCol(lot, 1, -1, QString()), 3);
        QCOMPARE(markers(*m_view), (QStringList{QString(), QString(), kData, QString()}));
        // Every row after the allocation: loaded rows changed, the copy stays new.
        for (int r = 1; r <= m_view->maxRows(); ++r)
            m_spread->KeyUpdateChk(0, r);
        QCOMPARE(markers(*m_view), (QStringList{kChanged, kChanged, kData, kChanged}));
        // With a third argument TextWithColID writes the cell; with two it reads it.
        m_spread->TextWithColID(QStringLiteral("LOT NO"), 3, QStringLiteral("L-009"));
        m_view->grab().save(shotPath(QStringLiteral("gridedit_copyrow_components.png")));
    }

    // ---- rows outside the grid ------------------------------------------

    void rowsOutsideTheGridChangeNothing_data()
    {
        QTest::addColumn<int>("row");
        // Rows below 1, past the last of three, and qint16(40000), which converts to -25536.
        QTest::newRow("-1") << -1;
        QTest::newRow("0") << 0;
        QTest::newRow("after the last") << 4;
        QTest::newRow("wrapped 16-bit") << int(qint16(40000));
    }

    void rowsOutsideTheGridChangeNothing()
    {
        QFETCH(int, row);
        fillKeys({{"A"}, {"A", "", "", "", kNew}, {"C"}});
        // Each refusal is logged (CopyRow takes a row of 0 or less as "none").
        for (int i = row > 0 ? 6 : 5; i > 0; --i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("row -?\\d+ is outside 1\\.\\.3")));
        QVERIFY(!m_spread->KeyUpdateChk(0, row));
        QCOMPARE(m_spread->DeleteRow(row), 0);
        QVERIFY(!m_spread->CopyRow(row, 1));
        QCOMPARE(m_spread->CheckPKField(row), 0);
        QVERIFY(!m_spread->DuplicateChk(QStringLiteral("코드"), row));
        QVERIFY(!m_spread->DuplicateChk2(QStringLiteral("코드"), QStringLiteral("이름"), row));
        // Row 2 repeats row 1's code, so a check that strayed onto a real row would find a
        // duplicate; nothing changed and no box appeared.
        QCOMPARE(markers(*m_view), (QStringList{QString(), kNew, QString()}));
        QCOMPARE(column(*m_view, 1), (QStringList{"A", "A", "C"}));
        QVERIFY(sink().shown().isEmpty());
    }

    // ---- checks -----------------------------------------------------------

    void duplicateChecks_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("found");  // row named in the box; 0: none
        QTest::addColumn<int>("found2"); // the same for the two-column check
        // Case and trailing blanks are ignored, but a leading blank counts. Empty matches empty. A
        // row is never compared with itself; rows above and below are both searched.
        QTest::newRow("letter case") << QStringList{"a1", "B2", "A1"} << QStringList{"x", "y", "X"} << 3 << 1 << 1;
        QTest::newRow("trailing blanks") << QStringList{"A1 ", "B2", "A1"} << QStringList{"x", "y", "x  "} << 3 << 1
                                         << 1;
        QTest::newRow("leading blank differs") << QStringList{" A1", "A1"} << QStringList{"x", "x"} << 2 << 0 << 0;
        QTest::newRow("empty equals empty") << QStringList{"", "B", ""} << QStringList{"", "", ""} << 1 << 3 << 3;
        QTest::newRow("own row only") << QStringList{"A", "B", "C"} << QStringList{"x", "x", "x"} << 2 << 0 << 0;
        QTest::newRow("first row: rows below")
            << QStringList{"A", "B", "A"} << QStringList{"x", "y", "z"} << 1 << 3 << 0;
        // Row 4 with code A: the one-column check names row 1, the first A. The two-column check
        // names row 2, the first row matching both A and "y".
        QTest::newRow("last row: rows above")
            << QStringList{"A", "A", "B", "A"} << QStringList{"x", "y", "z", "y"} << 4 << 1 << 2;
        QTest::newRow("second column differs") << QStringList{"A", "A"} << QStringList{"x", "y"} << 1 << 2 << 0;
    }

    void duplicateChecks()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(int, found);
        QFETCH(int, found2);
        QList<QStringList> rows;
        for (int i = 0; i < codes.size(); ++i)
            rows << QStringList{codes.at(i), names.at(i)};
        fillKeys(rows);
        // Each check returns true when it finds a match and shows one box naming the matching row.
        // At most two boxes are expected, in call order.
        QCOMPARE(m_spread->DuplicateChk(QStringLiteral("코드"), row), found > 0);
        QCOMPARE(m_spread->DuplicateChk2(QStringLiteral("코드"), QStringLiteral("이름"), row), found2 > 0);
        QStringList expected;
        for (int n : {found, found2})
            if (n > 0)
                expected << QString::number(n) + QStringLiteral(" 행에 중복된 값이 있습니다.");
        QCOMPARE(sink().texts(), expected);
        for (const MessageRequest &r : sink().shown()) {
            QCOMPARE(r.icon, MsgIcon::Critical);
            QCOMPARE(r.caption, QStringLiteral("입력오류"));
        }
    }

    void duplicateBoxPicture()
    {
        // "a " in row 3 matches "A" in row 1, since case and trailing blanks are ignored. The box
        // is built from the recorded request only to take its picture and read its label.
        fillKeys({{"A"}, {"B"}, {"a "}});
        QVERIFY(m_spread->DuplicateChk(QStringLiteral("코드"), 1));
        QCOMPARE(sink().texts(), QStringList{QStringLiteral("3 행에 중복된 값이 있습니다.")});
        ui::SystemMessageBox box(sink().shown().first());
        box.grab().save(shotPath(QStringLiteral("gridedit_duplicate_box.png")));
        QCOMPARE(box.textLabel()->text(), QStringLiteral("3 행에 중복된 값이 있습니다."));
    }

    void checkPKField_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("filled") << "K1" << 0;
        // A key that is empty or only blanks gives 1, a filled one 0.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blanks only") << "   " << 1;
    }

    void checkPKField()
    {
        QFETCH(QString, code);
        QFETCH(int, result);
        fillKeys({{code, ""}});
        QCOMPARE(m_spread->CheckPKField(1), result); // the empty "NU" column does not count
    }

    void markerQueries()
    {
        fillKeys({{"A"},
                  {"B", "", "", "", kData},
                  {"C", "", "", "", kChanged},
                  {"D", "", "", "", kNew},
                  {"E", "", "", "", kData}});
        // FindInsertRow returns the first new row, 4, skipping the new-with-data rows above it; it
        // returns -1 when there is none.
        QCOMPARE(m_spread->FindInsertRow(), 4); // "☞" below a "▶" still comes first
        QCOMPARE(m_spread->FindRow(kData), 2);
        // FindRow returns the first row with that marker and 0 when there is none, unlike
        // FindInsertRow's -1.
        QCOMPARE(m_spread->FindRow(kDelete), 0);
        QCOMPARE(m_spread->FindRcount(kData), 2);
        // An empty marker counts loaded rows: only row 1 here.
        QCOMPARE(m_spread->FindRcount(QString()), 1);
        QVERIFY(m_spread->EditChk());
        QVERIFY(m_spread->InsertChk());
        // A single new row: EditChk false, InsertChk true. A single deleted row, below: EditChk
        // true, InsertChk false.
        fillKeys({{"A"}, {"B", "", "", "", kNew}});
        QVERIFY(!m_spread->EditChk());
        QVERIFY(m_spread->InsertChk());
        QCOMPARE(m_spread->FindInsertRow(), 2);
        fillKeys({{"A"}, {"B", "", "", "", kDelete}});
        QVERIFY(m_spread->EditChk());
        QVERIFY(!m_spread->InsertChk());
        QCOMPARE(m_spread->FindInsertRow(), -1);
    }

    void columnSearch_data()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // SearchCol(col, after, to, text) starts below row "after", and -1 runs to the last row.
        // The whole text must match, letter case counts, empty text finds an empty cell, and -1
        // means not found.
        QTest::newRow("first") << 0 << -1 << "A1" << 1;
        QTest::newRow("after the first") << 1 << -1 << "A1" << 4;
        QTest::newRow("letter case counts") << 0 << -1 << "a1" << 2;
        QTest::newRow("whole text only") << 0 << -1 << "A" << -1;
        QTest::newRow("empty cell") << 0 << -1 << "" << 3;
        // Rows 2..3 hold "a1" and "", so no exact "A1" is found.
        QTest::newRow("up to row 3") << 1 << 3 << "A1" << -1;
        QTest::newRow("none") << 0 << -1 << "Z" << -1;
    }

    void columnSearch()
    {
        QFETCH(int, after);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(int, found);
        fillKeys({{"A1"}, {"a1"}, {""}, {"A1"}});
        QCOMPARE(m_spread->SearchCol(1, after, to, text), found);
    }

    // ---- bulk removal, shading, blinking ----------------------------------

    void unchkDelRowRemovesEveryMatch()
    {
        fillKeys({{"A", "x"}, {"B", "y"}, {"C", "y"}, {"D", "x"}, {"E", "y"}});
        // Removes every row whose column 2 equals "y" (rows 2, 3 and 5) and returns 3.
        QCOMPARE(m_spread->UnchkDelRow(QStringLiteral("y"), 2), 3);
        QCOMPARE(column(*m_view, 1), (QStringList{"A", "D"}));
        QVERIFY(m_view->reDraw());
        // Many scattered rows at once keep their order and markers.
        QList<QStringList> rows;
        for (int i = 0; i < 100; ++i)
            rows << QStringList{QString::number(i), i % 2 ? "odd" : "even", "", "", i % 3 ? QString() : kChanged};
        fillKeys(rows);
        m_spread->SetFocus(1, 100);
        // Row 100, the active one, holds i = 99, which is odd, so it is among the 50 rows removed.
        QCOMPARE(m_spread->UnchkDelRow(QStringLiteral("odd"), 2), 50);
        QCOMPARE(m_view->maxRows(), 50);
        for (int r = 1; r <= 50; ++r) {
            // Row r keeps i = (r - 1) * 2. For example, row 4 holds 6 and is marked changed; row 3
            // holds 4 and has no marker.
            const int i = (r - 1) * 2;
            QCOMPARE(m_view->text(1, r), QString::number(i));
            QCOMPARE(m_view->spreadModel()->rowHeaderText(r), i % 3 ? QString() : kChanged);
        }
    }

    void shadedRow()
    {
        fillKeys({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ShadedRow")));
        // Step 0 logs a warning and shades nothing.
        m_spread->ShadedRow(0); // no row is every 0th
        // Step 3 greys every third row: rows 3 and 6 of 7, checked in column 4.
        m_spread->ShadedRow(3);
        QStringList grey;
        for (int r = 1; r <= 7; ++r)
            if (m_view->spreadModel()->backColor(4, r) == QColor(224, 224, 224))
                grey << QString::number(r);
        QCOMPARE(grey, (QStringList{"3", "6"}));
    }

    void blinking()
    {
        fillKeys({{"A", "", "", "불량", kNew},
                  {"B", "", "", "양호", kData},
                  {"C", "", "", "불량", kChanged},
                  {"D", "", "", "", kDelete}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no timer supplied")));
        // Without a timer this only logs a warning.
        m_spread->EnableTimer(true); // no timer supplied: nothing happens
        QTimer timer;
        m_spread->setUseTimer(&timer);
        // Column 4 cells whose text is the given word blink; rows 1 and 3 match, row 2 does not.
        m_spread->SetTwinkle(4, QStringLiteral("불량"));
        m_spread->EnableTimer(true);
        // Enabling sets a 1000 ms interval and starts the timer.
        QCOMPARE(timer.interval(), 1000);
        QVERIFY(timer.isActive());
        SpreadModel *m = m_view->spreadModel();
        QVERIFY(!m_spread->blinkPhase());
        // Fires timeout at once, outside the event loop. The first tick turns matching cells red
        // with white text.
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
        QCOMPARE(m->backColor(4, 1), QColor(255, 0, 0));
        QCOMPARE(m->foreColor(4, 1), QColor(255, 255, 255));
        QCOMPARE(m->backColor(4, 3), QColor(255, 0, 0));
        // Colours read back as one number: red 255 gives "255", and blue 255 further down gives
        // 255 * 65536.
        QCOMPARE(m_spread->GetColor(4, 3), QString::number(255));
        QCOMPARE(m->backColor(4, 2), palette::cellBackground());
        QVERIFY(m_view->reDraw());
        m_view->resize(700, 220);
        m_view->show();
        m_view->grab().save(shotPath(QStringLiteral("gridedit_markers_blink.png")));
        // The second tick restores the cell background and a foreground of "0".
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
        QCOMPARE(m->backColor(4, 1), palette::cellBackground());
        QCOMPARE(m_spread->GetForeColor(4, 1), QStringLiteral("0"));
        m_spread->EnableTimer(false);
        QVERIFY(!timer.isActive());
        // No matching row: only the phase flips.
        m_spread->SetColPos(1);
        const bool phase = m_spread->blinkPhase();
        const QColor before = m->backColor(1, 1);
        // A tick with no matching cell only flips the phase and changes no colour.
        m_spread->blinkTick();
        QCOMPARE(m_spread->blinkPhase(), !phase);
        QCOMPARE(m->backColor(1, 1), before);
    }

    // ---- lock and colour --------------------------------------------------

    void lockAndColour()
    {
        fillKeys({{"A"}, {"B"}});
        SpreadModel *m = m_view->spreadModel();
        m_spread->SetAllLock(true);
        QVERIFY(m->isLocked(2, 2));
        QCOMPARE(m->backColor(2, 2), palette::cellBackground());
        // Unlocking a block: key columns white, the others light yellow.
        m_spread->SetLock(1, 2, 3, 2, false);
        QVERIFY(!m->isLocked(1, 2) && !m->isLocked(3, 2));
        QVERIFY(m->isLocked(1, 1));
        QCOMPARE(m->backColor(1, 2), palette::cellBackground());
        QCOMPARE(m->backColor(2, 2), palette::editableCell());
        QCOMPARE(m->backColor(2, 1), palette::cellBackground());
        // Here the row comes first: (1, 4) unlocks column 4 of row 1 and gives it the editable
        // colour.
        m_spread->SetInsertRow(1, 4);
        QVERIFY(!m->isLocked(4, 1));
        QCOMPARE(m->backColor(4, 1), palette::editableCell());
        // On, the popup cell of row 2 is locked and gets the picker colour; off, it returns to the
        // plain background.
        m_spread->gsSprPopup(QStringLiteral("비고"), 2, true);
        QVERIFY(m->isLocked(4, 2));
        QCOMPARE(m->backColor(4, 2), palette::pickerColumn());
        m_spread->gsSprPopup(QStringLiteral("비고"), 2, false);
        QCOMPARE(m->backColor(4, 2), palette::cellBackground());
    }

    // ---- setters ------------------------------------------------------------

    void setterRoundTrips()
    {
        fillKeys({{"A", "가", "5"}, {"B", "나", "6"}});
        SpreadModel *m = m_view->spreadModel();
        // SetValue stores the number as text; GetValue reads back "1234.5".
        m_spread->SetValue(3, 1, 1234.5);
        QCOMPARE(m_spread->GetValue(3, 1), QStringLiteral("1234.5"));
        m_spread->SetText(2, 2, QStringLiteral("다"));
        QCOMPARE(m_spread->GetText(2, 2), QStringLiteral("다"));
        // Fills both rows of column 2.
        m_spread->SetBolckText(1, 2, 1, 2, QStringLiteral("Z"));
        QCOMPARE(column(*m_view, 2), (QStringList{"Z", "Z"}));
        m_spread->SetCellNote(1, 2, QStringLiteral("메모"));
        QCOMPARE(m_spread->GetCellNote(1, 2), QStringLiteral("메모"));
        QImage pic(8, 8, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        m_spread->SetColor(4, 4, 1, 1, QColor(1, 2, 3));
        m_spread->PicWithColID(QStringLiteral("비고"), 1, pic);
        QCOMPARE(m_spread->PicWithColID(QStringLiteral("비고"), 1), pic);
        // After a picture is set, the cell shows the plain background again, not the colour set
        // just before.
        QCOMPARE(m->backColor(4, 1), palette::cellBackground());
        m_spread->SetCellType(4, 2, CellTypeCheckBox);
        QCOMPARE(m_spread->GetCellType(4, 2), int(CellTypeCheckBox));
        QCOMPARE(m_spread->GetCellType(4, 1), int(CellTypeEdit));
        m_spread->SetHAlign(1, 1, HAlignRight);
        m_spread->SetVAlign(1, 1, VAlignTop);
        QCOMPARE(m->hAlign(1, 1), int(HAlignRight));
        QCOMPARE(m->vAlign(1, 1), int(VAlignTop));
        m_spread->SetAlign(1, 2, 2, 2, VAlignBottom, HAlignCenter); // valign before halign
        QCOMPARE(m->hAlign(2, 2), int(HAlignCenter));
        QCOMPARE(m->vAlign(2, 2), int(VAlignBottom));
        m_spread->SetFormula(3, 2, QStringLiteral("SUM(C1:C1)"));
        QCOMPARE(m->cellFormula(3, 2), QStringLiteral("SUM(C1:C1)"));
        m_spread->SetForeColor2(1, 1, 2, 2, QColor(0, 0, 255));
        QCOMPARE(m_spread->GetForeColor(2, 2), QString::number(255 * 65536));
        m_spread->SetRowHidden(2, true);
        QVERIFY(m_view->rowHidden(2));
        m_spread->SetRowHidden2(1, 2, false);
        QVERIFY(!m_view->rowHidden(2));
        m_spread->SetColHidden(3, true);
        QVERIFY(m_view->colHidden(3));
        m_spread->SetRowMerge(1, 2);
        m_spread->SetColMerge(2, 1);
        QCOMPARE(m->rowMerge(1), 2);
        QCOMPARE(m->colMerge(2), 1);
        // Tab-separated text becomes the item list; SetCboClsList empties it.
        m_spread->SetCboAddList(2, 1, QStringLiteral("a\tb"), 0);
        QCOMPARE(m->format(2, 1).comboItems, (QStringList{"a", "b"}));
        m_spread->SetCboClsList(2, 1);
        QVERIFY(m->format(2, 1).comboItems.isEmpty());
        // Sets header font size 9, bold (1), and width 7 for column 0, the header column.
        m_spread->SetHeadInitRow(0, 9, true, 7);
        QCOMPARE(m->rowHeaderStyle().fontSize, 9.0);
        QCOMPARE(m->rowHeaderStyle().bold, 1);
        QCOMPARE(m_view->colWidth(0), 7.0);
        // Gives row 2 a header text, a height of 50 and number cells. Row 2's column 1 then shows
        // 1234.56 as "1,234.6".
        m_spread->SetRowType(2, QStringLiteral("합계"), 50, CellTypeNumber, 0, 1, true, HAlignRight, VAlignCenter,
                             false);
        QCOMPARE(m->rowHeaderText(2), QStringLiteral("합계"));
        QCOMPARE(m_view->rowHeight(2), 50);
        m_spread->SetValue(1, 2, 1234.56);
        QCOMPARE(m_spread->GetText(1, 2), QStringLiteral("1,234.6"));
        // Notes move with their row; a fill drops them.
        m_spread->OneAddRow(1);
        QCOMPARE(m_spread->GetCellNote(1, 3), QStringLiteral("메모"));
    }

    void dataFillEventOnlyForFlaggedColumns()
    {
        layOutKeys(*m_spread, 0);
        m_spread->SetDataFillEvent(2, true);
        // Only column 2 is flagged. Three rows loaded give three signals, each naming column 2.
        QSignalSpy spy(m_view->spreadModel(), &SpreadModel::dataFilled);
        QCOMPARE(m_spread->fillSpread(QStringLiteral("SELECT D, 'n' + CAST(D AS VARCHAR(2)) FROM T_DIGIT WHERE D < 3")),
                 3);
        QCOMPARE(spy.size(), 3);
        for (const QList<QVariant> &args : spy)
            QCOMPARE(args.at(0).toInt(), 2);
    }

    // ---- unbound fill -------------------------------------------------------

    void fillSpreadAllRecords()
    {
        layOutKeys(*m_spread, 2);
        // A marker and a note are set first, to show that the fill clears both.
        m_view->spreadModel()->setRowHeaderText(1, kData);
        m_spread->SetCellNote(1, 1, QStringLiteral("old"));
        // The shared record set, open on something else, is left alone.
        QVERIFY(gfOpenRS(QStringLiteral("SELECT D FROM T_DIGIT")));
        // 40,000 records, two fields for four columns.
        const QString sql =
            QStringLiteral("SELECT 'K' + CAST(a.D * 10000 + b.D * 1000 + c.D * 100 + d.D * 10 + e.D AS VARCHAR(10)),"
                           " a.D * 10000 + b.D * 1000 + c.D * 100 + d.D * 10 + e.D"
                           " FROM T_DIGIT a, T_DIGIT b, T_DIGIT c, T_DIGIT d, T_DIGIT e WHERE a.D < 4"
                           " ORDER BY 2");
        const int n = m_spread->fillSpread(sql, QStringLiteral("frm_test"));
        // On failure, the message joins any box texts with "|" to show what went wrong.
        QVERIFY2(n == 40000, qPrintable(sink().texts().join(QLatin1Char('|'))));
        QCOMPARE(m_view->maxRows(), 40000);
        QCOMPARE(m_view->text(1, 40000), QStringLiteral("K39999"));
        // Row 32768 holds 32767; rows past 32767 are checked here.
        QCOMPARE(m_view->value(2, 32768), QStringLiteral("32767")); // beyond a 16-bit count
        // Two fields fill columns 1 and 2 only, so column 3 stays empty.
        QCOMPARE(m_view->text(3, 5), QString());
        QCOMPARE(m_view->spreadModel()->rowHeaderText(1), QString());
        QCOMPARE(m_spread->GetCellNote(1, 1), QString());
        QVERIFY(m_view->reDraw());
        QVERIFY(sink().shown().isEmpty());
        QVERIFY(gRs && gRs->State() == db::Recordset::adStateOpen);
        QCOMPARE(gRs->RecordCount(), 10);
    }

    void fillSpreadFailures()
    {
        layOutKeys(*m_spread, 0);
        // Bad SQL returns -1, leaves 0 rows and shows one box. It also writes the form name into a
        // year-month .err file in the plant folder, read back below.
        QCOMPARE(m_spread->fillSpread(QStringLiteral("SELECT NOPE FROM T_MISSING"), QStringLiteral("frm_lot")), -1);
        QVERIFY(m_view->reDraw());
        QCOMPARE(m_view->maxRows(), 0);
        QCOMPARE(sink().shown().size(), 1);
        const QByteArray log =
            m_plant->folder().read(vel::now().toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err"));
        QVERIFY2(log.contains("frm_lot"), log.constData());
        // Closed connection: -99, nothing shown.
        gCon.reset();
        sink().clear();
        QCOMPARE(m_spread->fillSpread(QStringLiteral("SELECT D FROM T_DIGIT")), -99);
        QVERIFY(sink().shown().isEmpty());
    }
};

QTEST_MAIN(TestGridEdit)
#include "tst_gridedit.moc"
