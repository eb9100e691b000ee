/*
 * Turns a production record into the box label's printer lines and sends them. planBoxLabel checks
 * the typed count and the record number before any query. It then reads the lot and the product
 * master and builds the lines with boxLabelLines. printBoxLabel sends a ready plan through
 * sendLabel and otherwise shows the plan's message. Each text field passes through zplFieldText,
 * which converts it with toCp949 and then escapes command characters byte by byte.
 */
#include "boxlabel.h"

#include "labelport.h"

#include "common/busycursor.h"
#include "common/messagebox.h"
#include "db/sqltext.h"
#include "startup/config.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iconv.h>
#include <utility>

namespace vel::reports {

using vel::db::SqlText;

namespace {

// Escapes only; callers add the quotes.
QString q(const QString &value) { return gfSqlStr(value); }

QByteArray line(const char *text) { return QByteArray(text); }

// Wraps one field's escaped bytes between its fixed command prefix and the field end.
QByteArray field(const char *before, const QString &value, const char *after = "^FS")
{
    return QByteArray(before) + zplFieldText(value) + QByteArray(after);
}

// A master value as the label shows it: "NULL" for an empty one.
QString orNull(const QVariant &value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("NULL") : text;
}

// Counts code points, so a character outside the basic plane counts once, not as two UTF-16 units.
qsizetype characters(const QString &text) { return text.toUcs4().size(); }

// The byte length of the UTF-8 sequence that starts with `lead`.
int utf8Length(unsigned char lead)
{
    // Example: 0xEA (1110xxxx) gives 3, the length of a Hangul syllable in UTF-8.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A continuation byte or an invalid lead counts as 1, so the caller always moves forward.
    return 1;
}

} // namespace

QByteArray toCp949(const QString &text)
{
    QByteArray in = text.toUtf8();
    QByteArray out;
    // Empty input returns before any converter is opened.
    if (in.isEmpty())
        return out;
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == iconv_t(-1)) {
        // No converter: the ASCII part still reaches the printer.
        for (char c : std::as_const(in))
            out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
        return out;
    }
    // A first guess at the output size; the E2BIG branch grows it when needed.
    out.resize(in.size() * 2 + 16);
    char *src = in.data();
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        // Any result but -1 means all remaining input was converted.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            // resize may move the data, so dst is rebuilt from the count of bytes already written.
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
            continue;
        }
        // A character CP949 does not have (or a cut sequence): one "?".
        if (dstLeft < 1) {
            // Makes room for the one "?" when the buffer is exactly full.
            const qsizetype used = dst - out.data();
            out.resize(out.size() + 16);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
        }
        *dst++ = '?';
        --dstLeft;
        // iconv stops at the bad sequence, so skipping its UTF-8 length steps past exactly that
        // character; the min keeps a sequence cut at the end from stepping past the input.
        const size_t skip = std::min(srcLeft, size_t(utf8Length(static_cast<unsigned char>(*src))));
        src += skip;
        srcLeft -= skip;
    }
    // Trims the spare room down to the bytes actually written.
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}

