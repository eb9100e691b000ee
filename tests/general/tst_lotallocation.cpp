// Lot allocation on fresh embedded plants: work-in-process ledger rows in,
// the component grid's rows out (lot, stock, quantity taken, inserted rows,
// marks). The lots come from the ledger through the real statements; every
// allocation runs through a reader that counts its reads, so an allocation
// that would never end fails instead of hanging. A second connection takes
// stock between the first and the second pass, as another terminal would.

#include "dbrows.h"
#include "plantfixture.h"

#include "common/clock.h"
#include "db/connection.h"
#include "db/sqltext.h"
#include "general/lotallocation.h"

#include <QTest>

#include <functional>

using vel::general::allocateLots;
using vel::general::ChosenLot;
using vel::general::LedgerLots;
using vel::general::Lot;
using vel::general::LotQuantities;
using vel::general::LotReader;
using vel::general::LotRow;

namespace {

// Ledger rows default to this date, and the lot statements compare REG_DATE against it, so a row
// dated the next day is not counted.
const QString kToday = QStringLiteral("2026-12-12"); // FixedClock's day
const QString kLocation = QStringLiteral("생산작업현황");
// Both reads of CountingLots count against this bound; once the count passes it, every read finds
// nothing and allocate reports a runaway instead of the rows.
constexpr int kMaxReads = 200;

// A ledger row "product|lot|received|issued|date": lot "~" is NULL; issued
// and date may be left off (0, today).
QString ledgerRow(const QString &entry)
{
    // Fields after the product are read with value(), so a missing lot, received or issued field
    // becomes empty text rather than an out-of-range access.
    const QStringList f = entry.split(QLatin1Char('|'));
    // An empty lot field stays a quoted empty string, not NULL, which is how the NULL-and-empty
    // case writes both kinds of lot.
    const QString lot = f.value(1) == QLatin1String("~")
        ? QStringLiteral("NULL")
        : QStringLiteral("'") + gfSqlStr(f.value(1)) + QStringLiteral("'");
    const QString issued = f.size() > 3 ? f.at(3) : QStringLiteral("0");
    const QString date = f.size() > 4 ? f.at(4) : kToday;
    return QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) "
                          "VALUES ('%1', %2, %3, %4, '%5')")
        .arg(gfSqlStr(f.at(0)), lot, vel::numberText(f.value(2).toDouble()), vel::numberText(issued.toDouble()),
             gfSqlStr(date));
}

// Grid rows "component:usage" as the fill gives them (lot "0", stock 0,
// quantity 0); a trailing "+" marks a row an earlier allocation inserted.
QList<LotRow> gridRows(const QStringList &entries)
{
    QList<LotRow> rows;
    for (const QString &entry : entries) {
        // Every entry needs a ':' because the usage is read with at(1); "M1:2+" gives usage "2"
        // with inserted set.
        const QStringList f = entry.split(QLatin1Char(':'));
        LotRow r;
        r.component = f.at(0);
        r.inserted = f.at(1).endsWith(QLatin1Char('+'));
        r.usage = r.inserted ? f.at(1).chopped(1) : f.at(1);
        // All three start as the text "0", as a freshly filled grid row does, so an output row
        // with lot "0" means no ledger lot was assigned.
        r.lotNo = r.lotStock = r.take = QStringLiteral("0");
        rows << r;
    }
    return rows;
}

// good, good as loaded, bad, bad as loaded, produced.
LotQuantities quantities(const QStringList &q) { return {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)}; }

// "source:component|lot|stock|take|mark": mark "√" a marked filled row, "▶"
// a marked inserted row, "+" an inserted row left unmarked, empty a filled
// row left unmarked; a row holding a lot chosen by hand ends in "|hand".
QStringList lines(const QList<LotRow> &rows)
{
    QStringList out;
    for (const LotRow &r : rows) {
        const QString mark = r.inserted ? (r.marked ? QStringLiteral("▶") : QStringLiteral("+"))
                                        : (r.marked ? QStringLiteral("√") : QString());
        // The source is filled by its own arg call before the five string fields, which the
        // multi-argument overload then substitutes in one pass, so a "%" inside a lot number is
        // not expanded again.
        out << QStringLiteral("%1:%2|%3|%4|%5|%6").arg(r.source).arg(r.component, r.lotNo, r.lotStock, r.take, mark)
                + (r.chosen ? QStringLiteral("|hand") : QString());
    }
    return out;
}

