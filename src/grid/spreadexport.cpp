/*
 * Writes a SpreadModel to an .xlsx file with libxlsxwriter and builds the names and page headers
 * for those files. writeSpreadsheet streams the workbook row by row in constant-memory mode, so it
 * first writes the column widths, then the header rows with their merges, then the data rows, and
 * finally the page set-up, with workbook_close producing the file. Cell formats are shared through
 * Formats, which makes one lxw_format per distinct key. Each CellFormat is mapped to a CellKind,
 * which decides whether a value is written as a number, a date, a time, a check value or text.
 * pageHeader escapes and shortens the three header sections. CNumericLocale holds the C numeric
 * locale for the whole write.
 */
#include "spreadexport.h"
#include "cellformat.h"
#include "spreadmodel.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QTime>

#include <clocale>
#include <locale.h>
#include <map>
#include <tuple>

#include <xlsxwriter.h>

namespace vel::grid {

namespace {

// The header string is measured after escaping and with its "&L", "&C", "&R" and size codes.
constexpr int kHeaderLimit = 255; // characters of a page header or footer

// The C numeric locale on this thread while a file is written: the library
// prints doubles with the C library, which would otherwise write "1234,5"
// (and margins "0,5") under a decimal-comma locale, which readers refuse.
class CNumericLocale {
public:
    // Only LC_NUMERIC is replaced, on a copy of the global locale, and uselocale makes the change
    // apply to this thread only.
    CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
    {
        // If the locale cannot be made, the file is still written under the current locale.
        if (m_c)
            m_old = uselocale(m_c);
    }
    ~CNumericLocale()
    {
        if (m_c) {
            uselocale(m_old);
            freelocale(m_c);
        }
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_old = nullptr;
};

// In page headers "&" starts a control code, so a literal "&" has to be doubled.
QString escapeCodes(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

// A size code and its text; a text starting with a digit would be read as
// part of the size.
QString section(const char *sizeCode, const QString &text)
{
    // For example section("&10", "2024") gives "&10 2024", so that "&102024" is not read as one
    // size code.
    QString s = QString::fromLatin1(sizeCode);
    if (!text.isEmpty() && text.at(0).isDigit())
        s += QLatin1Char(' ');
    return s + text;
}

// Never ends inside a doubled "&": an odd run of "&" at the end is cut.
QString cutTo(const QString &escaped, qsizetype n)
{
    // Cutting "ab&&&&" to 5 gives "ab&&&", whose odd run of three "&" loses one, leaving "ab&&". A
    // trailing high surrogate is also dropped, so a surrogate pair is never split.
    if (n <= 0)
        return QString();
    QString t = escaped.left(n);
    qsizetype amps = 0;
    while (amps < t.size() && t.at(t.size() - 1 - amps) == QLatin1Char('&'))
        ++amps;
    if (amps % 2)
        t.chop(1);
    if (!t.isEmpty() && t.at(t.size() - 1).isHighSurrogate())
        t.chop(1);
    return t;
}

QString numberFormat(const CellFormat &f)
{
    // With a separator and 2 decimal places this gives "#,##0.00"; without a separator and with 0
    // places, "0".
    QString s = f.showSeparator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (f.decimalPlaces > 0)
        s += QLatin1Char('.') + QString(f.decimalPlaces, QLatin1Char('0'));
    return s;
}

uint8_t hAlignOf(int a)
{
    switch (a) {
    case HAlignRight: return LXW_ALIGN_RIGHT;
    case HAlignCenter: return LXW_ALIGN_CENTER;
    // Any other value, including a general alignment, is written left-aligned.
    default: return LXW_ALIGN_LEFT;
    }
}

uint8_t vAlignOf(int a)
{
    switch (a) {
    case VAlignTop: return LXW_ALIGN_VERTICAL_TOP;
    case VAlignBottom: return LXW_ALIGN_VERTICAL_BOTTOM;
    default: return LXW_ALIGN_VERTICAL_CENTER;
    }
}

// Cell formats of one workbook, made once per (number format, alignment).
class Formats {
public:
    explicit Formats(lxw_workbook *wb) : m_wb(wb) {}

    lxw_format *get(const QString &numFormat, int hAlign, int vAlign, bool wrap = false, bool bold = false)
    {
        // The key joins the number format, both alignments and the wrap and bold flags, so, for
        // example, every Number cell with the same format and alignment shares one lxw_format.
        const QString key = numFormat + QLatin1Char('|') + QString::number(hAlign) + QLatin1Char('|')
            + QString::number(vAlign) + (wrap ? QLatin1Char('w') : QLatin1Char('-'))
            + (bold ? QLatin1Char('b') : QLatin1Char('-'));
        auto it = m_formats.constFind(key);
        if (it != m_formats.cend())
            return it.value();
        // The format belongs to the workbook and lives until workbook_close, so the cached
        // pointers stay usable for the whole write.
        lxw_format *f = workbook_add_format(m_wb);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        format_set_align(f, hAlignOf(hAlign));
        // format_set_align is called twice, once with the horizontal value and once with the
        // vertical one, and the two settings combine.
        format_set_align(f, vAlignOf(vAlign));
        // Shrink-to-fit is set on every format, matching the grid's smaller font for text that
        // does not fit.
        format_set_shrink(f);
        if (wrap)
            format_set_text_wrap(f);
        if (bold)
            format_set_bold(f);
        format_set_border(f, LXW_BORDER_THIN);
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_wb;
    QHash<QString, lxw_format *> m_formats;
};

// Per column and cell kind the format is looked up once; cells with a style
// of their own (alignment) get theirs.
struct CellKind {
    enum Kind { Text, Number, Date, Time, Check } kind = Text;
    QString numFormat;
};

CellKind kindOf(const CellFormat &f)
{
    switch (f.type) {
    case CellTypeNumber:
    case CellTypeCurrency: return {CellKind::Number, numberFormat(f)};
    case CellTypeDate: return {CellKind::Date, QStringLiteral("yyyy-mm-dd")};
    case CellTypeTime: return {CellKind::Time, QStringLiteral("hh:mm:ss")};
    case CellTypeCheckBox: return {CellKind::Check, QStringLiteral("0")};
    // "@" is the spreadsheet text format, so codes such as "007" keep their leading zeros.
    default: return {CellKind::Text, QStringLiteral("@")};
    }
}

lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    // Zero-initialised, so a date-only value has midnight and a time-only value has zero date
    // fields.
    lxw_datetime dt{};
    if (d.isValid()) {
        dt.year = d.year();
        dt.month = d.month();
        dt.day = d.day();
    }
    if (t.isValid()) {
        dt.hour = t.hour();
        dt.min = t.minute();
        // Milliseconds become a fraction of a second: 12:30:05.250 gives 5.25.
        dt.sec = t.second() + t.msec() / 1000.0;
    }
    return dt;
}

} // namespace

QString pageHeader(const ExportPage &page)
{
    QString left = escapeCodes(page.left);
    QString center = escapeCodes(page.center);
    QString right = escapeCodes(page.right);
    // Rebuilt after each cut, because cutting a section changes the length of the whole.
    auto whole = [&] {
        return QStringLiteral("&L") + section("&10", left) + QStringLiteral("&C") + section("&24", center)
            + QStringLiteral("&R") + section("&10", right);
    };
    // Shorten the longest section until the whole fits.
    QString h = whole();
    // Each pass cuts the longest section by exactly the excess; ties go to the centre. For
    // example, a 260-character header shortens the longest section by 5.
    while (h.size() > kHeaderLimit) {
        QString *longest = &center;
        if (left.size() > longest->size())
            longest = &left;
        if (right.size() > longest->size())
            longest = &right;
        *longest = cutTo(*longest, longest->size() - (h.size() - kHeaderLimit));
        h = whole();
    }
    return h;
}

QString exportFilePath(const QString &dir, const QString &caption, const QDateTime &when)
{
    QString stem = caption;
    // '/' would split the name into folders, and a NUL would end the name at that point.
    stem.remove(QLatin1Char('/'));
    stem.remove(QChar(0));
    stem += when.toString(QStringLiteral("yyMMddhhmmss"));
    const QDir d(dir);
    QString path = d.filePath(stem + QStringLiteral(".xlsx"));
    // Names already in use get _2, _3 and so on: "Orders241231093000.xlsx" is followed by
    // "Orders241231093000_2.xlsx".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = d.filePath(stem + QStringLiteral("_%1.xlsx").arg(n));
    return path;
}

bool writeSpreadsheet(const SpreadModel &model, const QString &path, const ExportPage &page, QString &reason)
{
    // Must live until after workbook_close, which is where the library writes the numbers it
    // holds.
    CNumericLocale cLocale;
    const QByteArray file = QFile::encodeName(path);
    // Rows are streamed to the file as they are written (every row is
    // written once, in order), which keeps memory flat and the export fast.
    lxw_workbook_options options{};
    // In constant-memory mode a row can no longer be changed once a later row has been written, so
    // the writing order below is fixed.
    options.constant_memory = LXW_TRUE;
    const QByteArray tmp = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library's temporary files go in the folder of the target file; tmp holds the bytes for
    // as long as wb uses them.
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        reason = QStringLiteral("%1 을(를) 만들 수 없습니다.").arg(path);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    Formats formats(wb);

    const int cols = model.maxCols();
    const int rows = model.maxRows();
    const int h = model.colHeaderRows();

    // Columns: widths in character units as the grid keeps them; hidden stay hidden.
    for (int c = 1; c <= cols; ++c) {
        lxw_row_col_options opt{};
        opt.hidden = model.colHidden(c) ? 1 : 0;
        // The model's columns are 1-based and the sheet's are 0-based; colWidth is passed as the
        // width in character units.
        worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), model.colWidth(c), nullptr, &opt);
    }

