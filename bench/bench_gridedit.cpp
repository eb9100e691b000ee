// Grid editing and export on 10,000 rows x 20 columns (the rows of
// bench_grid): the spreadsheet export against the library writing the same
// prepared values, and the export, the duplicate check, the marker queries,
// the bulk row removal and the blink tick against the grid fill of the rows.
// Targets (scripts/bench.sh): export / library <= 1.5, export / fill <= 8,
// DuplicateChk2 / fill <= 0.25, EditChk, InsertChk, FindRcount / fill <= 0.1
// each, UnchkDelRow / fill <= 1, blink tick / fill <= 0.25.

#include "grid/cellformat.h"
#include "grid/clsspread.h"
#include "grid/spreadexport.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"

#include "db/dbhelpers.h"
#include "db/sqliteengine.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "benchgrid.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>
#include <variant>

using namespace vel::db;

namespace {

QTemporaryDir *g_dir = nullptr;

// Both paths read `g_dir`, so they are only valid after `main` has pointed it at its temporary
// directory.
QString dbPath() { return g_dir->filePath(QStringLiteral("bench_gridedit.db")); }
// Every export benchmark writes this same file, so each iteration overwrites the previous
// workbook.
QString xlsxPath() { return g_dir->filePath(QStringLiteral("export.xlsx")); }

using benchgrid::kCols;
using benchgrid::kQuery;
using benchgrid::kRows;
using benchgrid::layOut;

// The same rows with the first column equal on every row.
const QString kSameFirst = QStringLiteral(
    "SELECT 'W-ALL', MANAGE_NO, ORDER_DATE, CUST_CODE, CUST, ORDER_NO, JOBNO, PRJ_CODE, PRJ_NAME, PRODUCT, KIND,"
    " MODEL, PART, NAME, UNIT, JISI_DATE, DEMAND, ORDER_QTY, QTY, BIGO FROM WO ORDER BY SEQ");

// The kind column alternates (the blink colours 1,000 matching rows) and the
// spare-part column holds ten groups of 1,000 rows.
bool makeDatabase() { return benchgrid::makeDatabase(dbPath(), {true, 10}); }

// A laid-out grid filled with the rows of `sql`.
struct Grid {
    // `view` is declared before `spread`, so it is built before the constructor passes its address
    // to `spread.Spr` and is destroyed after `spread`.
    vel::grid::SpreadView view;
    clsSpread spread;
    explicit Grid(const QString &sql = kQuery)
    {
        spread.Spr(&view);
        // The layout is applied before the first fill, so every fill binds into laid-out columns.
        layOut(spread);
        fill(sql);
    }
    void fill(const QString &sql = kQuery)
    {
        // `SetbindRS` returns the bound row count. A count other than `kRows` is only reported,
        // and the benchmark keeps running.
        if (spread.SetbindRS(sql, QStringLiteral("bench")) != kRows)
            fprintf(stderr, "fill failed\n");
    }
};

// ---- floors --------------------------------------------------------------

void BM_GridFill(benchmark::State &state)
{
    Grid g;
    for (auto _ : state)
        g.fill();
    // With `kRows` counted per iteration, the reported rate is grid rows per second, comparable
    // across the floors and the measures.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

// The library alone: the grid's values prepared beforehand (UTF-8 texts,
// numbers, dates), the same formats, column set-up and page set-up.
void BM_ExportLibraryFloor(benchmark::State &state)
{
    Grid g;
    const vel::grid::SpreadModel &m = *g.view.spreadModel();
    struct Date {
        int y, mo, d;
    };
    using Cell = std::variant<std::monostate, QByteArray, double, Date>;
    std::vector<Cell> cells;
    // 10,000 rows times 20 columns gives 200,000 cells, reserved so preparation never reallocates.
    cells.reserve(size_t(kRows) * kCols);
    // Slot 0 is unused so the 1-based column numbers of the model index this vector directly.
    std::vector<int> kind(kCols + 1);
    for (int c = 1; c <= kCols; ++c)
        kind[c] = m.cellType(c, 1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const QString v = m.valueText(c, r);
            // An empty value becomes a blank cell whatever the column's type, so the number and
            // date parsers never see empty text.
            if (v.isEmpty())
                cells.emplace_back(std::monostate{});
            else if (kind[c] == vel::grid::CellTypeNumber)
                cells.emplace_back(v.toDouble());
            else if (kind[c] == vel::grid::CellTypeDate)
                cells.emplace_back(Date{v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt()});
            else
                cells.emplace_back(m.text(c, r).toUtf8());
        }
    const QByteArray path = QFile::encodeName(xlsxPath());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In constant-memory mode the library streams each row as it is written, so cells must
        // arrive in row order. Both loops below keep that order.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        auto fmt = [&](const char *num) {
            lxw_format *f = workbook_add_format(wb);
            format_set_num_format(f, num);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            format_set_shrink(f);
            format_set_border(f, LXW_BORDER_THIN);
            return f;
        };
        // The formats belong to the workbook, so all three are created again on each iteration for
        // the new workbook.
        lxw_format *text = fmt("@"), *number = fmt("#,##0"), *date = fmt("yyyy-mm-dd");
        for (int c = 0; c < kCols; ++c) {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
            // Row 0 holds one label per column, so the data rows below start at row 1, matching
            // the model's 1-based rows.
            worksheet_write_string(ws, 0, lxw_col_t(c), "열", text);
        }
        // `i` walks `cells` in the same row-major order in which they were filled.
        size_t i = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kCols; ++c, ++i) {
                const Cell &cell = cells[i];
                if (const auto *s = std::get_if<QByteArray>(&cell)) {
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s->constData(), text);
                } else if (const auto *n = std::get_if<double>(&cell)) {
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *n, number);
                } else if (const auto *d = std::get_if<Date>(&cell)) {
                    lxw_datetime dt{d->y, d->mo, d->d, 0, 0, 0};
                    worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, date);
                } else {
                    worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), text);
                }
            }
        // The print area covers the label row plus all 10,000 data rows, across columns 0 to
        // `kCols` − 1.
        worksheet_print_area(ws, 0, 0, kRows, kCols - 1);
        worksheet_repeat_rows(ws, 0, 0);
        worksheet_set_header(ws, "&L&10&C&24bench&R&10");
        worksheet_set_footer(ws, "&C&N페이지 중 &P페이지");
        worksheet_set_landscape(ws);
        // One page wide; a height of 0 lets the row count decide the number of pages.
        worksheet_fit_to_pages(ws, 1, 0);
        worksheet_set_margins(ws, 0.5, 0.5, 1.0, 0.5);
        worksheet_center_horizontally(ws);
        worksheet_protect(ws, nullptr, nullptr);
        // The file is only written out on close, so a close failure is the only write error
        // checked here.
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportLibraryFloor)->Unit(benchmark::kMillisecond);