QByteArray zplFieldText(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = toCp949(text);
    QByteArray out;
    out.reserve(bytes.size());
    // CP949's second bytes are letters or 0x81-0xFE, so byte by byte no
    // Korean character is split by an escape.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Example: a newline (0x0A) becomes "\0A", and "^" (0x5E) becomes "\5E".
        if (b < 0x20 || b == 0x7F || c == '^' || c == '~' || c == '\\') {
            out += '\\';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

QList<QByteArray> boxLabelLines(const BoxLabelFields &f)
{
    // Pack size moves only the barcode's start: x 230 for large, 270 for small.
    const bool large = f.size == PackSize::Large;
    QList<QByteArray> lines;
    lines.reserve(32);
    // Fixed lines come first, then the barcode and the five text fields, then the copy count; only
    // these last parts vary with the record.
    lines << QByteArray(1, char(16)) + QByteArray("CT~~CD,~CC^~CT~")
          << line("^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ") << line("^XA")
          << line("^MMT") << line("^PW799") << line("^LL0759") << line("^LS0") << line("^FO22,30^GB765,715,8^FS")
          << line("^FT44,99^A0N,73,72^FH\\^FDZUN CORP^FS") << line("^FO25,112^GB755,0,3^FS")
          << line("^FO25,467^GB755,0,3^FS") << line("^FO25,522^GB755,0,3^FS") << line("^FO25,678^GB550,0,3^FS")
          << line("^FO25,181^GB755,0,3^FS") << line("^FT55,367^A0N,34,33^FH\\^FDNO^FS")
          << line("^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS") << line("^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS")
          << line("^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS") << line("^FT39,316^A0N,34,33^FH\\^FDPART^FS")
          << line("^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS") << line("^FO123,184^GB0,286,3^FS")
          << line("^FO303,115^GB0,67,3^FS") << line("^FO183,682^GB0,59,3^FS") << line("^FO575,470^GB0,267,3^FS")
          << line(large ? "^BY4,3,92^FT230,380^BCN,,N,N" : "^BY4,3,92^FT270,380^BCN,,N,N")
          // Digits only (checked before), so the record goes in as it is.
          << QByteArray("^FD>;") + f.recordNo.toLatin1() + QByteArray("^FS")
          << field("^FT325,165^A0N,50,35^FH\\^FD", f.partNumber)
          << field(characters(f.shippingPartNumber) > 9 ? "^FT230,255^A0N,70,50^FH\\^FD"
                                                        : "^FT290,255^A0N,80,60^FH\\^FD",
                   f.shippingPartNumber)
          << field(characters(f.productName) > 9 ? "^FT210,450^A0N,80,35^FH\\^FD" : "^FT385,450^A0N,80,45^FH\\^FD",
                   f.productName)
          << field("^FT95,630^A0N,90,50^FH\\^FD", f.lot) << field("^FT335,720^A0N,35,35^FH\\^FD", f.packQuantity)
          << QByteArray("^PQ") + QByteArray::number(f.count) + QByteArray(",0,1,Y^XZ");
    return lines;
}

std::optional<qint64> labelCount(const QString &text)
{
    const std::optional<double> n = vel::readNumber(text);
    // Rejects a missing number, a fraction, anything below 1 and anything above kMaxLabelCount:
    // "0" and "2.5" give nothing, "3.0" gives 3.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > double(kMaxLabelCount))
        return std::nullopt;
    return qint64(*n);
}

bool isBarcodeDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII 0-9 pass; "12A" or a blank inside gives false.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString countRefusal(PackSize size, const QString &count)
{
    const QString name = size == PackSize::Large ? QStringLiteral("대포장출력수") : QStringLiteral("소포장출력수");
    // Only a readable number above the limit gets the "too large" wording; "abc", "", "0" and
    // "2.5" all get the zero wording.
    const std::optional<double> n = vel::readNumber(count);
    // The label's copies (^PQ) go to eight digits.
    const QString why = n && *n > double(kMaxLabelCount)
        ? QStringLiteral("가 너무 큽니다 (최대 %1).").arg(QLocale(QLocale::Korean).toString(kMaxLabelCount))
        : QStringLiteral("가 0 입니다.");
    return QStringLiteral("출력할 수 없습니다.") + QChar(10) + name + why;
}

QString recordRefusal()
{
    return QStringLiteral("출력할 수 없습니다.") + QChar(10) + QStringLiteral("생산실적번호가 숫자가 아닙니다.");
}

QString printerMessage() { return QStringLiteral("프린터의 연결상태를 확인하세요!!"); }

QString sqlLabelProduct(const QString &productCode)
{
    SqlText s;
    s.add(QStringLiteral("SELECT  ISNULL(B_PM.product_name,''), ISNULL(B_PM.pumbun,''), ISNULL(B_PM.culha_pumbun,'')"));
    s.add(QStringLiteral("FROM B_PRODUCT_MASTER B_PM"));
    s.add(QStringLiteral("WHERE B_PM.product_code = '") + q(productCode) + QStringLiteral("'"));
    return s;
}

QString sqlLabelLot(const QString &recordNo)
{
    SqlText s;
    s.add(QStringLiteral("SELECT  ISNULL(P_SM.lot_no,'')"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE P_SM.Op_Seq_sub = '") + q(recordNo) + QStringLiteral("'"));
    return s;
}

BoxLabelPlan planBoxLabel(PackSize size, const BoxLabelInput &row, ConRef con, const QString &location)
{
    BoxLabelPlan plan;
    const std::optional<qint64> count = labelCount(row.printCount);
    // Both checks come before any query, so a refused row costs no database read.
    if (!count) {
        plan.refusal = BoxLabelRefusal::Count;
        plan.message = countRefusal(size, row.printCount);
        return plan;
    }
    if (!isBarcodeDigits(row.recordNo)) {
        plan.refusal = BoxLabelRefusal::Record;
        plan.message = recordRefusal();
        return plan;
    }
    // Writes the refusal into plan through the reference and returns a copy, so each failed read
    // is a single return.
    const auto readFailed = [&plan] {
        plan.refusal = BoxLabelRefusal::ReadFailed;
        plan.message = printerMessage();
        return plan;
    };
    const QVariant lot = gfGetValue(sqlLabelLot(row.recordNo), con, location);
    // Only an invalid value counts as a failed read here.
    if (!lot.isValid())
        return readFailed();
    const RowValues product = gfGetRow(sqlLabelProduct(row.productCode), con, location);
    // gfGetRow gives one empty value when no row came back.
    if (product.size() < 3)
        return readFailed();

    plan.fields.size = size;
    plan.fields.recordNo = row.recordNo;
    // Product master columns in select order: name, part number, shipping part number.
    plan.fields.productName = orNull(product[0]);
    plan.fields.partNumber = orNull(product[1]);
    plan.fields.shippingPartNumber = orNull(product[2]);
    // Example: a lot "ABCDEFGHIJ" prints as "ABCDEFG".
    plan.fields.lot = lot.toString().left(7);
    plan.fields.packQuantity = row.packQuantity;
    plan.fields.count = *count;
    plan.lines = boxLabelLines(plan.fields);
    return plan;
}

bool printBoxLabel(PackSize size, const BoxLabelInput &row, QWidget * /*parent*/)
{
    // The hourglass covers the checks, the reads and the send, and is turned off before any
    // message box appears.
    setHourglass(true);
    const BoxLabelPlan plan = planBoxLabel(size, row);
    bool sent = false;
    if (plan.ready()) {
        const auto &settings = vel::startup::terminalSettings();
        sent = sendLabel(settings.LABELPORT, settings.LABELSETTINGS, plan.lines);
    }
    setHourglass(false);
    if (sent)
        return true;
    // A ready plan that still was not sent has refusal None, so a port failure shows the same
    // printer message as a failed read.
    switch (plan.refusal) {
    case BoxLabelRefusal::Count:
    case BoxLabelRefusal::Record:
        // Count and record refusals show the plan's own message as a critical error with its own
        // title.
        gfMsgBox(plan.message, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("오류"));
        break;
    case BoxLabelRefusal::ReadFailed:
    case BoxLabelRefusal::None: gfMsgBox(printerMessage(), MsgButtons::Ok, MsgIcon::Information); break;
    }
    return false;
}

} // namespace vel::reports
