#pragma once
// The box label of a production record, without widgets: the label
// printer's command lines (ZPL), byte for byte, and the checks and reads
// that come before them. The port that carries the lines is labelport.h.
//
// The label is a fixed template of 32 lines with six fields. Texts go to
// the printer in the Korean ANSI code page (CP949); in the fields the
// printer reads through "^FH\" the characters that would start a command
// ("^", "~"), the escape character itself and control characters are
// written as "\" and two hexadecimal digits, so no master data can end the
// label or reset the printer. The record number is a Code 128 barcode in
// its digit-pair subset and so must be digits only; a record that is not is
// refused, like a count that is not a whole number from 1 to 99,999,999.

#include "reportprinting.h"

#include "db/dbhelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vel::reports {

inline constexpr const char *kResultsFormName = "frm_S_Report_Sangsan";
inline constexpr qint64 kMaxLabelCount = 99999999;

// What goes into the six fields, as read from the results row, the
// production record and the product master.
struct BoxLabelFields {
    PackSize size = PackSize::Small;
    QString recordNo;           // digits only (isBarcodeDigits)
    QString partNumber;         // 품번
    QString shippingPartNumber; // 출하품번
    QString productName;
    QString lot; // already cut to its first 7 characters
    QString packQuantity;
    qint64 count = 1; // copies, 1 .. kMaxLabelCount
};

// The 32 lines in order, each one write to the port.
QList<QByteArray> boxLabelLines(const BoxLabelFields &fields);

// `text` in CP949; a character the code page lacks becomes "?".
QByteArray toCp949(const QString &text);
// A field's bytes as the printer reads them after "^FH\": CP949 with "^",
// "~", "\" and the control characters (0-31, 127) as "\XX".
QByteArray zplFieldText(const QString &text);

// The count of copies typed into the grid: a whole number from 1 to
// kMaxLabelCount (the one number rule of db/sqltext.h; "3", " 3 ", "3.0"),
// else nothing.
std::optional<qint64> labelCount(const QString &text);
// True for a non-empty text of the digits 0-9 alone.
bool isBarcodeDigits(const QString &text);

// "출력할 수 없습니다." and the line naming the pack type's count and why it
// is refused: beyond kMaxLabelCount it says so with the largest count the
// printer takes; any other count that is no whole number from 1 (also an
// empty one) is "…출력수가 0 입니다.".
QString countRefusal(PackSize size, const QString &count);
// "출력할 수 없습니다." and the line saying the record number is no barcode.
QString recordRefusal();
// "프린터의 연결상태를 확인하세요!!"
QString printerMessage();

// ---- the statements --------------------------------------------------------

// Product name, part number, shipping part number of a product.
QString sqlLabelProduct(const QString &productCode);
// The production record's lot.
QString sqlLabelLot(const QString &recordNo);

// ---- before the port: the checks and the reads -----------------------------

enum class BoxLabelRefusal {
    None,      // ready: the lines are built
    Count,     // countRefusal(): nothing read, nothing sent
    Record,    // recordRefusal(): nothing read, nothing sent
    ReadFailed // a query failed or the product is unknown: printerMessage()
};

struct BoxLabelPlan {
    BoxLabelRefusal refusal = BoxLabelRefusal::None;
    QString message; // the box to show when refused (empty when ready)
    BoxLabelFields fields;
    QList<QByteArray> lines;
    bool ready() const { return refusal == BoxLabelRefusal::None; }
};

// Checks the count and the record number, then reads the record's lot and
// the product master. Query errors are reported by the helpers' error
// handler with `location`.
BoxLabelPlan planBoxLabel(PackSize size, const BoxLabelInput &row, ConRef con = gCon,
                          const QString &location = QString::fromLatin1(kResultsFormName));

} // namespace vel::reports