    // Header rows, captions centred, merged as on screen. Rows are written
    // in order, so a merge is declared once the last row it covers is the
    // row being written (its first cell already holds the caption).
    lxw_format *headerFormat = formats.get(QStringLiteral("@"), HAlignCenter, VAlignCenter, true, true);
    for (int i = 0; i < h; ++i) {
        for (int c = 1; c <= cols; ++c) {
            const SpreadModel::Span *span = model.headerSpanAt(c, i);
            // Cells covered by a span but not at its top-left corner get a blank with the header
            // format, so the borders are drawn across the merged area.
            if (span && (span->col != c || span->row != i)) {
                worksheet_write_blank(ws, lxw_row_t(i), lxw_col_t(c - 1), headerFormat);
                continue;
            }
            const QByteArray text = model.headerText(c, i).toUtf8();
            worksheet_write_string(ws, lxw_row_t(i), lxw_col_t(c - 1), text.constData(), headerFormat);
        }
        for (const SpreadModel::Span &span : model.headerSpans()) {
            // A span is merged on the pass of its last row, when all the rows it covers have been
            // written.
            if (span.row + span.rows - 1 != i)
                continue;
            const QByteArray text = model.headerText(span.col, span.row).toUtf8();
            worksheet_merge_range(ws, lxw_row_t(span.row), lxw_col_t(span.col - 1), lxw_row_t(i),
                                  lxw_col_t(span.col - 1 + span.cols - 1), text.constData(), headerFormat);
        }
    }

