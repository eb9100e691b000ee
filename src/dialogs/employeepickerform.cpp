/*
 * Builds the worker pickers of the run screen: a base form that lays out a title, a three-column
 * grid and the save and close buttons from a layout record, and derived forms that fill the grid
 * from a query and act on the touched row. RecordWorkerPickerForm adds name and number filters
 * whose search reruns the query; its save writes the chosen employee number into the record column
 * it was given, then copies name and number into two run-screen labels. frm_S_employee2 lists
 * without filters and only hands the choice back through the screen's AddNo and AddName. Each
 * constructor attaches the grid to m_spr, defines the columns, runs the first query and only then
 * centres the form.
 */
#include "employeepickerform.h"

#include "workerpickersql.h"

#include "db/dbhelpers.h"
#include "frm_msg_001.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>

namespace vel::dialogs {

namespace {

// Each string is both the column's id and its header text, and activeEmployee reads cells by these
// ids, so changing one changes both the header and the lookup.
const QString kNoId = QStringLiteral("사번");
const QString kNameId = QStringLiteral("작업자명");

// The main- and second-worker pickers.
EmployeePickerLayout recordLayout()
{
    // The grid starts at y 240 to leave room for the two filter rows (y 84 and 160) that
    // RecordWorkerPickerForm adds; the buttons sit 16 below the grid's bottom edge (240 + 560 =
    // 800, buttons at 816).
    EmployeePickerLayout l;
    l.size = QSize(860, 942);
    l.title = QRect(16, 16, 828, 56);
    l.grid = QRect(16, 240, 828, 560);
    l.save = QRect(432, 816, 200, 110);
    l.close = QRect(644, 816, 200, 110);
    l.rowHeight = 45;
    l.fontSize = 18;
    l.nameWidth = 25;
    return l;
}

} // namespace

EmployeePickerLayout listPickerLayout()
{
    // Without filters the grid starts right under the title (16 + 56 + 12 = 84), and the buttons
    // again sit 16 below it (84 + 636 = 720, buttons at 736).
    EmployeePickerLayout l;
    l.size = QSize(600, 862);
    l.title = QRect(16, 16, 568, 56);
    l.grid = QRect(16, 84, 568, 636);
    l.save = QRect(172, 736, 200, 110);
    l.close = QRect(384, 736, 200, 110);
    l.rowHeight = 40;
    l.fontSize = 16;
    l.nameWidth = 18;
    return l;
}

// ---- EmployeePickerForm --------------------------------------------------

EmployeePickerForm::EmployeePickerForm(QWidget *parent, const QString &formName, const QString &title,
                                       const Layout &layout)
    : EntryForm(parent, formName, layout.size, QColor(19, 150, 227))
    , m_layout(layout)
{
    setWindowTitle(title);
    lblTitle = addCaption(QStringLiteral("lblTitle"), title, layout.title, 24);
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(layout.grid);
    addSaveClose(layout.save, layout.close);
    // The slot is pure virtual, so a click runs the derived form's cmdSave_Click even though the
    // connection is made in the base constructor.
    connect(cmdSave, &QAbstractButton::clicked, this, &EmployeePickerForm::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &EmployeePickerForm::Command14_Click);
    // The whole touched row lights up, so the operator sees whom he chose.
    connect(ss, &vel::grid::SpreadView::cellClicked, this, [this](int, int row) {
        // Rows in the click are counted from 1 while selectRow takes a zero-based index: touching
        // row 3 selects index 2, and a click at row 0 or past maxRows selects nothing.
        if (row >= 1 && row <= ss->maxRows())
            ss->selectRow(row - 1);
    });
}

EmployeePickerForm::~EmployeePickerForm() = default;

void EmployeePickerForm::lsEmployeeSpreadInit()
{
    // Row height and font size come from the layout: 45 and 18 for the record pickers, 40 and 16
    // for the list picker.
    m_spr.SetInit(0, 3, m_layout.rowHeight, 0, m_layout.fontSize, true, true, false, QStringLiteral("1"), true);
    // The idx column gets width 0, while the number and name columns share nameWidth (25 for the
    // record pickers, 18 for the list picker).
    m_spr.SetColType(1, QStringLiteral("idx"), QStringLiteral("idx"), 0, QString(), 1, 100, 0, false, 0, 2, true, true,
                     false, false);
    m_spr.SetColType(2, kNoId, kNoId, m_layout.nameWidth, QString(), 1, 100, 0, false, 0, 2, false, true, false, false);
    m_spr.SetColType(3, kNameId, kNameId, m_layout.nameWidth, QString(), 1, 100, 0, false, 0, 2, false, true, false,
                     false);
}

bool EmployeePickerForm::activeEmployee(QString &employeeNo, QString &employeeName) const
{
    // The active row is counted from 1, like the click above; with an empty grid or a row out of
    // range the method returns false and leaves both outputs untouched.
    const int row = ss->activeRow();
    if (ss->maxRows() < 1 || row < 1 || row > ss->maxRows())
        return false;
    // The cells are read by column id, not by position, so reordering the columns in
    // lsEmployeeSpreadInit keeps this working.
    employeeNo = m_spr.TextWithColID(kNoId, row);
    employeeName = m_spr.TextWithColID(kNameId, row);
    return true;
}

// Closing rejects, so the static open() functions see no chosen worker.
void EmployeePickerForm::Command14_Click() { unloadForm(QDialog::Rejected); }

// ---- RecordWorkerPickerForm ---------------------------------------------

RecordWorkerPickerForm::RecordWorkerPickerForm(const RunScreenContext &screen, QWidget *parent, const QString &formName,
                                               const QString &title, const QString &column, QLabel *nameLabel,
                                               QLabel *noLabel)
    : EmployeePickerForm(parent ? parent : screen.screen, formName, title, recordLayout())
    , m_screen(screen)
    , m_column(column)
    , m_nameLabel(nameLabel)
    , m_noLabel(noLabel)
{
    using vel::ui::FlatEdit;
    using vel::ui::TouchButton;

    // The captions sit at x 16 beside the edit boxes at x 176; the search button at x 632 is 140
    // high and spans both rows (84 to 224).
    lblEmployee_name_caption =
        addCaption(QStringLiteral("Label1"), QStringLiteral("작 업 자"), QRect(16, 84, 150, 64), 20);
    lblEmployee_no_caption =
        addCaption(QStringLiteral("Label2"), QStringLiteral("사     번"), QRect(16, 160, 150, 64), 20);
    txtemployee_name = new FlatEdit(this);
    txtemployee_name->setObjectName(QStringLiteral("txtemployee_name"));
    txtemployee_name->setGeometry(176, 84, 440, 64);
    txtemployee_name->setFont(vel::ui::houseFont(22));
    txtemployee_no = new FlatEdit(this);
    txtemployee_no->setObjectName(QStringLiteral("txtemployee_no"));
    txtemployee_no->setGeometry(176, 160, 440, 64);
    txtemployee_no->setFont(vel::ui::houseFont(22));

    // The search button is entry 0 of the button array, whose clicked signal carries that index;
    // cmd_query_Click acts only on 0.
    cmd_query = new vel::ui::TouchButtonArray(this);
    auto *search = new TouchButton(QStringLiteral("조회"), this);
    search->setObjectName(QStringLiteral("cmd_query(0)"));
    search->setGeometry(632, 84, 212, 140);
    search->setBackColor(vel::ui::colors::button());
    search->setFont(vel::ui::houseFont(24, true));
    search->setAutoRepeat(false);
    cmd_query->add(search, 0);
    connect(cmd_query, &vel::ui::TouchButtonArray::clicked, this, &RecordWorkerPickerForm::cmd_query_Click);
    // The Enter key of a keyboard searches as the button does.
    connect(txtemployee_name, &QLineEdit::returnPressed, this, [this] { cmd_query_Click(0); });
    connect(txtemployee_no, &QLineEdit::returnPressed, this, [this] { cmd_query_Click(0); });

    // The grid starts with no rows; the first query below fills it with both filter boxes still
    // empty.
    m_spr.Spr(ss);
    ss->setMaxRows(0);
    lsEmployeeSpreadInit();
    lsEmployeeQuery();
    loadCentred();
}

void RecordWorkerPickerForm::cmd_query_Click(int index)
{
    if (index == 0)
        lsEmployeeQuery();
}

void RecordWorkerPickerForm::lsEmployeeQuery()
{
    // Both filters are read fresh on every search; the statement goes through the shared gSql and
    // is bound into the grid by m_spr under this form's name.
    gSql = sqlEmployeeSearch(txtemployee_name->text(), txtemployee_no->text());
    m_spr.SetbindRS(gSql, objectName());
}

void RecordWorkerPickerForm::cmdSave_Click()
{
    QString employeeNo, employeeName;
    if (!activeEmployee(employeeNo, employeeName))
        return; // nobody to choose: the record keeps its worker

    // The record is the one whose number the run screen shows in lblOp_seq_sub; m_column selects
    // employee_no or employee_No2.
    gSql = sqlRecordWorker(m_column, employeeNo, RunScreenContext::caption(m_screen.lblOp_seq_sub));
    // The form's title is passed to gfExecute along with the statement; on failure the form closes
    // rejected after the notice, so open() reports that no worker was saved.
    if (!gfExecute(gSql, gCon, windowTitle())) {
        // The record keeps its worker, and so does the screen.
        frm_MSG_001::showMessage(QStringLiteral("저장 실패"), this);
        unloadForm(QDialog::Rejected);
        return;
    }
    // The labels change only after the write has succeeded, so the run screen never shows a worker
    // the record does not hold.
    RunScreenContext::setCaption(m_nameLabel, employeeName);
    RunScreenContext::setCaption(m_noLabel, employeeNo);
    unloadForm(QDialog::Accepted);
}

} // namespace vel::dialogs

