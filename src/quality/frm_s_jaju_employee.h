#pragma once
// The inspector picker of the self-inspection screen: every employee by
// name (grid ss: hidden idx, "사번", "작업자명"); the operator touches a row
// and saves, which writes the name and the number into the screen's
// inspector labels. Saving with an empty list does nothing (the picker
// stays open); closing changes nothing.

#include "dialogs/employeepickerform.h"

class QLabel;

class frm_S_jaju_employee : public vel::dialogs::EmployeePickerForm {
    Q_OBJECT
public:
    // `lbl_employee` and `lblemployee_no` are the screen's labels the save
    // writes; `parent` is the screen.
    frm_S_jaju_employee(QLabel *lbl_employee, QLabel *lblemployee_no, QWidget *parent = nullptr);

public slots:
    void cmdSave_Click() override;

protected:
    void lsEmployeeQuery() override;

private:
    QLabel *m_name;
    QLabel *m_number;
};