// Lots chosen by hand "component|lot", in the order chosen.
QList<ChosenLot> chosenLots(const QStringList &entries)
{
    QList<ChosenLot> out;
    for (const QString &entry : entries) {
        const QStringList f = entry.split(QLatin1Char('|'));
        // A missing lot field gives an empty lot number rather than an out-of-range access.
        out << ChosenLot{f.value(0), f.value(1)};
    }
    return out;
}

// Inverse of chosenLots, so a choosingALot case compares the list in the same "component|lot" text
// it was written in.
QStringList chosenLines(const QList<ChosenLot> &chosen)
{
    QStringList out;
    for (const ChosenLot &c : chosen)
        out << c.component + "|" + c.lotNo;
    return out;
}

// The ledger reads of one allocation, counted; `afterFirst` runs once after
// the first pass's read of a component, before any second-pass read. Past
// kMaxReads every read finds nothing, so a runaway allocation still ends.
class CountingLots : public LotReader {
public:
    // An empty function means no hook, which keeps every case but the between-passes one free of
    // writes during the allocation.
    explicit CountingLots(std::function<void()> afterFirst = {}) : m_afterFirst(std::move(afterFirst)) {}
    std::optional<Lot> firstLot(const QString &component) override
    {
        // The count rises before the limit check, so the read that crosses kMaxReads is already
        // counted and allocate can see a count above the limit.
        if (++reads > kMaxReads)
            return std::nullopt;
        // The hook runs after this read, so the first pass sees the ledger as the plant opened it
        // and only later reads see stock written by the other connection.
        auto lot = m_ledger.firstLot(component);
        if (m_afterFirst)
            std::exchange(m_afterFirst, {})();
        return lot;
    }
    QList<Lot> lots(const QString &component) override
    {
        // Uses the same counter as firstLot, so a loop over either read trips the limit.
        return ++reads > kMaxReads ? QList<Lot>() : m_ledger.lots(component);
    }
    // Public so allocate can tell a runaway from a real result after allocateLots returns.
    int reads = 0;

private:
    // Reads go through the real ledger reader on the global connection, so the statements
    // exercised are the ones the allocation runs.
    LedgerLots m_ledger{gCon, kLocation};
    std::function<void()> m_afterFirst;
};

// The reader is taken by reference so its read count and hook belong to the caller's one
// allocation; a reader reused across calls would carry its count over.
QStringList allocate(const QStringList &grid, const QStringList &q, CountingLots &reader,
                     const QStringList &chosen = {})
{
    const auto result = allocateLots(gridRows(grid), quantities(q), reader, chosenLots(chosen));
    // One message line in place of the rows makes QCOMPARE fail with a readable reason instead of
    // comparing rows built from empty reads.
    if (reader.reads > kMaxReads)
        return {QStringLiteral("runaway: more than %1 ledger reads").arg(kMaxReads)};
    return lines(result.rows);
}

QStringList twelveLots()
{
    QStringList ledger;
    // Lots L01 to L12 hold 1 each; the zero padding keeps text order equal to numeric order, so
    // L10 does not sort before L02.
    for (int i = 1; i <= 12; ++i)
        ledger << QStringLiteral("M1|L%1|1").arg(i, 2, 10, QLatin1Char('0'));
    return ledger;
}

QStringList twelveLotsTaken()
{
    QStringList rows;
    // Each lot gives its single unit: the first output row keeps the filled row's mark and the
    // eleven after it are inserted rows.
    for (int i = 1; i <= 12; ++i)
        rows << QStringLiteral("0:M1|L%1|1|1|%2").arg(i, 2, 10, QLatin1Char('0')).arg(i == 1 ? "√" : "▶");
    // The closing row carries what the lots cannot cover: usage 1 times good 100 is 100, less the
    // 12 units, leaves 88.
    return rows << QStringLiteral("0:M1|0|0|88|▶");
}

} // namespace

// Each slot opens its own plant, and the fixed clock installed around every test keeps kToday as
// the day the lot statements compare dates against.
class tst_LotAllocation : public QObject {
    Q_OBJECT

    vel::FixedClock m_clock;
    // Held in a unique_ptr so init can install a fresh scope and cleanup can end it before the
    // next test.
    std::unique_ptr<vel::ScopedClock> m_scoped;

private slots:
    void init() { m_scoped = std::make_unique<vel::ScopedClock>(m_clock); }
    void cleanup() { m_scoped.reset(); }