using vel::dialogs::RunScreenContext;

// ---- frm_S_employee ------------------------------------------------------

frm_S_employee::frm_S_employee(const RunScreenContext &screen, QWidget *parent)
    : RecordWorkerPickerForm(screen, parent, QStringLiteral("frm_S_employee"), QStringLiteral("작업자1 선택"),
                             QStringLiteral("employee_no"), screen.lblEmployee_name, screen.lblemployee_no)
{}

bool frm_S_employee::open(const RunScreenContext &screen)
{
    return vel::dialogs::execForLoadedJob<frm_S_employee>(screen);
}

// ---- frm_S_employee_Sub --------------------------------------------------

frm_S_employee_Sub::frm_S_employee_Sub(const RunScreenContext &screen, QWidget *parent)
    : RecordWorkerPickerForm(screen, parent, QStringLiteral("frm_S_employee_Sub"), QStringLiteral("작업자2 선택"),
                             QStringLiteral("employee_No2"), screen.lblEmployee_name2, screen.lblemployee_no2)
{}

bool frm_S_employee_Sub::open(const RunScreenContext &screen)
{
    return vel::dialogs::execForLoadedJob<frm_S_employee_Sub>(screen);
}

// ---- frm_S_employee2 -----------------------------------------------------

frm_S_employee2::frm_S_employee2(const RunScreenContext &screen, QWidget *parent)
    : EmployeePickerForm(parent ? parent : screen.screen, QStringLiteral("frm_S_employee2"),
                         QStringLiteral("작업자 등록"), vel::dialogs::listPickerLayout())
    , m_screen(screen)
{
    // This picker has no filter boxes; its single query runs once here with no input from the
    // operator.
    m_spr.Spr(ss);
    lsEmployeeSpreadInit();
    lsEmployeeQuery();
    loadCentred();
}

bool frm_S_employee2::open(const RunScreenContext &screen)
{
    // Both fields are cleared before the job check, so every false return, including "no job
    // loaded", leaves them empty.
    if (screen.AddNo)
        screen.AddNo->clear();
    if (screen.AddName)
        screen.AddName->clear();
    if (!screen.jobLoaded())
        return false;
    frm_S_employee2 form(screen);
    return form.exec() == QDialog::Accepted;
}

void frm_S_employee2::lsEmployeeQuery()
{
    // The list takes no filters; the same statement is built on every call.
    gSql = vel::dialogs::sqlProductionEmployees();
    m_spr.SetbindRS(gSql, objectName());
}

void frm_S_employee2::cmdSave_Click()
{
    QString employeeNo, employeeName;
    if (!activeEmployee(employeeNo, employeeName))
        return; // nobody to choose
    // Each target is checked before writing; nothing goes to the database, and the caller reads
    // the choice from the two fields after open() returns true.
    if (m_screen.AddName)
        *m_screen.AddName = employeeName;
    if (m_screen.AddNo)
        *m_screen.AddNo = employeeNo;
    unloadForm(QDialog::Accepted);
}
