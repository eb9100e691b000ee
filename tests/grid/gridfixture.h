#pragma once
// Grid layouts the tests share: the work-order list of the home screen and a
// small grid with one column of every cell type.

#include "grid/clsspread.h"
#include "grid/spreadview.h"

#include <QStringList>

namespace gridtest {

struct ColumnDef {
    const char *header;
    const char *id;
    double width;
    int type; // cell type number
    int decimals;
    bool sep;
    int halign; // 0 left, 1 right, 2 centre
    bool hidden;
    bool lock;
};

// The home screen's work-order grid: 20 columns, all locked.
inline const QList<ColumnDef> &workOrderColumns()
{
    static const QList<ColumnDef> cols = {
        {"작업지시번호", "작업지시번호", 18, 1, 0, false, 0, false, true},
        {"관리번호", "관리번호", 15, 1, 0, false, 2, true, true},
        {"수주일자", "수주일자", 12, 0, 0, false, 2, true, true},
        {"거래처코드", "거래처코드", 14, 1, 0, false, 0, true, true},
        {"고객명", "거래처", 20, 1, 0, false, 0, false, true},
        {"수주번호", "수주번호", 12, 1, 0, false, 2, true, true},
        {"JOB\nOrder No", "Order_No", 20, 1, 0, false, 0, false, true},
        {"프로젝트번호", "프로젝트번호", 15, 1, 0, false, 2, true, true},
        {"프로젝트명", "프로젝트명", 25, 1, 0, false, 2, true, true},
        {"품번코드", "품번코드", 15, 1, 0, false, 0, true, true},
        {"구분", "구분", 8, 1, 0, false, 2, false, true},
        {"기종", "기종", 15, 1, 0, false, 0, false, true},
        {"품번", "품번", 22, 1, 0, false, 0, false, true},
        {"품명", "품명", 27, 1, 0, false, 0, false, true},
        {"단위", "단위", 6, 1, 0, false, 2, false, true},
        {"지시일자", "지시일자", 12, 0, 0, false, 2, false, true},
        {"요청수량", "요청수량", 10, 13, 0, true, 1, true, true},
        {"지시수량", "지시수량", 10, 13, 0, true, 1, false, true},
        {"생산수량", "생산수량", 10, 13, 0, true, 1, false, true},
        {"비고", "비고", 20, 1, 0, false, 1, false, true},
    };
    return cols;
}

inline void layOut(clsSpread &spread, const QList<ColumnDef> &cols, int rowHeight = 35, int mode = 0,
                   double fontSize = 12, bool userColAction = true)
{
    spread.SetInit(0, int(cols.size()), rowHeight, mode, fontSize, false, true, userColAction, QStringLiteral("1"),
                   true);
    for (int i = 0; i < cols.size(); ++i) {
        const ColumnDef &c = cols.at(i);
        spread.SetColType(i + 1, QString::fromUtf8(c.header), QString::fromUtf8(c.id), c.width, QString(), c.type, 100,
                          c.decimals, c.sep, c.halign, 2, c.hidden, c.lock, false, false);
    }
}

// One column of every type the screens use, unlocked unless said otherwise.
// IDs: 날짜(date) 텍스트(edit) 시간(time) 버튼(button) 콤보(combo) 체크(check)
//      금액(currency) 수량(number, 0 dec, sep) 비율(number, 2 dec, no sep)
inline void layOutAllTypes(clsSpread &spread, int rows)
{
    spread.SetInit(0, 9, 35, 0, 12, false, true, false, QStringLiteral("1"), true);
    struct T {
        const char *id;
        int type;
        int dec;
        bool sep;
    };
    const T types[] = {{"날짜", 0, 0, false},  {"텍스트", 1, 0, false}, {"시간", 6, 0, false},
                       {"버튼", 7, 0, false},  {"콤보", 8, 0, false},   {"체크", 10, 0, false},
                       {"금액", 12, 0, false}, {"수량", 13, 0, true},   {"비율", 13, 2, false}};
    for (int i = 0; i < 9; ++i)
        spread.SetColType(i + 1, QString::fromUtf8(types[i].id), QString::fromUtf8(types[i].id), 10, QString(),
                          types[i].type, 100, types[i].dec, types[i].sep, 0, 2, false, false, false, false);
    spread.Spr()->setMaxRows(rows);
}

} // namespace gridtest