    // Data rows.
    struct KindFormats {
        CellKind kind;
        const CellFormat *format;
        lxw_format *typed, *text;
    };
    // Keyed by the address of the CellFormat, so cells that share one format object share one
    // entry; formatRef must return references that stay valid during the write.
    std::map<std::tuple<const CellFormat *, int, int>, KindFormats> kinds;
    const bool uniform = !model.hasCellStyles();
    // Indexed by the model's 1-based column; slot 0 is unused.
    QList<const KindFormats *> columnKinds(cols + 1, nullptr);
    // One buffer for every text's UTF-8 form.
    QByteArray buffer;
    QStringEncoder encoder(QStringEncoder::Utf8);
    auto utf8 = [&](const QString &text) {
        // requiredSpace gives the worst case for the encoded bytes, and one more byte is for the
        // terminating NUL.
        const qsizetype need = encoder.requiredSpace(text.size()) + 1;
        if (buffer.size() < need)
            buffer.resize(need);
        char *end = encoder.appendToBuffer(buffer.data(), text);
        *end = '\0';
        // The buffer is reused on the next call, so the pointer is only used for the write that
        // follows.
        return buffer.constData();
    };
    for (int r = 1; r <= rows; ++r) {
        // Data rows follow the header rows: with 2 header rows, model row 1 becomes sheet row 2
        // (0-based).
        const lxw_row_t xr = lxw_row_t(h + r - 1);
        for (int c = 1; c <= cols; ++c) {
            const lxw_col_t xc = lxw_col_t(c - 1);
            const QVariant raw = model.rawValue(c, r);
            // One look-up per distinct (cell format, alignment); per column
            // when no cell has a property of its own.
            const KindFormats *kf = uniform ? columnKinds.value(c) : nullptr;
            if (!kf) {
                const CellFormat &cf = model.formatRef(c, r);
                const int ha = model.hAlign(c, r), va = model.vAlign(c, r);
                const auto key = std::make_tuple(&cf, ha, va);
                auto it = kinds.find(key);
                if (it == kinds.end()) {
                    const CellKind k = kindOf(cf);
                    it = kinds
                             .emplace(key,
                                      KindFormats{k, &cf, formats.get(k.numFormat, ha, va),
                                                  formats.get(QStringLiteral("@"), ha, va)})
                             .first;
                }
                kf = &it->second;
                if (uniform)
                    columnKinds[c] = kf;
            }
            const CellFormat &cf = *kf->format;
            const CellKind &k = kf->kind;
            lxw_format *typed = kf->typed;
            // Empty cells still get the column's format, so borders and the number format extend
            // over them.
            if (!raw.isValid() || raw.isNull()) {
                worksheet_write_blank(ws, xr, xc, typed);
                continue;
            }
            switch (k.kind) {
            case CellKind::Number: {
                const int id = raw.typeId();
                // Values already held as numbers are written directly; others are parsed from the
                // text the cell would show.
                if (id == QMetaType::Double || id == QMetaType::Int || id == QMetaType::LongLong) {
                    worksheet_write_number(ws, xr, xc, raw.toDouble(), typed);
                    continue;
                }
                const auto n = parseNumber(cellValueText(cf, raw));
                if (n) {
                    worksheet_write_number(ws, xr, xc, *n, typed);
                    continue;
                }
                // Text that does not parse as a number falls through and is written as a string.
                break;
            }
            case CellKind::Check:
                // Any value text other than "1" is written as 0.
                worksheet_write_number(ws, xr, xc, cellValueText(cf, raw) == QLatin1String("1") ? 1 : 0, typed);
                continue;
            case CellKind::Date: {
                // A date is tried in this order: a QDate, a stored ISO string, then the cell's
                // value text.
                QDate d = raw.typeId() == QMetaType::QDate ? raw.toDate() : QDate();
                if (!d.isValid() && raw.typeId() == QMetaType::QString)
                    d = QDate::fromString(*static_cast<const QString *>(raw.constData()), Qt::ISODate);
                if (!d.isValid())
                    d = QDate::fromString(cellValueText(cf, raw), Qt::ISODate);
                if (d.isValid()) {
                    lxw_datetime dt = toLxw(d, QTime());
                    worksheet_write_datetime(ws, xr, xc, &dt, typed);
                    continue;
                }
                break;
            }
            case CellKind::Time: {
                // Only the HH:mm:ss value text is accepted; anything else is written as text.
                const QTime t = QTime::fromString(cellValueText(cf, raw), QStringLiteral("HH:mm:ss"));
                if (t.isValid()) {
                    lxw_datetime dt = toLxw(QDate(), t);
                    worksheet_write_datetime(ws, xr, xc, &dt, typed);
                    continue;
                }
                break;
            }
            case CellKind::Text: break;
            }
            // Text, and what a typed cell cannot read: the shown text as it is.
            const QString text = k.kind == CellKind::Text && raw.typeId() == QMetaType::QString
                ? *static_cast<const QString *>(raw.constData())
                : cellText(cf, raw);
            if (text.isEmpty()) {
                worksheet_write_blank(ws, xr, xc, kf->text);
                continue;
            }
            worksheet_write_string(ws, xr, xc, utf8(text), kf->text);
        }
    }

    // Page set-up.
    if (cols > 0)
        worksheet_print_area(ws, 0, 0, lxw_row_t(qMax(0, h + rows - 1)), lxw_col_t(cols - 1));
    // The header rows are printed again at the top of each page.
    if (h > 0)
        worksheet_repeat_rows(ws, 0, lxw_row_t(h - 1));
    const QByteArray header = pageHeader(page).toUtf8();
    worksheet_set_header(ws, header.constData());
    worksheet_set_footer(ws, "&C&N페이지 중 &P페이지");
    if (page.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    // One page wide and any number of pages tall (0 means no limit on height).
    worksheet_fit_to_pages(ws, 1, 0);
    // Left, right, top and bottom margins in inches; the larger top margin gives room for the
    // 24-point title in the page header.
    worksheet_set_margins(ws, 0.5, 0.5, 1.0, 0.5);
    worksheet_center_horizontally(ws);
    // Protected without a password, so the cells, which are locked by default, cannot be edited
    // until protection is removed.
    worksheet_protect(ws, nullptr, nullptr);

    // workbook_close writes and closes the file and frees wb in one step, so wb is not used after
    // this call.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        reason = QString::fromUtf8(lxw_strerror(err));
        return false;
    }
    return true;
}

} // namespace vel::grid
