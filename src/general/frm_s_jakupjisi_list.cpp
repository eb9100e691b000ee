#include "frm_s_jakupjisi_list.h"

#include "generalstatements.h"

#include "common/clock.h"

#include <iterator>

namespace {

using Column = vel::general::GeneralListScreen::GridColumn;

// The step grid, filled by position from the list statement. The step
// number and the machine name are wider than the office layout has them: a
// plant's step numbers ("WO261207-07-04") and machine names ("사출기 2호기
// (450T)") were cut in the bold type of the panel.
const Column kColumns[] = {
    {"작업지시번호", "작업지시번호", 19, 1, 0, 0, false},
    {"작업\n순번", "지시순번", 8, 1, 0, 0, false},
    {"공정코드", "공정코드", 6, 1, 0, 0, true},
    {"공정명", "공정명", 15, 1, 0, 2, true},
    {"설비코드", "설비코드", 10, 1, 0, 0, true},
    {"설비명", "설비명", 19, 1, 0, 0, false},
    {"기종코드", "기종코드", 8, 1, 0, 0, true},
    {"기종명", "기종명", 15, 1, 0, 0, false},
    {"품번코드", "품번코드", 6, 1, 0, 0, true},
    {"도번", "품번", 25, 1, 0, 0, false},
    {"품명", "품명", 15, 1, 0, 0, false},
    {"지시일자", "지시일자", 12, 1, 0, 2, false},
    {"작업인원", "작업인원", 5, 13, 0, 2, true},
    {"작업자코드", "작업자코드", 10, 1, 0, 0, true},
    {"작업자", "작업자", 10, 1, 0, 0, false},
    {"지시\n수량", "작업지시수량", 7, 13, 0, 1, false},
    {"단위", "단위", 6, 1, 0, 2, false},
    {"양품중량", "양품수량", 10, 13, 2, 2, false},
    {"완제품유무", "완제품유무", 10, 1, 0, 2, true},
    {"완료\n여부", "완료여부", 7, 1, 0, 2, false},
    {"전체작업지시번호", "전체작업지시번호", 13, 1, 0, 2, true},
    {"LastNo", "LastNo", 13, 1, 0, 2, true},
};

} // namespace

frm_S_jakupjisi_list::frm_S_jakupjisi_list(QWidget *parent)
    : vel::general::GeneralListScreen(vel::general::Edition::Steps, parent)
{
    Form_Load();
}

frm_S_jakupjisi_list::~frm_S_jakupjisi_list() = default;

void frm_S_jakupjisi_list::lsSpreadInit() { layOut(kColumns, int(std::size(kColumns))); }

QString frm_S_jakupjisi_list::sqlProcessButtons() const { return vel::general::sqlProcessButtons(); }

QString frm_S_jakupjisi_list::sqlEquipmentButtons(const QString &processCode) const
{
    return vel::general::sqlEquipmentButtons(processCode);
}

QString frm_S_jakupjisi_list::sqlList(const QString &filter) const
{
    return vel::general::sqlStepList(vel::now().date().toString(QStringLiteral("yyyy-MM-dd")), filter);
}

QString frm_S_jakupjisi_list::sqlRowEquipment(int row) const
{
    return vel::general::sqlStepRowEquipment(cellText("공정코드", row), cellText("설비코드", row),
                                             cellText("지시일자", row));
}