    void allocation_data();
    void allocation();
    void chosenLotsAreKept_data();
    void chosenLotsAreKept();
    void choosingALot_data();
    void choosingALot();
    void stockTakenBetweenPasses_data();
    void stockTakenBetweenPasses();
    void failingReadTakesNoLot();
    void statementsOnTheEmbeddedEngine();
};

// The quantities column holds good, good as loaded, bad, bad as loaded and produced, in that
// order.
void tst_LotAllocation::allocation_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("q");
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<QStringList>("expected");

    // Good 10 with nothing loaded before: 20 to take at usage 2, 10 at usage 1.
    const QStringList ten = {"10", "0", "0", "0", "10"};

    // Good equals good as loaded and bad equals bad as loaded, so nothing is taken: M1 still gets
    // its first lot by text order (A, though B was entered first) with 0, and M2, absent from the
    // ledger, keeps lot 0.
    QTest::newRow("nothing produced: first lot, or lot 0, with 0")
        << QStringList{"M1:2", "M2:1"} << QStringList{"7", "7", "1", "1", "8"}
        << QStringList{"M1|B|5", "M1|A|10", "M3|C|9"} << QStringList{"0:M1|A|10|0|√", "1:M2|0|0|0|√"};
    // The advance-stock lot sorts ahead of A and B, so 20 is taken as 5 from it, 8 from A and the
    // last 7 from B.
    QTest::newRow("advance stock first, split over three lots")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|8", "M1|B|30", "M1|선진행재고-0001|5"}
        << QStringList{"0:M1|선진행재고-0001|5|5|√", "0:M1|A|8|8|▶", "0:M1|B|30|7|▶"};
    // A and B give 5 and 8, 13 of 20, and a closing row on lot 0 carries the missing 7.
    QTest::newRow("lots run out: closing row with the rest")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|5", "M1|B|8"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|8|8|▶", "0:M1|0|0|7|▶"};
    // The M2 lot belongs to another component and M1's only lot has 5 in and 5 out, so no lot is
    // offered.
    QTest::newRow("no stock at all") << QStringList{"M1:2"} << ten << QStringList{"M2|A|50", "M1|B|5|5"}
                                     << QStringList{"0:M1|0|0|20|√"};
    // 0.75 times 10 is 7.5, and the take is cut to 7.
    QTest::newRow("usage 0.75: 7.5 truncated")
        << QStringList{"M1:0.75"} << ten << QStringList{"M1|A|100"} << QStringList{"0:M1|A|100|7|√"};
    // 2.5 times 3 is 7.5, cut to 7; the stocks show as 3 and 9, and A's 3 leave 4 for B.
    QTest::newRow("stocks with decimals truncated")
        << QStringList{"M1:2.5"} << QStringList{"3", "0", "0", "0", "3"} << QStringList{"M1|A|3.7", "M1|B|9.9"}
        << QStringList{"0:M1|A|3|3|√", "0:M1|B|9|4|▶"};
    // Good drops from 10 loaded to 8, so the take is -2 times 1.25, -2.5, which becomes -2 on the
    // first lot.
    QTest::newRow("good lowered: -2.5 truncated toward zero")
        << QStringList{"M1:1.25"} << QStringList{"8", "10", "0", "0", "8"} << QStringList{"M1|A|5.9"}
        << QStringList{"0:M1|A|5|-2|√"};
    // Bad 3 at usage 2 needs 6; A's 100 covers it on the filled row, which stays unmarked.
    QTest::newRow("bad only, lot covers: second pass skipped, nothing marked")
        << QStringList{"M1:2"} << QStringList{"0", "0", "3", "", "3"} << QStringList{"M1|A|100"}
        << QStringList{"0:M1|A|100|6|"};
    // Bad 10 at usage 2 needs 20: 5 from A, then an inserted row with 15 from B.
    QTest::newRow("bad only, lot short: the inserted row still gets its lot")
        << QStringList{"M1:2"} << QStringList{"0", "0", "10", "", "10"} << QStringList{"M1|A|5", "M1|B|30"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|30|15|▶"};
    // An empty produced quantity leaves the filled row as it came, marked, on lot 0 with 0.
    QTest::newRow("nothing shown produced: rows left as filled")
        << QStringList{"M1:2"} << QStringList{"10", "0", "0", "0", ""} << QStringList{"M1|A|5"}
        << QStringList{"0:M1|0|0|0|√"};
    // A has 5 today and B 30 from November; the later C receipt, A receipt and B issue are
    // ignored, so 20 is 5 from A and 15 from B.
    QTest::newRow("ledger rows after today do not count")
        << QStringList{"M1:2"} << ten
        << QStringList{"M1|A|5", "M1|A|100|0|2026-12-13", "M1|B|30|0|2026-11-01", "M1|C|50|0|2026-12-13",
                       "M1|B|0|20|2026-12-13"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|30|15|▶"};
    // Lot 10 nets 4, lot 05 nets 0 and lot 07 nets -3, so neither of the last two is offered; as
    // text "10" sorts before "9", so the 10 taken is 4 then 6.
    QTest::newRow("lots ordered as text, issued stock subtracted")
        << QStringList{"M1:1"} << ten << QStringList{"M1|9|100", "M1|10|10|6", "M1|05|3|3", "M1|07|2|5"}
        << QStringList{"0:M1|10|4|4|√", "0:M1|9|100|6|▶"};
    // Lowercase a sorts before B, so a's 4 go first and B gives the other 6.
    QTest::newRow("lots ordered without regard to case")
        << QStringList{"M1:1"} << ten << QStringList{"M1|B|100", "M1|a|4"}
        << QStringList{"0:M1|a|4|4|√", "0:M1|B|100|6|▶"};
    // M1's NULL and empty lots give nothing, so A gives 5 and a closing row carries 15; M2 has
    // only such lots and takes its 10 on lot 0.
    QTest::newRow("NULL and empty lot numbers are not offered")
        << QStringList{"M1:2", "M2:1"} << ten << QStringList{"M1|~|100", "M1||100", "M1|A|5", "M2|~|7", "M2||7"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|0|0|15|▶", "1:M2|0|0|10|√"};
    // M1 needs 2 times 10 = 20 (5, 8, closing 7) and M2 needs 10 (3, 4, then 3 from E), each only
    // from its own lots.
    QTest::newRow("each component from its own oldest lot")
        << QStringList{"M1:2", "M2:1"} << QStringList{"20", "10", "0", "0", "20"}
        << QStringList{"M1|A|5", "M1|B|8", "M2|C|3", "M2|D|4", "M2|E|100"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|8|8|▶", "0:M1|0|0|7|▶",
                       "1:M2|C|3|3|√", "1:M2|D|4|4|▶", "1:M2|E|100|3|▶"};
    QTest::newRow("one row per lot and one closing row")
        << QStringList{"M1:1"} << QStringList{"100", "0", "0", "0", "100"} << twelveLots() << twelveLotsTaken();
    // M1's 20 is taken once on its first filled row (5 from A, 15 from B); the second M1 row gets
    // the next lot, C, with nothing taken.
    QTest::newRow("two filled rows of one component: the need once, the rest later")
        << QStringList{"M1:2", "M2:1", "M1:2"} << ten << QStringList{"M1|A|5", "M1|B|30", "M1|C|7", "M2|D|50"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|30|15|▶", "1:M2|D|50|10|√", "2:M1|C|7|0|√"};
    // The second M1 row finds no lot left and stays on lot 0 with 0.
    QTest::newRow("two filled rows of one component, short of stock")
        << QStringList{"M1:2", "M1:2"} << ten << QStringList{"M1|A|5", "M1|B|8"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|8|8|▶", "0:M1|0|0|7|▶", "1:M1|0|0|0|√"};
    // The inserted M1 row vanishes, and the M2 row keeps its grid index 2 as its source.
    QTest::newRow("an earlier allocation's rows are dropped")
        << QStringList{"M1:2", "M1:2+", "M2:1"} << ten << QStringList{"M1|A|5", "M1|B|30", "M2|D|50"}
        << QStringList{"0:M1|A|5|5|√", "0:M1|B|30|15|▶", "2:M2|D|50|10|√"};
}

void tst_LotAllocation::allocation()
{
    QFETCH(QStringList, grid);
    QFETCH(QStringList, q);
    QFETCH(QStringList, ledger);
    QFETCH(QStringList, expected);

    QStringList rows;
    for (const QString &entry : ledger)
        rows << ledgerRow(entry);
    // Each case opens a fresh plant holding only its own ledger rows, so no case sees another's
    // stock.
    auto plant = vel::test::PlantFixture::open(rows);
    QVERIFY(plant);

    CountingLots reader;
    QCOMPARE(allocate(grid, q, reader), expected);
    // An allocation with readable ledger rows shows no message; on failure the texts sent to the
    // sink are printed.
    QVERIFY2(plant->sink().shown().isEmpty(), qPrintable(plant->sink().texts().join(QLatin1Char('\n'))));
}

// Lots chosen by hand (the lot dialog): each component takes its chosen lots
// first, in the order chosen, at most their stock now, the rest first in,
// first out from lots none of its rows holds. M1 has A 5, B 8, C 30 unless
// the row's ledger says otherwise; usage 2, good 10: 20 to take.
void tst_LotAllocation::chosenLotsAreKept_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("q");
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected");

    const QStringList ten = {"10", "0", "0", "0", "10"};
    const QStringList abc = {"M1|A|5", "M1|B|8", "M1|C|30"};

    QTest::newRow("a chosen lot that covers: the only row")
        << QStringList{"M1:2"} << ten << abc << QStringList{"M1|C"} << QStringList{"0:M1|C|30|20|√|hand"};
    // B's 8 first, then 12 more first in, first out: 5 from A and 7 from C.
    QTest::newRow("a chosen lot short of the need: its stock, the rest from the others in order")
        << QStringList{"M1:2"} << ten << abc << QStringList{"M1|B"}
        << QStringList{"0:M1|B|8|8|√|hand", "0:M1|A|5|5|▶", "0:M1|C|30|7|▶"};
    QTest::newRow("two chosen lots in the order chosen, then the rest")
        << QStringList{"M1:2"} << ten << abc << QStringList{"M1|B", "M1|A"}
        << QStringList{"0:M1|B|8|8|√|hand", "0:M1|A|5|5|▶|hand", "0:M1|C|30|7|▶"};
    // With B chosen and only A left, 8 plus 5 leaves 7 for a closing row rather than B a second
    // time.
    QTest::newRow("a chosen lot short and the others run out: never the chosen lot twice")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|5", "M1|B|8"} << QStringList{"M1|B"}
        << QStringList{"0:M1|B|8|8|√|hand", "0:M1|A|5|5|▶", "0:M1|0|0|7|▶"};
    QTest::newRow("the quantity down: the chosen lot takes less")
        << QStringList{"M1:2"} << QStringList{"3", "0", "0", "0", "3"} << abc << QStringList{"M1|B"}
        << QStringList{"0:M1|B|8|6|√|hand"};
    // Good 3 needs 6, all from B; A remains a hand-chosen row taking 0.
    QTest::newRow("the quantity down: a later chosen lot stays, taking 0")
        << QStringList{"M1:2"} << QStringList{"3", "0", "0", "0", "3"} << abc << QStringList{"M1|B", "M1|A"}
        << QStringList{"0:M1|B|8|6|√|hand", "0:M1|A|5|0|▶|hand"};
    // The take -2.5 is cut to -2 and given back on C, the first chosen lot.
    QTest::newRow("good lowered below as loaded: the first chosen lot gives back")
        << QStringList{"M1:1.25"} << QStringList{"8", "10", "0", "0", "8"} << abc << QStringList{"M1|C", "M1|A"}
        << QStringList{"0:M1|C|30|-2|√|hand", "0:M1|A|5|0|▶|hand"};
    QTest::newRow("nothing produced: the chosen lot with 0")
        << QStringList{"M1:2"} << QStringList{"7", "7", "0", "0", "7"} << abc << QStringList{"M1|C"}
        << QStringList{"0:M1|C|30|0|√|hand"};
    QTest::newRow("bad only, the chosen lot covers: nothing marked")
        << QStringList{"M1:2"} << QStringList{"0", "0", "3", "", "3"} << abc << QStringList{"M1|C"}
        << QStringList{"0:M1|C|30|6||hand"};
    QTest::newRow("bad only, the chosen lot short: the rest still gets its lot")
        << QStringList{"M1:2"} << QStringList{"0", "0", "10", "", "10"} << abc << QStringList{"M1|B"}
        << QStringList{"0:M1|B|8|8|√|hand", "0:M1|A|5|5|▶", "0:M1|C|30|7|▶"};
    // B's 8 in and 5 out leave 3, so B takes 3, A 5 and C the remaining 12.
    QTest::newRow("a chosen lot's stock dropped since: at most what the ledger holds now")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|5", "M1|B|8", "M1|B|0|5", "M1|C|30"} << QStringList{"M1|B"}
        << QStringList{"0:M1|B|3|3|√|hand", "0:M1|A|5|5|▶", "0:M1|C|30|12|▶"};
    QTest::newRow("a chosen lot emptied since: it stays with 0, the rest from the others")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|5", "M1|B|8", "M1|B|0|8", "M1|C|30"} << QStringList{"M1|B"}
        << QStringList{"0:M1|B|0|0|√|hand", "0:M1|A|5|5|▶", "0:M1|C|30|15|▶"};
    QTest::newRow("a chosen lot before the advance stock, which comes first of the rest")
        << QStringList{"M1:2"} << ten << QStringList{"M1|A|5", "M1|B|15", "M1|선진행재고-01|5"} << QStringList{"M1|B"}
        << QStringList{"0:M1|B|15|15|√|hand", "0:M1|선진행재고-01|5|5|▶"};
    // M9 has no grid row, so its choice changes nothing; M3 has no choice and takes F then G.
    QTest::newRow("each component its own chosen lots; others first in, first out")
        << QStringList{"M1:2", "M2:1", "M3:1"} << ten
        << QStringList{"M1|A|5", "M1|B|8", "M1|C|30", "M2|D|50", "M2|E|50", "M3|F|4", "M3|G|40"}
        << QStringList{"M2|E", "M1|C", "M9|Z"}
        << QStringList{"0:M1|C|30|20|√|hand", "1:M2|E|50|10|√|hand", "2:M3|F|4|4|√", "2:M3|G|40|6|▶"};
    QTest::newRow("an earlier allocation's rows are dropped, the chosen lot kept")
        << QStringList{"M1:2", "M1:2+", "M1:2+"} << ten << abc << QStringList{"M1|B"}
        << QStringList{"0:M1|B|8|8|√|hand", "0:M1|A|5|5|▶", "0:M1|C|30|7|▶"};
    // The second M1 row gets A, a lot none of M1's rows holds, with 0.
    QTest::newRow("a component on two filled rows: the chosen lot on the first, the second gets what is left")
        << QStringList{"M1:2", "M1:2"} << ten << abc << QStringList{"M1|C"}
        << QStringList{"0:M1|C|30|20|√|hand", "1:M1|A|5|0|√"};
}

void tst_LotAllocation::chosenLotsAreKept()
{
    QFETCH(QStringList, grid);
    QFETCH(QStringList, q);
    QFETCH(QStringList, ledger);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);

    QStringList rows;
    for (const QString &entry : ledger)
        rows << ledgerRow(entry);
    auto plant = vel::test::PlantFixture::open(rows);
    QVERIFY(plant);

    CountingLots reader;
    QCOMPARE(allocate(grid, q, reader, chosen), expected);
    QVERIFY2(plant->sink().shown().isEmpty(), qPrintable(plant->sink().texts().join(QLatin1Char('\n'))));
}

// What the list of chosen lots becomes when the operator picks a lot on a
// row that held `previous`.
void tst_LotAllocation::choosingALot_data()
{
    // Columns: the list before, the row's component, the lot the row held, the lot picked and the
    // list after.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("the first choice") << QStringList{} << "M1"
                                      << "A"
                                      << "B" << QStringList{"M1|B"};
    // A, held first in, first out, is not in the list, so C is added at the end.
    QTest::newRow("on a row of a lot first in, first out: joins the end") << QStringList{"M1|B"} << "M1"
                                                                          << "A"
                                                                          << "C" << QStringList{"M1|B", "M1|C"};
    // B was chosen, so A takes B's place in the list.
    QTest::newRow("on a row of a chosen lot: in its place") << QStringList{"M1|B", "M1|C"} << "M1"
                                                            << "B"
                                                            << "A" << QStringList{"M1|A", "M1|C"};
    // The row held C and picks B, already chosen elsewhere: C's entry goes and B is kept once.
    QTest::newRow("a lot chosen on another row, on a chosen row: moves, once") << QStringList{"M1|B", "M1|C"} << "M1"
                                                                               << "C"
                                                                               << "B" << QStringList{"M1|B"};
    // The row held A, not in the list, and picks C, already chosen: the list stays as it was.
    QTest::newRow("a lot chosen on another row, on a row first in, first out: stays")
        << QStringList{"M1|B", "M1|C"} << "M1"
        << "A"
        << "C" << QStringList{"M1|B", "M1|C"};
    QTest::newRow("the same lot again") << QStringList{"M1|B"} << "M1"
                                        << "B"
                                        << "B" << QStringList{"M1|B"};
    // Entries match by component and lot together, so M1's B is added after M2's B.
    QTest::newRow("another component's lot of that number is its own") << QStringList{"M2|B"} << "M1"
                                                                       << "B"
                                                                       << "B" << QStringList{"M2|B", "M1|B"};
    // An empty lot leaves the list unchanged.
    QTest::newRow("no lot: nothing") << QStringList{"M1|B"} << "M1"
                                     << "B"
                                     << "" << QStringList{"M1|B"};
}

void tst_LotAllocation::choosingALot()
{
    QFETCH(QStringList, before);
    QFETCH(QString, component);
    QFETCH(QString, previous);
    QFETCH(QString, lot);
    QFETCH(QStringList, after);

    QList<ChosenLot> chosen = chosenLots(before);
    // chooseLot changes the list in place.
    vel::general::chooseLot(chosen, component, previous, lot);
    QCOMPARE(chosenLines(chosen), after);
}

// Columns: ledger rows the other connection writes between the passes, and the expected output.
void tst_LotAllocation::stockTakenBetweenPasses_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("expected");

    // A, emptied after the first pass read it, keeps its 5 on the filled row; the second pass goes
    // on to B 8 and C 7.
    QTest::newRow("the first lot emptied: the next older lot, none skipped")
        << QStringList{"M1|A|0|5"} << QStringList{"0:M1|A|5|5|√", "0:M1|B|8|8|▶", "0:M1|C|30|7|▶"};
    // B's 8 less 5 leave 3, so C gives 12.
    QTest::newRow("the next lot in part")
        << QStringList{"M1|B|0|5"} << QStringList{"0:M1|A|5|5|√", "0:M1|B|3|3|▶", "0:M1|C|30|12|▶"};
    // A keeps its first-pass 5 and, with B and C emptied, the remaining 15 go to a closing row.
    QTest::newRow("every lot emptied: closing row")
        << QStringList{"M1|A|0|5", "M1|B|0|8", "M1|C|0|30"} << QStringList{"0:M1|A|5|5|√", "0:M1|0|0|15|▶"};
    // The newly received advance-stock lot sorts first for the second pass and covers the 15 left
    // after A.
    QTest::newRow("an advance-stock lot received")
        << QStringList{"M1|선진행재고-0002|100"} << QStringList{"0:M1|A|5|5|√", "0:M1|선진행재고-0002|100|15|▶"};
}

void tst_LotAllocation::stockTakenBetweenPasses()
{
    QFETCH(QStringList, taken);
    QFETCH(QStringList, expected);

    auto plant = vel::test::PlantFixture::open({ledgerRow("M1|A|5"), ledgerRow("M1|B|8"), ledgerRow("M1|C|30")});
    QVERIFY(plant);
    // A separate connection writes outside the global connection the reader uses, as another
    // terminal would.
    auto other = std::make_unique<vel::db::Connection>();
    vel::db::DbError err;
    QVERIFY2(other->Open(err), qPrintable(err.description));

    int written = 0;
    // The hook runs once, inside the first firstLot call, and adds up the rows each write
    // affected.
    CountingLots reader([&] {
        for (const QString &entry : taken) {
            qint64 n = 0;
            if (other->Execute(ledgerRow(entry), &n, err))
                written += int(n);
        }
    });
    // Usage 2 times good 10 asks for 20.
    QCOMPARE(allocate({"M1:2"}, {"10", "0", "0", "0", "10"}, reader), expected);
    // The rows written must match the entries, so the case cannot pass with the writes never made.
    QCOMPARE(written, taken.size());
}

void tst_LotAllocation::failingReadTakesNoLot()
{
    auto plant = vel::test::PlantFixture::open({ledgerRow("M1|A|5")});
    QVERIFY(plant);
    // Without the ledger table every read fails; the rows must still come out, each on lot 0 with
    // its full need.
    vel::test::execSql(QStringLiteral("DROP TABLE S_PRODUCT_STORE"));

    CountingLots reader;
    // M1 needs 2 times 10 = 20 and M2 10, neither with a lot.
    QCOMPARE(allocate({"M1:2", "M2:1"}, {"10", "0", "0", "0", "10"}, reader),
             (QStringList{"0:M1|0|0|20|√", "1:M2|0|0|10|√"}));
    // The failed reads reach the operator: two messages for these two components.
    QCOMPARE(plant->sink().shown().size(), 2);
    // After the failed reads the global recordset is either absent or closed, not left open.
    QVERIFY(!gRs || gRs->State() == vel::db::Recordset::adStateClosed);
}

// The two reads as the engine must run them: the text of every line, the
// first lot's number as text (ISNULL with a number keeps the column's text),
// TOP 1, the grouped HAVING and the advance-stock group first.
void tst_LotAllocation::statementsOnTheEmbeddedEngine()
{
    // The inner query shared by both statements, with the product code M'1 written with its quote
    // doubled and today as the date bound.
    const QStringList lotLines = {
        "                    IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) as [재고],",
        "                    MIN(S_PS.reg_date) As reg_date,",
        "                    MIN(S_PS.idx) As idx,",
        "                    CASE WHEN S_PS.lot_no LIKE '%선진행재고%' THEN '1'",
        "                    ELSE '2' END AS gubun",
        "            From S_PRODUCT_STORE S_PS",
        "            WHERE S_PS.product_code = 'M''1'",
        "            AND S_PS.reg_date <= '2026-12-12'",
        "            AND ISNULL(S_PS.lot_no,'') <> ''",
        "            GROUP BY S_PS.lot_no",
        "            Having IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) > 0",
    };
    // The first-lot statement wraps the inner query in TOP 1 and selects the lot and its stock
    // from it.
    const QString first = QStringList{"SELECT  TOP 1 AA.lot_no,", "        AA.재고", "FROM (",
                                      "            SELECT  ISNULL(S_PS.lot_no,0) as lot_no ,"}
                              .join(QChar(10));
    QCOMPARE(vel::general::sqlFirstLot("M'1", kToday),
             QChar(10) + first + QChar(10) + lotLines.join(QChar(10)) + "\n) AA\nORDER BY AA.gubun,AA.lot_no");
    // The list statement runs the inner query unwrapped, ordered by gubun then lot number.
    QCOMPARE(vel::general::sqlLots("M'1", kToday),
             "\n            SELECT  S_PS.lot_no,\n" + lotLines.join(QChar(10))
                 + "\n            ORDER BY gubun, S_PS.lot_no");

    // 007 nets 4 - 1 = 3, 008 nets 3 - 3 = 0 and is dropped by HAVING, the advance lot holds 2 and
    // 006 holds 9.
    auto plant =
        vel::test::PlantFixture::open({ledgerRow("M'1|007|4"), ledgerRow("M'1|007|0|1"), ledgerRow("M'1|008|3|3"),
                                       ledgerRow("M'1|선진행재고-07|2"), ledgerRow("M'1|006|9")});
    QVERIFY(plant);
    const auto lots = vel::test::queryRows(vel::general::sqlLots("M'1", kToday));
    QStringList listed;
    // Each listed row reads the lot, the stock and the gubun column at index 4.
    for (const QVariantList &row : lots)
        listed << row.value(0).toString() + "=" + vel::numberText(row.value(1).toDouble()) + "/"
                + row.value(4).toString();
    // Group "1", the advance stock, comes first, then 006 and 007 by text.
    QCOMPARE(listed, (QStringList{"선진행재고-07=2/1", "006=9/2", "007=3/2"}));

    const auto top = vel::test::queryRows(vel::general::sqlFirstLot("M'1", kToday));
    QCOMPARE(top.size(), 1);
    // The lot number must come back as text, not a number, so leading zeros survive.
    QCOMPARE(top.first().value(0).metaType(), QMetaType::fromType<QString>());
    QCOMPARE(top.first().value(0).toString(), QStringLiteral("선진행재고-07"));
    QCOMPARE(top.first().value(1).toDouble(), 2.0);

    // With the advance lot gone, the first lot is 006, its leading zero kept.
    vel::test::execSql(QStringLiteral("DELETE FROM S_PRODUCT_STORE WHERE lot_no LIKE '%선진행재고%'"));
    QCOMPARE(vel::test::queryRows(vel::general::sqlFirstLot("M'1", kToday)).value(0).value(0).toString(),
             QStringLiteral("006"));
}

// Builds the test without a GUI application object, as these slots open no widgets.
QTEST_GUILESS_MAIN(tst_LotAllocation)
#include "tst_lotallocation.moc"