// ---- measures ------------------------------------------------------------

// The export of the filled grid until the file is closed.
void BM_Export(benchmark::State &state)
{
    Grid g;
    vel::grid::ExportPage page;
    // The centre header text matches the floor's `&C&24bench`, so both benchmarks write the same
    // page set-up.
    page.center = QStringLiteral("bench");
    for (auto _ : state) {
        QString reason;
        // On failure `writeSpreadsheet` fills `reason`, which becomes the skip message.
        if (!vel::grid::writeSpreadsheet(*g.view.spreadModel(), xlsxPath(), page, reason))
            state.SkipWithError(qPrintable(reason));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_DuplicateChk2LastRow(benchmark::State &state)
{
    // Every row has the same first column, so rows can only be told apart by the second. A true
    // result from the check means a duplicate was reported, which this data should not give.
    Grid g(kSameFirst);
    for (auto _ : state)
        if (g.spread.DuplicateChk2(QStringLiteral("열1"), QStringLiteral("열2"), kRows))
            state.SkipWithError("a duplicate where there is none");
}
BENCHMARK(BM_DuplicateChk2LastRow)->Unit(benchmark::kMillisecond);

void BM_EditChk(benchmark::State &state)
{
    Grid g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.spread.EditChk());
}
BENCHMARK(BM_EditChk)->Unit(benchmark::kMillisecond);

void BM_InsertChk(benchmark::State &state)
{
    Grid g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.spread.InsertChk());
}
BENCHMARK(BM_InsertChk)->Unit(benchmark::kMillisecond);

void BM_FindRcount(benchmark::State &state)
{
    Grid g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.spread.FindRcount(QStringLiteral("√")));
}
BENCHMARK(BM_FindRcount)->Unit(benchmark::kMillisecond);

// Removing every other row (5,000 of 10,000); the refill is not timed.
void BM_UnchkDelRowEveryOther(benchmark::State &state)
{
    Grid g;
    for (auto _ : state) {
        // Each timed call removes half the rows, so the grid is refilled to 10,000 rows with the
        // timer paused.
        state.PauseTiming();
        g.fill();
        state.ResumeTiming();
        // The expected count is 5,000, half of the 10,000 rows.
        if (g.spread.UnchkDelRow(QStringLiteral("완제품"), 11) != kRows / 2)
            state.SkipWithError("wrong number of rows removed");
    }
}
BENCHMARK(BM_UnchkDelRowEveryOther)->Unit(benchmark::kMillisecond);

// One blink tick over 1,000 matching rows of 10,000.
void BM_BlinkTick(benchmark::State &state)
{
    Grid g;
    // According to the database set-up, 1,000 of the 10,000 rows match this value, so each tick
    // works over those rows.
    g.spread.SetTwinkle(12, QStringLiteral("SP3"));
    for (auto _ : state)
        g.spread.blinkTick();
}
BENCHMARK(BM_BlinkTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be chosen before `QApplication` is built, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The directory, holding the database and the export file, is deleted when `main` returns.
    QTemporaryDir dir;
    g_dir = &dir;
    if (!makeDatabase()) {
        fprintf(stderr, "cannot build the benchmark database\n");
        return 1;
    }
    // Every connection opened from here on gets an SQLite engine on the benchmark database,
    // whatever its settings.
    setEngineFactory(
        [](const Connection &) -> std::unique_ptr<Engine> { return std::make_unique<SqliteEngine>(dbPath()); });
    // The connection is opened once, before any benchmark runs, and every grid fill uses it.
    if (!gfDBConnect()) {
        fprintf(stderr, "cannot open the benchmark database\n");
        return 1;
    }
    // `QApplication` has already taken the arguments, and Google Benchmark then parses those left
    // in `argv`.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The record set and the connection are released while the application and the database file
    // still exist.
    gRs.reset();
    gCon.reset();
    return 0;
}
