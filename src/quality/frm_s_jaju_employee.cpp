/*
 * Lists the inspectors from sqlInspectors() in the employee picker and, on save, copies the chosen
 * employee's name and number into the caller's labels before closing as accepted.
 */
#include "frm_s_jaju_employee.h"

#include "quality/inspectionsql.h"

#include "db/dbhelpers.h"

#include <QLabel>

frm_S_jaju_employee::frm_S_jaju_employee(QLabel *lbl_employee, QLabel *lblemployee_no, QWidget *parent)
    : EmployeePickerForm(parent, QString::fromLatin1(vel::quality::kJajuEmployeeFormName),
                         QStringLiteral("검사자 선택"), vel::dialogs::listPickerLayout())
    , m_name(lbl_employee)
    , m_number(lblemployee_no)
{
    // Attaches the grid helper to ss before the grid is initialised and filled.
    m_spr.Spr(ss);
    lsEmployeeSpreadInit();
    lsEmployeeQuery();
    loadCentred();
}

void frm_S_jaju_employee::lsEmployeeQuery()
{
    gSql = vel::quality::sqlInspectors();
    m_spr.SetbindRS(gSql, objectName());
}

void frm_S_jaju_employee::cmdSave_Click()
{
    QString employeeNo, employeeName;
    if (!activeEmployee(employeeNo, employeeName))
        return; // nobody to choose: the screen keeps its inspector
    // Either label may be null, and only the labels that were given are written.
    if (m_name)
        m_name->setText(employeeName);
    if (m_number)
        m_number->setText(employeeNo);
    unloadForm(QDialog::Accepted);
}
