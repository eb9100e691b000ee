#pragma once
// The worker pickers of the production-run screen: a list of employees from
// B_EMPLOYEE (grid ss: hidden idx, "사번", "작업자명"); the operator touches a
// row and saves.
//
//   frm_S_employee      main worker ("작업자1"): filter by name and number;
//                       saves P_SANGSAN_MASTER.employee_no and the run
//                       screen's lblEmployee_name / lblemployee_no
//   frm_S_employee_Sub  second worker ("작업자2"): the same for employee_No2
//                       and lblEmployee_name2 / lblemployee_no2
//   frm_S_employee2     added worker: the employees of department '04';
//                       hands the choice back in AddNo / AddName, writes nothing
//
// Saving with an empty list changes nothing (the dialog stays open); a
// failed write shows "저장 실패" and leaves the run screen's labels as they
// were.

#include "entryform.h"

#include "grid/clsspread.h"

class QLabel;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class FlatEdit;
class TouchButtonArray;
} // namespace vel::ui

namespace vel::dialogs {

// Where a picker's controls go, and how its list looks.
struct EmployeePickerLayout {
    QSize size;
    QRect title, grid, save, close;
    int rowHeight = 40;
    double fontSize = 16;
    double nameWidth = 18; // width of "사번" and "작업자명", in column units
};

// The layout of a picker that only lists (no filters): the added worker's
// and the inspector's.
EmployeePickerLayout listPickerLayout();

class EmployeePickerForm : public EntryForm {
    Q_OBJECT
public:
    ~EmployeePickerForm() override;

    QLabel *lblTitle = nullptr;
    vel::grid::SpreadView *ss = nullptr;

    // The employee number and name of the active row (the row last touched,
    // else the first); false when the list is empty.
    bool activeEmployee(QString &employeeNo, QString &employeeName) const;

public slots:
    virtual void cmdSave_Click() = 0;
    void Command14_Click();

protected:
    using Layout = EmployeePickerLayout;
    EmployeePickerForm(QWidget *parent, const QString &formName, const QString &title, const Layout &layout);

    // Attaches the grid and lays it out.
    void lsEmployeeSpreadInit();
    virtual void lsEmployeeQuery() = 0;

    clsSpread m_spr;

private:
    Layout m_layout;
};

// The main- and second-worker pickers: name and number filters, and the
// save that writes the chosen worker into the running production record.
class RecordWorkerPickerForm : public EmployeePickerForm {
    Q_OBJECT
public:
    QLabel *lblEmployee_name_caption = nullptr; // "작 업 자"
    QLabel *lblEmployee_no_caption = nullptr;   // "사     번"
    vel::ui::FlatEdit *txtemployee_name = nullptr;
    vel::ui::FlatEdit *txtemployee_no = nullptr;
    vel::ui::TouchButtonArray *cmd_query = nullptr; // index 0: "조회"

public slots:
    void cmd_query_Click(int index);
    void cmdSave_Click() override;

protected:
    // `column` is the record's column the save writes ("employee_no" or
    // "employee_No2"); the two labels are where the run screen shows it.
    RecordWorkerPickerForm(const RunScreenContext &screen, QWidget *parent, const QString &formName,
                           const QString &title, const QString &column, QLabel *nameLabel, QLabel *noLabel);
    void lsEmployeeQuery() override;

    RunScreenContext m_screen;

private:
    QString m_column;
    QLabel *m_nameLabel;
    QLabel *m_noLabel;
};

} // namespace vel::dialogs

class frm_S_employee : public vel::dialogs::RecordWorkerPickerForm {
    Q_OBJECT
public:
    frm_S_employee(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    // Shows the picker for a loaded job; true when a worker was saved.
    static bool open(const vel::dialogs::RunScreenContext &screen);
};

class frm_S_employee_Sub : public vel::dialogs::RecordWorkerPickerForm {
    Q_OBJECT
public:
    frm_S_employee_Sub(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    static bool open(const vel::dialogs::RunScreenContext &screen);
};

class frm_S_employee2 : public vel::dialogs::EmployeePickerForm {
    Q_OBJECT
public:
    frm_S_employee2(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    // Empties AddNo and AddName, shows the picker for a loaded job; true
    // when a worker was chosen (AddNo and AddName hold it).
    static bool open(const vel::dialogs::RunScreenContext &screen);

public slots:
    void cmdSave_Click() override;

protected:
    void lsEmployeeQuery() override;

private:
    vel::dialogs::RunScreenContext m_screen;
};
