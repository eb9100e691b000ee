#pragma once
// The statements of the self-inspection screen and its records, without
// widgets. Every text value goes in through gfSqlStr; the shift goes in as
// the number 1 (day shift, "주간") or 0.
//
// Tables: the standard Q_CHOJUNGJONGTEST_STD and its items
// Q_CHOJUNGJONGTEST_STD_SUB (read only); the result header
// Q_CHOJUNGJONGTEST_RESULT, one per product, shift and work order, and its
// lines Q_CHOJUNGJONGTEST_RESULT_SUB, one per item line, joined to the header
// by process_num.

#include <QDate>
#include <QString>

#include <array>

namespace vel::quality {

// The screen's caption, the source name of its error reports.
inline const QString kJajuCaption = QStringLiteral("자주검사등록");
// The inspector picker's name, the source name of its list.
inline constexpr const char *kJajuEmployeeFormName = "frm_S_jaju_employee";

// 1 for the day shift ("주간"), 0 for anything else.
int shiftFlag(const QString &juya);

// ---- the screen ----------------------------------------------------------

// The items of the product's registered standards with the results stored
// for the shift and work order, in the grid's 25 columns, by sortby.
// The inspection date stands in a comment (results match on any date); it is
// a date, so no text of the operator's can end the comment.
QString sqlInspectionList(const QString &product, const QString &workOrder, int shift, const QDate &inspectionDate);
// Every employee (idx, number, name) by name, for the inspector picker.
QString sqlInspectors();
// The highest registered standard number of a product.
QString sqlCurrentStandard(const QString &product);
// The largest sample count of a standard's items.
QString sqlLargestSampleCount(const QString &standard);
// The work order's own employee: the inspector when the result names none.
QString sqlWorkOrderEmployee(const QString &workOrder);

// ---- the records ---------------------------------------------------------

// How many headers the product, shift and work order have.
QString sqlHeaderCount(const QString &product, int shift, const QString &workOrder);
// Touches every header of the product, shift and work order without changing
// it: a batch that has just inserted the first one expects exactly one row,
// so a header another terminal saved meanwhile makes it roll back whole.
QString sqlTouchHeaders(const QString &product, int shift, const QString &workOrder);
// The stored header of the product, shift and work order: process_num,
// process_test_num, process_test_su.
QString sqlStoredHeader(const QString &product, int shift, const QString &workOrder);
// The item lines stored for the product, shift and work order:
// process_test_num_sub.
QString sqlStoredLines(const QString &product, int shift, const QString &workOrder);
// The next inspection number of a date: "yyyymmdd" and a three-digit counter.
QString sqlNewInspectionNumber(const QDate &inspectionDate);

// The values a save writes into the header (and the lines' shared columns).
struct HeaderValues {
    QString workOrder;
    QString productCode;
    QString standard;
    int shift = 0;
    QString checkFlag;      // "1" input complete, else "0"
    QString result;         // "1" pass, "0" fail
    QString quantity;       // a number's text
    QString inspector;      // employee number
    QString inspectionDate; // "yyyy-mm-dd"
    QString passCount;
    QString failCount;
    QString recordNumber; // process_num
    QString today;        // "yyyy-mm-dd"
    QString now;          // "hhmmss"
    QString user;
};

// One grid row as a save writes it.
struct LineValues {
    QString itemName; // 항목명: how a notice names the row (not written)
    QString itemLine; // process_test_num_sub
    std::array<QString, 9> x;
    QString check;
    QString judgement;
    QString remark;
};

QString sqlHeaderUpdate(const HeaderValues &h);
QString sqlLineUpdate(const HeaderValues &h, const LineValues &l);
QString sqlHeaderInsert(const HeaderValues &h);
QString sqlLineInsert(const HeaderValues &h, const LineValues &l);

QString sqlDeleteHeader(const QString &standard, const QString &product, int shift, const QString &workOrder);
QString sqlDeleteLines(const QString &standard, const QString &product, int shift, const QString &workOrder);

} // namespace vel::quality
