#pragma once
// The process sheet dialog ("공정이동표 발행"): offered by the general run
// screen after a saved job end with good output, while its labels still
// show the ended job. "발행" opens a print preview of the sheet, from which
// the operator prints; the dialog closes with the preview. The close
// picture closes it without printing. Nothing is written or kept.

#include "dialogs/entryform.h"
#include "print/processsheet.h"

class QLabel;
class QPrinter;

class frm_S_operation_sheet : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    explicit frm_S_operation_sheet(const vel::print::ProcessSheet &sheet, QWidget *parent = nullptr);
    ~frm_S_operation_sheet() override;

    // Shows the dialog modally.
    static void open(const vel::print::ProcessSheet &sheet, QWidget *parent = nullptr);

    const vel::print::ProcessSheet &sheet() const { return m_sheet; }

    QLabel *lblCaption = nullptr;
    QLabel *lblQuestion = nullptr;
    vel::ui::TouchButton *cmdmakestatement = nullptr; // "발행"
    vel::ui::TouchButton *cmdUnload = nullptr;        // close

public slots:
    void cmdmakestatement_Click();
    void cmdUnload_Click();

private:
    vel::print::ProcessSheet m_sheet;
};
