#pragma once
// The job registration dialog of the general-edition work-order screens.
//
// frm_S_Jakup registers a one-step job: one row of B_JAKUPJISI_MASTER for the
// process and machine chosen on the opening screen and one product out of
// those the machine is set up for (B_EQUIPMENT_TIME). It is shown
// non-modally over the opening screen, stays loaded until it is saved or
// closed, and keeps nothing between openings. The save itself is
// vel::general::lsJobRegister (jobregister.h).

#include "general/jobregister.h"

#include "dialogs/entryform.h"
#include "grid/clsspread.h"

#include <QString>

class QLabel;
class QWidget;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class FlatEdit;
class TouchButtonArray;
} // namespace vel::ui

class frm_S_Jakup;

namespace vel::general {

// What the opening screen shows selected when "작업등록" is pressed.
struct JobRegisterSelection {
    bool processSelected = false; // a process button is orange
    bool machineSelected = false; // a machine button is not near-white
    QString processCode, processName;
    QString equipmentCode, equipmentName;
};

// The opening rule of "작업등록": "공정을 먼저 선택하십시오." or "설비를 선택해주십시오."
// (frm_MSG_001) when nothing is selected (null returned); otherwise the
// dialog shown non-modally over `opener`, filled with the selection, its
// products listed, and returned (the opener listens for its registrations).
frm_S_Jakup *openJobRegistration(const JobRegisterSelection &selection, QWidget *opener);

} // namespace vel::general

class frm_S_Jakup : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    // Loaded through vel::ui::form<frm_S_Jakup>() (openJobRegistration), so
    // that save and close can unload it.
    explicit frm_S_Jakup(QWidget *parent = nullptr);
    ~frm_S_Jakup() override;

    QLabel *Label3 = nullptr; // "공 정 명"
    QLabel *Label2 = nullptr; // "설 비 명"
    vel::ui::FlatEdit *txtprocess_name = nullptr;
    vel::ui::FlatEdit *txtequipment_name = nullptr;
    vel::ui::FlatEdit *txtprocess_code = nullptr;   // hidden
    vel::ui::FlatEdit *txtequipment_code = nullptr; // hidden
    vel::ui::TouchButtonArray *cmd_query = nullptr; // index 0: "조회"
    vel::grid::SpreadView *ss = nullptr;            // the machine's products

    // Lists the products of the process and machine in the code boxes. The
    // operator then touches the product to register.
    void lsQuery();

    // Centres the dialog on the window of `opener` (the display without one).
    void placeOver(QWidget *opener);

    // The outcome of the last save (for the opener and tests).
    const vel::general::JobRegisterResult &lastResult() const { return m_last; }

signals:
    // A job was saved (before the dialog unloads): the opener lists it.
    void registered();

public slots:
    void cmd_query_Click(int index);
    void cmdSave_Click();
    void Command14_Click();

private:
    void lsSpreadInit();
    vel::general::JobRegisterInput saveInput() const;
    void unloadDialog(int result);

    clsSpread m_spr;
    int m_chosenRow = 0; // the product row touched since the last fill
    vel::general::JobRegisterResult m_last;
};
