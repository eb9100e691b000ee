/*
 * Fills a database with demo data in two ways. seedDemo runs a DemoBuilder through a Writer, which
 * turns column-value lists into INSERT text for an Engine, all inside one engine transaction. It
 * writes the masters, then twelve work orders with their steps and production records timed
 * against the current moment, a registered job, stock ledgers with running balances and quality
 * records. generatePlant instead writes a synthetic plant of a PlantSize straight to an sqlite3
 * handle, through reused prepared statements, a fixed-seed generator and BEGIN IMMEDIATE. Either
 * way, the first failure rolls everything back. createDemoDatabase opens a file, creates the
 * schema and seeds it.
 */
#include "demodata.h"

#include "errorlog.h"
#include "schemainit.h"
#include "sqliteengine.h"
#include "sqltext.h"

#include "common/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

namespace vel::db {
namespace {

// Date texts used across the tables. d10 gives the dashed year-month-day of date columns, d8 the
// eight digits that start record numbers, and d6 the six digits inside order and lot numbers. hm
// gives hours and minutes with a colon; hms gives six digits, seconds included.
QString d10(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString d8(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QString d6(const QDate &d) { return d.toString(QStringLiteral("yyMMdd")); }
QString hm(const QDateTime &t) { return t.toString(QStringLiteral("HH:mm")); }
QString hms(const QDateTime &t) { return t.toString(QStringLiteral("HHmmss")); }
// Numbers are written as vel::numberText gives them, the same text the program's own statements
// use.
QString num(double v) { return vel::numberText(v); }

// ---------------------------------------------------------------------------
// Statement building: every value goes through gfSqlStr or is a formatted
// number, as everywhere else in the program.

struct Val {
    // How a value goes into the statement: Text is quoted, Number goes in as its text and Null as
    // the keyword.
    enum Kind { Text, Number, Null };
    Kind kind;
    QString text;
    // The implicit constructors let a column list mix literals, numbers and nullptr. A char
    // literal is read as UTF-8, so Korean texts keep their characters. int and double both pick
    // Number, the double through num().
    Val(const char *s) : kind(Text), text(QString::fromUtf8(s)) {}
    Val(const QString &s) : kind(Text), text(s) {}
    Val(int v) : kind(Number), text(QString::number(v)) {}
    Val(double v) : kind(Number), text(num(v)) {}
    Val(std::nullptr_t) : kind(Null) {}
    QString sql() const
    {
        switch (kind) {
        // Text passes through gfSqlStr and is then wrapped in single quotes; no other kind is
        // quoted.
        case Text: return QLatin1Char('\'') + gfSqlStr(text) + QLatin1Char('\'');
        case Number: return text;
        case Null: break;
        }
        return QStringLiteral("NULL");
    }
};

// One column of an insert: its name and the value written there.
struct Col {
    const char *name;
    Val value;
};

// Runs statements on the engine until the first one fails. After that, every insert and run does
// nothing, so `err` keeps the first failure and the builder can go on without checking each call.
class Writer {
public:
    Writer(Engine &engine, DbError &err) : m_engine(engine), m_err(err) {}

    bool ok() const { return m_ok; }

    void insert(const char *table, std::initializer_list<Col> cols)
    {
        QStringList names, values;
        for (const Col &c : cols) {
            names.append(QString::fromLatin1(c.name));
            values.append(c.value.sql());
        }
        // Names and values are joined in the order given, so {{"palette_ea", 40}, {"abc", "A"}}
        // gives (palette_ea, abc) VALUES (40, '…'), with gfSqlStr's text between the quotes.
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    }

    void run(const QString &sql)
    {
        if (!m_ok)
            return;
        qint64 rows = 0;
        if (!m_engine.execute(sql, nullptr, &rows, m_err)) {
            m_ok = false;
            // The first 200 characters of the failing statement are appended in brackets, so the
            // error shows what was being written.
            m_err.description += QStringLiteral(" [") + sql.left(200) + QLatin1Char(']');
        }
    }

private:
    Engine &m_engine;
    DbError &m_err;
    bool m_ok = true;
};

// ---------------------------------------------------------------------------
// The demo plant's masters.

struct Product {
    // One demo master row. The fields feed B_PRODUCT_MASTER in masters(), and paletteEa also sets
    // the opening finished stock at five pallets.
    const char *code, *name, *pumbun, *culha, *type, *typeCode, *car, *unit, *standard;
    int paletteEa;
    const char *abc;
};

// The six P codes are finished products (type code 01), each with a route, a bill of materials and
// a quality standard. The M codes are materials with no pallet count; they are received and
// consumed in ledgers().
const Product kProducts[] = {
    {"P0001", "프론트 범퍼 브라켓 LH", "86513-HV000", "86513HV000", "완제품", "01", "CAR01", "EA", "PP-TD20 T2.5", 40,
     "A"},
    {"P0002", "도어 트림 패널 RH", "82308-SK100", "82308SK100", "완제품", "01", "CAR02", "EA", "ABS+PVC 표피", 20, "A"},
    {"P0003", "리어 램프 하우징", "92402-TX000", "92402TX000", "완제품", "01", "CAR03", "EA", "PC/ABS 흑색", 30, "A"},
    {"P0004", "사이드 미러 커버 LH", "87616-QM010", "87616QM01", "완제품", "01", "CAR04", "EA", "ASA 실버 도장", 50,
     "A"},
    {"P0005", "센터 콘솔 박스 ASSY", "84610-HV500", "84610HV500", "완제품", "01", "CAR01", "EA", "PP+TPO 2색", 10, "A"},
    {"P0006", "글로브 박스 도어", "84510-SK000", "84510SK000", "완제품", "01", "CAR02", "EA", "PP-TD20 그레인", 24,
     "A"},
    {"M0001", "PP-TD20 수지 (흑색)", "RM-PP-TD20-BK", "", "원자재", "03", "CAR99", "KG", "25kg/포대", 0, "C"},
    {"M0002", "ABS 수지 (회색)", "RM-ABS-GY", "", "원자재", "03", "CAR99", "KG", "25kg/포대", 0, "C"},
    {"M0003", "PC/ABS 수지", "RM-PCABS-BK", "", "원자재", "03", "CAR99", "KG", "25kg/포대", 0, "C"},
    {"M0004", "인서트 너트 M6", "SN-M6-INS", "", "부자재", "04", "CAR99", "EA", "M6x1.0 황동", 0, "C"},
    {"M0005", "도료 실버 메탈릭", "PT-SLV-01", "", "부자재", "04", "CAR99", "KG", "18L/캔", 0, "C"},
    {"M0006", "포장 박스 (중)", "PK-BOX-M", "", "부자재", "04", "CAR99", "EA", "600x400x300", 0, "C"},
    {"M0007", "ASA 수지 (흑색)", "RM-ASA-BK", "", "원자재", "03", "CAR99", "KG", "25kg/포대", 0, "C"},
};

// An unknown code falls back to the first product.
const Product &product(const char *code)
{
    for (const Product &p : kProducts)
        if (qstrcmp(p.code, code) == 0)
            return p;
    return kProducts[0];
}

// A machine and the process it serves; ip is written to both address columns of B_EQUIPMENT.
struct Machine {
    const char *code, *name, *process, *ip;
};

const Machine kMachines[] = {
    {"INJ-01", "사출기 1호기 (350T)", "P10", "192.168.10.21"},
    {"INJ-02", "사출기 2호기 (450T)", "P10", "192.168.10.22"},
    {"INJ-03", "사출기 3호기 (650T)", "P10", "192.168.10.23"},
    // The demo panel (192.168.10.21) serves the paint line as well, so that
    // its 22-inch screen shows two processes.
    {"PNT-01", "도장 라인 1", "P20", "192.168.10.21"},
    {"ASM-01", "조립 라인 A", "P30", "192.168.10.41"},
    {"ASM-02", "조립 라인 B", "P30", "192.168.10.42"},
    {"INS-01", "검사대 1", "P40", "192.168.10.51"},
    {"PKG-01", "포장 라인", "P50", "192.168.10.61"},
};

// Route of each product: its processes in order and the machine of each.
struct RouteStep {
    const char *process, *machine;
};
struct Route {
    const char *product;
    QList<RouteStep> steps;
};

// Built once, on first use. The number of steps in a product's route fixes two things: how many
// state characters a plan for that product must have, and the Last_No of its header (steps plus
// one).
const QList<Route> &routes()
{
    static const QList<Route> r = {
        {"P0001", {{"P10", "INJ-01"}, {"P20", "PNT-01"}, {"P40", "INS-01"}, {"P50", "PKG-01"}}},
        {"P0002", {{"P10", "INJ-02"}, {"P30", "ASM-01"}, {"P40", "INS-01"}}},
        {"P0003", {{"P10", "INJ-03"}, {"P30", "ASM-01"}, {"P40", "INS-01"}, {"P50", "PKG-01"}}},
        {"P0004", {{"P10", "INJ-03"}, {"P20", "PNT-01"}, {"P40", "INS-01"}}},
        {"P0005", {{"P10", "INJ-02"}, {"P30", "ASM-02"}, {"P40", "INS-01"}, {"P50", "PKG-01"}}},
        {"P0006", {{"P10", "INJ-01"}, {"P40", "INS-01"}, {"P50", "PKG-01"}}},
    };
    return r;
}

// A product with no route falls back to the first route.
const Route &routeOf(const char *productCode)
{
    for (const Route &r : routes())
        if (qstrcmp(r.product, productCode) == 0)
            return r;
    return routes().first();
}

struct Employee {
    const char *no, *name, *dept, *power;
};

// E1001 holds the ADMIN power and signs headers and the registered job as user_id. The E2 numbers
// in dept 04 supply the main workers, and E2002 and E2004 join running steps as second workers.
const Employee kEmployees[] = {
    {"E1001", "김영호", "01", "ADMIN"}, {"E1002", "이수진", "02", "USER"}, {"E2001", "박준혁", "04", "USER"},
    {"E2002", "최민지", "04", "USER"},  {"E2003", "정대현", "04", "USER"}, {"E2004", "강서윤", "04", "USER"},
    {"E2005", "조현우", "04", "USER"},  {"E2006", "윤지아", "04", "USER"}, {"E2007", "장민석", "04", "USER"},
    {"E2008", "임하늘", "04", "USER"},  {"E2009", "한승우", "04", "USER"}, {"E2010", "오세영", "04", "USER"},
    {"E3001", "서지훈", "03", "USER"},  {"E3002", "신예린", "03", "USER"}, {"E5001", "권태호", "05", "USER"},
};

// ---------------------------------------------------------------------------
// The demo's work orders. Step states: '1' not started, '2' running,
// '3' done, 'p' ended below target (status '1' with a paused record).

struct OrderPlan {
    // The plan number; it goes into the work-order number and the sales numbers, and it selects
    // the per-plan cases of the builder.
    int n;
    int jisiAgo; // instruction date, days before today; -1: none recorded
    const char *product;
    const char *customer;
    double orderQty, demand;
    const char *jobSuffix; // job-order number "JO-yyMM-" + this
    const char *bigo;
    const char *steps;  // one state per step of the product's route
    QList<int> doneAgo; // finishing day of each done step, days before today
    char status;        // header status
};

// Each plan's step string must be as long as its product's route, and doneAgo must hold one day
// per '3'. Example: plan 1 is product P0001 with four steps, "3211" and doneAgo {1}. Its first
// step finished yesterday, the second runs now, the last two wait, and the header status is
// running. Plan 6 orders 300 against a demand of 250, and its finished posting uses the demand.
const QList<OrderPlan> &orderPlans()
{
    static const QList<OrderPlan> plans = {
        {1, 3, "P0001", "C001", 500, 500, "0457", "", "3211", {1}, '2'},
        {2, 2, "P0002", "C002", 1200, 1200, "0123", "긴급", "111", {}, '1'},
        {3, 1, "P0003", "C003", 800, 800, "0588", "", "2111", {}, '2'},
        {4, -1, "P0004", "C004", 300, 300, "0612", "샘플 20EA 별도", "111", {}, '1'},
        {5, 5, "P0005", "C001", 150, 150, "1230", "", "3p11", {3}, '2'},
        {6, 4, "P0006", "C002", 300, 250, "0349", "", "333", {2, 1, 0}, '3'},
        {7, 6, "P0001", "C005", 200, 200, "0361", "", "3333", {3, 2, 1, 0}, '3'},
        {8, 7, "P0003", "C003", 400, 400, "0295", "", "3333", {4, 3, 2, 1}, '3'},
        {9, 1, "P0004", "C004", 0, 100, "0701", "수량 미정", "111", {}, '1'},
        {10, 0, "P0006", "C001", 600, 600, "0715", "", "111", {}, '1'},
        {11, 0, "P0002", "C005", 240, 240, "0722", "", "111", {}, '1'},
        {12, 2, "P0005", "C003", 100, 100, "0536", "", "3211", {1}, '2'},
    };
    return plans;
}

// Given out in turn by plan, so plan k gets entry (k-1) mod 8 and plan 9 wraps back to the first.
const char *kMainWorker[] = {"E2001", "E2003", "E2005", "E2006", "E2007", "E2008", "E2009", "E2010"};

// A movement of a stock ledger, posted in date order with running balances.
struct Movement {
    // One posting for ledgers(). Only one of in and out is non-zero, and whether out is non-zero
    // decides which columns of the store table take the posting.
    bool finished; // P_PRODUCT_STORE (else S_PRODUCT_STORE)
    QString product, date, type, no, noSub, lot;
    double in = 0, out = 0;
    QString lastTime;
};

// One production record of a step. orders() collects it, and writeRecord writes it once it is
// numbered.
struct Record {
    QString number;       // Op_Seq_sub, assigned by start order within its day
    QDateTime start, end; // end invalid while running
    QString order, step, process, machine, productCode, jisiDate, worker;
    double target = 0, qty = 0;
    bool paused = false, running = false, lastOfOrder = false;
    // Used both as the record's employee count and as the employee_su of its downtime.
    int workers = 2;
};

// The build() order matters. orders() queues the finished-goods postings of completed orders in
// m_moves, and ledgers() then sorts and writes them together with its own.
class DemoBuilder {
public:
    // The current moment is read once, so every time the builder derives agrees with every other.
    DemoBuilder(Writer &w) : m_w(w), m_now(vel::now()), m_today(m_now.date()) {}

    void build()
    {
        masters();
        orders();
        registeredJobs();
        ledgers();
        quality();
    }

private:
    Writer &m_w;
    const QDateTime m_now;
    const QDate m_today;
    QList<Movement> m_moves;

    QDate daysAgo(int n) const { return m_today.addDays(-n); }
    // A moment `minutes` before now, but not before today's midnight.
    QDateTime earlierToday(int minutes) const
    {
        // Clamped at midnight, so a record started in the early hours still falls on today. At
        // 01:00, 280 minutes back would land on the day before, so it becomes 00:00 instead.
        const QDateTime t = m_now.addSecs(-60LL * minutes);
        return t.date() < m_today ? QDateTime(m_today, QTime(0, 0)) : t;
    }
    QDateTime at(int daysAgoN, int hour, int minute) const { return QDateTime(daysAgo(daysAgoN), QTime(hour, minute)); }

    void masters()
    {
        const struct {
            const char *code, *name;
        } customers[] = {
            {"C001", "대성오토텍(주)"}, {"C002", "한빛모터스(주)"}, {"C003", "세진산업(주)"},
            {"C004", "동일정공(주)"},   {"C005", "우진테크"},
        };
        for (const auto &c : customers)
            m_w.insert("B_CUSTOMER", {{"customer_code", c.code}, {"customer_Name", c.name}});

        const struct {
            const char *code, *name;
        } cars[] = {
            {"CAR01", "HV300"}, {"CAR02", "SK500"}, {"CAR03", "TX200"},
            {"CAR04", "QM7"},   {"CAR05", "RV900"}, {"CAR99", "공용"},
        };
        for (const auto &c : cars)
            m_w.insert("B_CAR", {{"car_code", c.code}, {"car_name", c.name}});

        const struct {
            const char *code, *name;
        } types[] = {
            {"01", "완제품"},
            {"02", "반제품"},
            {"03", "원자재"},
            {"04", "부자재"},
        };
        for (const auto &t : types)
            m_w.insert("B_PRODUCT_TYPE", {{"product_type_code", t.code}, {"product_type_name", t.name}});
        // The three classes match the abc letters used in kProducts.
        m_w.insert("B_ABC", {{"abc", "A"}, {"abc_gubun", "제품"}});
        m_w.insert("B_ABC", {{"abc", "B"}, {"abc_gubun", "반제품"}});
        m_w.insert("B_ABC", {{"abc", "C"}, {"abc_gubun", "자재"}});

        // Materials get rows here too, with use_yn 1 and their empty culha code.
        for (const Product &p : kProducts)
            m_w.insert("B_PRODUCT_MASTER",
                       {{"product_code", p.code},
                        {"product_name", p.name},
                        {"pumbun", p.pumbun},
                        {"culha_pumbun", p.culha},
                        {"eono", "A"},
                        {"type", p.type},
                        {"product_type_code", p.typeCode},
                        {"car_code", p.car},
                        {"unit_code", p.unit},
                        {"standard", p.standard},
                        {"palette_ea", p.paletteEa},
                        {"abc", p.abc},
                        {"use_yn", 1}});

        const struct {
            const char *code, *name;
        } processes[] = {
            {"P10", "사출"}, {"P20", "도장"}, {"P30", "조립"}, {"P40", "검사"}, {"P50", "포장"},
        };
        for (const auto &p : processes)
            m_w.insert("B_PROCESS", {{"process_code", p.code}, {"process_Name", p.name}});

        for (const Machine &m : kMachines)
            m_w.insert("B_EQUIPMENT",
                       {{"equipment_code", m.code},
                        {"equipment_name", m.name},
                        {"process_code", m.process},
                        {"ip_address", m.ip},
                        {"ipaddress", m.ip}});
        // One row per route step: the machine-process pair together with the product that uses it
        // there.
        for (const Route &r : routes())
            for (const RouteStep &s : r.steps)
                m_w.insert("B_EQUIPMENT_TIME",
                           {{"equipment_code", s.machine}, {"process_code", s.process}, {"product_code", r.product}});

        const struct {
            const char *code, *name;
        } depts[] = {
            {"01", "관리팀"}, {"02", "영업팀"}, {"03", "품질팀"}, {"04", "생산팀"}, {"05", "자재팀"},
        };
        for (const auto &d : depts)
            m_w.insert("B_DEPT", {{"dept_code", d.code}, {"dept_name", d.name}});
        for (const Employee &e : kEmployees)
            m_w.insert("B_EMPLOYEE",
                       {{"employee_no", e.no},
                        {"employee_name", e.name},
                        {"dept_code", e.dept},
                        {"pwd", "1234"},
                        {"emp_power", e.power}});

        const struct {
            const char *code, *name;
        } reasons[] = {
            {"B01", "설비고장"}, {"B02", "금형교체"}, {"B03", "자재대기"},  {"B04", "품질이상"},
            {"B05", "작업준비"}, {"B06", "정기점검"}, {"B07", "교육/회의"}, {"B08", "기타"},
        };
        for (const auto &r : reasons)
            m_w.insert("B_BIGADONG", {{"bigadong_code", r.code}, {"bigadong_name", r.name}});

        const struct {
            const char *code, *name, *processes;
        } defects[] = {
            {"D01", "미성형", "P10 P40"},   {"D02", "웰드라인", "P10 P40"},         {"D03", "은줄(실버)", "P10 P40"},
            {"D04", "변형", "P10 P40"},     {"D05", "스크래치", "P20 P30 P40 P50"}, {"D06", "도장 흐름", "P20 P40"},
            {"D07", "이물", "P10 P20 P40"}, {"D08", "조립 불량", "P30 P40"},        {"D09", "치수 불량", "P10 P40"},
            {"D10", "포장 파손", "P50"},
        };
        for (const auto &d : defects) {
            m_w.insert("B_PROCESSBAD", {{"ProcessBad_code", d.code}, {"PROCESSBAD_NAME", d.name}});
            // The space-separated process list gives one B_PROCESSBAD1 row per process; D01, for
            // example, gets rows for P10 and P40.
            for (const QString &proc : QString::fromLatin1(d.processes).split(QLatin1Char(' ')))
                m_w.insert("B_PROCESSBAD1", {{"processbad_code", d.code}, {"process_code", proc}});
        }

        // Bill of materials: the product's row, then its components.
        const struct {
            const char *product, *components;
        } boms[] = {
            {"P0001", "M0001:0.45 M0004:4 M0006:0.025"},
            {"P0002", "M0002:0.62 M0006:0.05"},
            {"P0003", "M0003:0.38 M0004:2"},
            {"P0004", "M0007:0.21 M0005:0.03"},
            {"P0005", "M0001:0.85 M0004:6 M0006:0.1"},
            {"P0006", "M0001:0.52 M0006:0.0417"},
        };
        for (const auto &b : boms) {
            // The product's own row, BOM-<code>, has no parent and usage 1; the Bom_Code of each
            // header points at it.
            const QString parent = QStringLiteral("BOM-") + QString::fromLatin1(b.product);
            m_w.insert("B_BOM",
                       {{"bom_code", parent}, {"high_bom_code", nullptr}, {"product_code", b.product}, {"usage", 1}});
            int k = 0;
            for (const QString &part : QString::fromLatin1(b.components).split(QLatin1Char(' '))) {
                const QStringList pu = part.split(QLatin1Char(':'));
                // Each component is code:usage. "M0001:0.45", the first part of P0001, becomes
                // BOM-P0001-01 under BOM-P0001 with usage 0.45.
                m_w.insert("B_BOM",
                           {{"bom_code", parent + QStringLiteral("-%1").arg(++k, 2, 10, QLatin1Char('0'))},
                            {"high_bom_code", parent},
                            {"product_code", pu.at(0)},
                            {"usage", pu.at(1).toDouble()}});
            }
        }
    }

    // A one-step job registered on the panel's paint line three days ago, due
    // yesterday and still running: the 22-inch screen shows it late (light
    // red). The panel's moulding machine INJ-01 (the run script binds the
    // terminal to this panel) is left free, so every edition starts work on
    // it from its first screen: the step waiting there, or on the 22-inch
    // screen a job registered for it. Jobs of the single-table kind carry no
    // sales line, so the customer screen never lists them.
    void registeredJobs()
    {
        // SEQ is the job number with 1 appended. Both SEQ and PROD_NO start with digits from the
        // day three days back, so they cannot match the WO numbers of orders().
        const Product &p = product("P0001");
        const QString number = daysAgo(3).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("001");
        m_w.insert("B_JAKUPJISI_MASTER",
                   {{"SEQ", number + QStringLiteral("1")},
                    {"PROD_NO", number},
                    {"product_code", p.code},
                    {"cproduct_code", p.code},
                    {"pumbun", p.pumbun},
                    {"process_code", "P20"},
                    {"equipment_code", "PNT-01"},
                    {"Jisi_Date", d10(daysAgo(3))},
                    {"Nabgi_Date", d10(daysAgo(1))},
                    {"Plan_Qty", 0},
                    {"order_qty", 80},
                    {"QTY", 0},
                    {"Bad_Qty", 0},
                    {"EMPLOYEE_Su", 1},
                    {"EMPLOYEE_No", "E2001"},
                    {"juya_gubun", "1"},
                    {"sunbun", "001"},
                    {"end_yn", "2"},
                    {"last_date", d10(daysAgo(3))},
                    {"last_time", "080000"},
                    {"user_id", "E1001"}});
    }

    // For each plan, writes a sales line, a header, one sub row per route step, and a record for
    // every step that has started. The records are collected and written only after numberRecords,
    // because their numbers run per start day across all plans.
    void orders()
    {
        QList<Record> records;
        int workerPick = 0;
        for (const OrderPlan &o : orderPlans()) {
            const Product &p = product(o.product);
            const Route &route = routeOf(o.product);
            // A plan with no instruction date (-1) still takes today for its numbers and derived
            // dates, while Jisi_Date itself is written as NULL.
            const QDate jisi = o.jisiAgo < 0 ? m_today : daysAgo(o.jisiAgo);
            const QString seq = demoWorkOrderNo(jisi, o.n);
            // SO, then the instruction month as yyMM, then the plan number in three digits; plan
            // 4, for example, ends in -004.
            const QString manage =
                QStringLiteral("SO%1-%2").arg(jisi.toString(QStringLiteral("yyMM"))).arg(o.n, 3, 10, QLatin1Char('0'));
            const QString carName = carNameOf(p.car);
            const QString jisiText = o.jisiAgo < 0 ? QString() : d10(jisi);
            const QString worker = QString::fromLatin1(kMainWorker[workerPick++ % int(std::size(kMainWorker))]);

            m_w.insert(
                "P_PRODUCT_SUJU",
                {{"Manage_No", manage},
                 {"Order_Date", d10(jisi.addDays(-7))},
                 {"customer_code", o.customer},
                 {"order_no", QStringLiteral("PO-%1%2").arg(d6(jisi.addDays(-7))).arg(o.n, 2, 10, QLatin1Char('0'))},
                 {"Job_Order_No",
                  QStringLiteral("JO-%1-%2")
                      .arg(jisi.toString(QStringLiteral("yyMM")), QString::fromLatin1(o.jobSuffix))},
                 {"Project_Code", QStringLiteral("PJ-") + QString::fromLatin1(p.car)},
                 {"Project_Name", carName + QStringLiteral(" 양산")},
                 {"Demand_su", o.demand}});

            QDate endDate;
            // A finished order ends on the day of its last done step; plan 6, with doneAgo {2, 1,
            // 0}, ends today. Its QTY is the demand, while unfinished orders get 0.
            if (o.status == '3')
                endDate = daysAgo(o.doneAgo.last());
            const double produced = o.status == '3' ? o.demand : 0.0;
            // The header names the process and machine of the step that runs,
            // the first step's while none does: the 22-inch screen reads a
            // header as a job on its machine, so a machine counts as busy
            // there only with what runs on it.
            const qsizetype running = QByteArray(o.steps).indexOf('2');
            // The index of the running step, or the first step when none runs. "3211" names step 2
            // (P20 on PNT-01 for P0001), while "3p11", "111" and "3333" all name step 1.
            const RouteStep &headerStep = route.steps.at(running < 0 ? 0 : running);
            m_w.insert("B_JAKUPJISI_MASTER",
                       {{"SEQ", seq},
                        {"PROD_NO", seq},
                        {"Manage_No", manage},
                        {"product_code", p.code},
                        {"cproduct_code", p.code},
                        {"PRODUCT_NAME", p.name},
                        {"pumbun", p.pumbun},
                        {"Model_Code", carName},
                        {"unit_code", p.unit},
                        {"process_code", headerStep.process},
                        {"equipment_code", headerStep.machine},
                        {"Jisi_Date", o.jisiAgo < 0 ? Val(nullptr) : Val(jisiText)},
                        {"jisi_time", "08:00"},
                        {"Nabgi_Date", d10(jisi.addDays(7))},
                        {"Plan_Qty", o.orderQty},
                        {"order_qty", o.orderQty},
                        {"QTY", produced},
                        {"Bad_Qty", 0},
                        {"EMPLOYEE_Su", 2},
                        {"EMPLOYEE_No", worker},
                        {"employee", employeeName(worker)},
                        {"Bom_Code", QStringLiteral("BOM-") + QString::fromLatin1(p.code)},
                        {"palette_code", ""},
                        {"juya_gubun", "1"},
                        {"sunbun", "001"},
                        {"Last_No", int(route.steps.size()) + 1},
                        {"bigo", o.bigo},
                        {"end_yn", QString(QLatin1Char(o.status))},
                        {"end_date", endDate.isValid() ? Val(d10(endDate)) : Val(nullptr)},
                        {"last_date", d10(jisi.addDays(-1))},
                        {"last_time", "170000"},
                        {"user_id", "E1001"}});

            // Walks doneAgo in the order in which the '3' steps appear.
            int doneIndex = 0;
            for (int s = 0; s < route.steps.size(); ++s) {
                const RouteStep &rs = route.steps.at(s);
                const char state = o.steps[s];
                // Step numbers are the order number plus a two-digit position: -01, -02 and so on.
                const QString step = seq + QStringLiteral("-%1").arg(s + 1, 2, 10, QLatin1Char('0'));
                const double target = o.orderQty;
                Record rec;
                rec.order = seq;
                rec.step = step;
                rec.process = QString::fromLatin1(rs.process);
                rec.machine = QString::fromLatin1(rs.machine);
                rec.productCode = QString::fromLatin1(p.code);
                rec.jisiDate = d10(jisi);
                rec.worker = worker;
                rec.target = target;
                QString stepStatus = QStringLiteral("1");
                QString stepEnd;
                double stepQty = 0;
                bool hasRecord = true;
                switch (state) {
                case '3': {
                    // Only plans 6 and 7 have a 0, and their steps done today are timed back from
                    // now. Steps done on earlier days start at hour 8 + 2s, ten minutes past, and
                    // last 150 minutes; the third step (s = 2) runs from 12:10 to 14:40.
                    const int ago = o.doneAgo.value(doneIndex++);
                    if (ago == 0) {
                        rec.start = earlierToday(o.n == 6 ? 300 : 280);
                        rec.end = earlierToday(o.n == 6 ? 200 : 170);
                    } else {
                        rec.start = at(ago, 8 + 2 * s, 10);
                        rec.end = rec.start.addSecs(150 * 60);
                    }
                    rec.qty = target;
                    stepQty = target;
                    stepStatus = QStringLiteral("3");
                    stepEnd = d10(rec.end.date());
                    // Only the final step of a finished order is marked; it gets lot_no 0 and
                    // triggers the completion postings.
                    rec.lastOfOrder = o.status == '3' && s == route.steps.size() - 1;
                    break;
                }
                case '2':
                    rec.running = true;
                    // Plan 12's step has run since 21:30 the day before, across midnight. Plan 1's
                    // step began 95 minutes ago and plan 3's 50 minutes ago, both clamped at
                    // midnight.
                    if (o.n == 12)
                        rec.start = at(1, 21, 30); // night shift, still running
                    else
                        rec.start = earlierToday(o.n == 1 ? 95 : 50);
                    stepStatus = QStringLiteral("2");
                    break;
                // The paused step ran the day before, from 13:10 to 17:40, and made 90; its sub
                // row keeps status 1 but carries the 90 made.
                case 'p':
                    rec.paused = true;
                    rec.start = at(1, 13, 10);
                    rec.end = at(1, 17, 40);
                    rec.qty = 90;
                    stepQty = 90;
                    break;
                // Steps not started get a sub row but no record.
                default: hasRecord = false; break;
                }
                // Wan_date is the instruction date plus 2 + s days; Wan_Yn carries its mark only
                // on the last step.
                m_w.insert("B_JAKUPJISI_MASTER_SUB",
                           {{"SEQ_SUB", step},
                            {"SEQ", seq},
                            {"Jakup_Sun", s + 1},
                            {"PRODUCT_CODE", p.code},
                            {"process_code", rs.process},
                            {"equipment_code", rs.machine},
                            {"Jisi_Date", d10(jisi)},
                            {"Wan_date", d10(jisi.addDays(2 + s))},
                            {"Progress", target},
                            {"ORDER_QTY", target},
                            {"qty", stepQty},
                            {"Wan_Yn", s == route.steps.size() - 1 ? "완" : ""},
                            {"EMPLOYEE_Su", 2},
                            {"employee_No", worker},
                            {"END_YN", stepStatus},
                            {"end_date", stepEnd.isEmpty() ? Val(nullptr) : Val(stepEnd)}});
                if (hasRecord)
                    records.append(rec);
            }
        }
        numberRecords(records);
        for (const Record &r : records)
            writeRecord(r);
    }

    // Record numbers: the start date and a serial of that day, in start order.
    static void numberRecords(QList<Record> &records)
    {
        // Records are numbered in start order without being moved: their indexes are sorted
        // instead, and stable_sort keeps plan order for equal starts.
        QList<int> order(records.size());
        for (int i = 0; i < records.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return records.at(a).start < records.at(b).start; });
        QHash<QDate, int> serial;
        for (int i : order) {
            Record &r = records[i];
            // The serial counts per start date. Three records started on one day get that date's
            // eight digits followed by 001, 002 and 003.
            const int n = ++serial[r.start.date()];
            r.number = d8(r.start.date()) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        }
    }

    void writeRecord(const Record &r)
    {
        const bool ended = r.end.isValid();
        // Whole minutes from start to end: 150 for the steps timed at fixed hours, and 0 while a
        // step runs.
        const int minutes = ended ? int(r.start.secsTo(r.end) / 60) : 0;
        // The last change is the end of an ended record and the start of a running one; it also
        // gives jakup_Date.
        const QDateTime changed = ended ? r.end : r.start;
        m_w.insert(
            "P_SANGSAN_MASTER",
            {{"Prod_no", r.order},
             {"Seq", r.order},
             {"Seq_Sub", r.step},
             {"Op_Seq", r.number},
             {"Op_Seq_sub", r.number},
             {"Process_Code", r.process},
             {"Equipment_Code", r.machine},
             {"Product_Code", r.productCode},
             {"JisiQty", r.target},
             {"Qty", r.qty},
             {"Bad_Qty", 0},
             {"Sdate", d10(r.start.date())},
             {"Edate", ended ? d10(r.end.date()) : QString()},
             {"Stime", hm(r.start)},
             {"Etime", ended ? hm(r.end) : QString()},
             {"Min", minutes},
             {"Pause_check", r.paused ? 1 : 0},
             {"Pause_Stime", r.paused ? Val(r.end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) : Val(nullptr)},
             {"Pause_time", 0},
             {"JISI_DATE", r.jisiDate},
             {"jakup_Date", d10((ended ? r.end : r.start).date())},
             {"employee_Su", r.workers},
             {"employee_No", r.worker},
             {"lot_no", r.lastOfOrder ? Val("0") : Val(nullptr)},
             {"Last_date", d10(changed.date())},
             {"Last_time", hms(changed)},
             {"User_id", ""}});

        // Worker stints of the step.
        if (r.running) {
            // The order suffix picks the plan; -01 is plan 1. Its main worker's stint closes 40
            // minutes after the start once that moment has passed, while a second worker joins 5
            // minutes in and is still on. -03 is plan 3, which gets two open stints.
            if (r.order.endsWith(QStringLiteral("-01"))) {
                const QDateTime firstEnd = r.start.addSecs(40 * 60);
                stint(r, 1, r.worker, r.start, firstEnd <= m_now ? firstEnd : QDateTime());
                stint(r, 2, QStringLiteral("E2002"), r.start.addSecs(5 * 60), QDateTime());
            } else if (r.order.endsWith(QStringLiteral("-03"))) {
                stint(r, 1, r.worker, r.start, QDateTime());
                stint(r, 2, QStringLiteral("E2004"), r.start.addSecs(10 * 60), QDateTime());
            } else {
                stint(r, 1, r.worker, r.start, QDateTime());
            }
        } else {
            // Finished and paused records get one closed stint that spans the record.
            stint(r, 1, r.worker, r.start, r.end);
        }

        // Downtime, keyed by the step number.
        if (r.running && r.order.endsWith(QStringLiteral("-01")))
            downtime(r, "B02", 15, m_today);
        // -12 is plan 12, whose run began the day before, so its downtime is dated that day; plan
        // 1's downtime above falls on today.
        if (r.running && r.order.endsWith(QStringLiteral("-12")))
            downtime(r, "B05", 10, daysAgo(1));
        // The paused step (plan 5) waited 20 minutes, dated the day it stopped. Plan 8's second
        // step, which is done, had 35 minutes of breakdown.
        if (r.paused)
            downtime(r, "B03", 20, r.end.date());
        if (!r.running && !r.paused && r.order.endsWith(QStringLiteral("-08"))
            && r.step.endsWith(QStringLiteral("-02")))
            downtime(r, "B01", 35, r.end.date());

        // Defects found at the injection of the order completed yesterday.
        if (r.order.endsWith(QStringLiteral("-08")) && r.step.endsWith(QStringLiteral("-01"))) {
            // Plan 8's first step, which is finished, carries two defect counts at its end time.
            badQty(r, "D01", 3, r.end);
            badQty(r, "D04", 2, r.end);
        }

        // Completion postings of a finished work order (requested quantity).
        if (r.lastOfOrder)
            completion(r);
    }

    // An invalid `to` leaves the stint open, with end date, end time and total all NULL.
    void stint(const Record &r, int idx, const QString &employee, const QDateTime &from, const QDateTime &to)
    {
        const bool ended = to.isValid();
        m_w.insert("P_SANGSAN_USER",
                   {{"Idx", idx},
                    {"Seq", r.order},
                    {"Seq_sub", r.step},
                    {"employee_no", employee},
                    {"SDate", d10(from.date())},
                    {"Stime", hm(from)},
                    {"EDate", ended ? Val(d10(to.date())) : Val(nullptr)},
                    {"ETime", ended ? Val(hm(to)) : Val(nullptr)},
                    {"TotalTime", ended ? Val(int(from.secsTo(to) / 60)) : Val(nullptr)}});
    }

    void downtime(const Record &r, const char *reason, int minutes, const QDate &day)
    {
        // Op_seq takes the first 11 characters of the step number, which are the work-order
        // number: WO, six digits, a dash and two digits.
        m_w.insert("P_BIGADONG",
                   {{"Prod_No", ""},
                    {"Seq", ""},
                    {"Op_seq", r.step.left(11)},
                    {"Op_seq_sub", r.step},
                    {"bigadong_code", reason},
                    {"employee_su", r.workers},
                    {"Min", minutes},
                    {"EquipMent_Code", ""},
                    {"Bigo", ""},
                    {"Biga_date", d10(day)},
                    {"Last_Date", d10(day)},
                    {"Last_Time", day == m_today ? hms(m_now) : QStringLiteral("180000")},
                    {"User_Id", ""}});
    }

    void badQty(const Record &r, const char *code, int qty, const QDateTime &when)
    {
        // The record number has eleven characters, so Op_seq and Op_seq_sub both carry it whole.
        m_w.insert("P_BADQTY",
                   {{"Prod_No", ""},
                    {"Seq", ""},
                    {"Op_seq", r.number.left(11)},
                    {"Op_seq_sub", r.number},
                    {"ProcessBad_code", code},
                    {"Bad_Qty", qty},
                    {"Process_Code", r.process},
                    {"EquipMent_Code", r.machine},
                    {"Bigo", ""},
                    {"Product_code", r.productCode},
                    {"Employee_no", ""},
                    {"Last_Date", d10(when.date())},
                    {"Last_Time", hms(when)},
                    {"User_Id", ""}});
    }

    void completion(const Record &r)
    {
        // The demand is found again by rebuilding each plan's work-order number and matching it
        // against the record's order.
        double demand = 0;
        for (const OrderPlan &o : orderPlans())
            if (demoWorkOrderNo(o.jisiAgo < 0 ? m_today : daysAgo(o.jisiAgo), o.n) == r.order)
                demand = o.demand;
        const QString day = d10(r.end.date());
        const QString rec11 = r.number.left(11);
        const QString t = hms(r.end);
        // Three postings of the demand at the record's end: an in and an out on the
        // work-in-process ledger, then an in on the finished ledger. All three are numbered by the
        // record.
        m_moves.append({false, r.productCode, day, QStringLiteral("재공품추가"), rec11, r.number, QStringLiteral("0"),
                        demand, 0, t});
        m_moves.append({false, r.productCode, day, QStringLiteral("제품투입"), rec11, r.number, QStringLiteral("0"), 0,
                        demand, t});
        m_moves.append(
            {true, r.productCode, day, QStringLiteral("제품입고"), rec11, r.number, QStringLiteral("0"), demand, 0, t});
        // The matching receipt row, with lot 0 as on the record.
        m_w.insert("P_PRODUCT_IPGO",
                   {{"ipgo_no", rec11},
                    {"ipgo_no_sub", r.number},
                    {"ipgo_date", day},
                    {"product_code", r.productCode},
                    {"lot_no", "0"},
                    {"operation_no_sub", r.number},
                    {"ipgo_su", demand},
                    {"palette_su", 0},
                    {"ipgo_price", 0},
                    {"ipgo_price_sum", 0},
                    {"bigo", ""},
                    {"employee_no", ""},
                    {"last_date", day},
                    {"last_time", t},
                    {"user_id", ""}});
    }

    // Material ledgers first, then the finished opening stock. All movements, including those
    // completion() queued, are posted together at the end.
    void ledgers()
    {
        // Material lots received into work in process, some partly used.
        const struct {
            const char *code;
            double a, b, c;
        } materials[] = {
            {"M0001", 500, 300, 400}, {"M0002", 400, 250, 300}, {"M0003", 300, 200, 250}, {"M0004", 5000, 3000, 4000},
            {"M0005", 60, 40, 50},    {"M0006", 800, 500, 600}, {"M0007", 200, 150, 150},
        };
        for (const auto &m : materials) {
            const QString code = QString::fromLatin1(m.code);
            // Each material receives three lots, 20, 9 and 2 days back, in the quantities a, b and
            // c of its row.
            const int days[] = {20, 9, 2};
            const double qty[] = {m.a, m.b, m.c};
            QString firstLot;
            for (int i = 0; i < 3; ++i) {
                const QDate day = daysAgo(days[i]);
                // The lot text: the material code, the receipt day's six digits and -01.
                const QString lot = code + QLatin1Char('-') + d6(day) + QStringLiteral("-01");
                // The first lot is kept for the consumptions below.
                if (i == 0)
                    firstLot = lot;
                receiveMaterial(code, lot, day, qty[i]);
            }
            // Consumption from the oldest lot.
            m_moves.append({false, code, d10(daysAgo(6)), QStringLiteral("재공품소모"), QString(), QString(), firstLot,
                            0, qty[0] * 0.4, QStringLiteral("163000")});
            // The oldest lot is drawn down by 40 % six days back and by 25 % the day before; for
            // M0001 that is 200, then 125, of its 500.
            m_moves.append({false, code, d10(daysAgo(1)), QStringLiteral("재공품소모"), QString(), QString(), firstLot,
                            0, qty[0] * 0.25, QStringLiteral("163000")});
        }
        // Stock taken over before its receipt was booked: used first.
        receiveMaterial(QStringLiteral("M0001"), QStringLiteral("선진행재고-") + d6(daysAgo(15)), daysAgo(15), 50);

        // Opening stock of finished products.
        for (const Product &p : kProducts)
            if (qstrcmp(p.typeCode, "01") == 0)
                m_moves.append({true, QString::fromLatin1(p.code), d10(daysAgo(30)), QStringLiteral("기초재고"),
                                QString(), QString(), QStringLiteral("0"), double(p.paletteEa * 5), 0,
                                QStringLiteral("090000")});

        // Post in date order so that idx grows with the date, with running balances.
        std::stable_sort(m_moves.begin(), m_moves.end(),
                         [](const Movement &a, const Movement &b) { return a.date < b.date; });
        // The moves were stable-sorted on the dashed date text, which sorts as the dates do, and
        // same-day moves keep their append order.
        QHash<QString, double> balance;
        for (const Movement &m : m_moves) {
            const QString key = (m.finished ? QStringLiteral("P:") : QStringLiteral("S:")) + m.product;
            // A running balance per ledger and product. For M0001, the S ledger reads 500, 550
            // (the takeover lot), 850, 650, 1050 and 925.
            const double jego = (balance[key] += m.in - m.out);
            const char *table = m.finished ? "P_PRODUCT_STORE" : "S_PRODUCT_STORE";
            // An outgoing move fills the culgo columns, and any other move fills the IPGO columns.
            if (m.out > 0)
                m_w.insert(table,
                           {{"PRODUCT_CODE", m.product},
                            {"REG_DATE", m.date},
                            {"CULGO_TYPE", m.type},
                            {"culgo_no", m.no},
                            {"culgo_no_sub", m.noSub},
                            {"culgo_su", m.out},
                            {"lot_no", m.lot},
                            {"JEGO_SU", jego},
                            {"last_date", m.date},
                            {"last_time", m.lastTime},
                            {"user_id", ""}});
            else
                m_w.insert(table,
                           {{"PRODUCT_CODE", m.product},
                            {"REG_DATE", m.date},
                            {"CULGO_TYPE", m.type},
                            {"IPGO_NO", m.no},
                            {"IPGO_NO_SUB", m.noSub},
                            {"IPGO_SU", m.in},
                            {"lot_no", m.lot},
                            {"JEGO_SU", jego},
                            {"last_date", m.date},
                            {"last_time", m.lastTime},
                            {"user_id", ""}});
        }
    }

    void receiveMaterial(const QString &code, const QString &lot, const QDate &day, double qty)
    {
        // The receipt number is MI plus the eight-digit day; its sub number adds the material
        // code.
        const QString no = QStringLiteral("MI") + d8(day);
        m_moves.append({false, code, d10(day), QStringLiteral("자재입고"), no, no + QStringLiteral("-") + code, lot,
                        qty, 0, QStringLiteral("100000")});
        m_w.insert("M_MATERIAL_IPHA",
                   {{"product_code", code}, {"lot_no", lot}, {"ipha_date", d10(day)}, {"ipha_su", qty}});
    }

    // Writes the quality masters and a four-item standard for each finished product. For plan 1,
    // it also writes one first-article result with its four sub results and a set of moulding
    // conditions.
    void quality()
    {
        const struct {
            const char *code, *name;
        } types[] = {{"T1", "외관검사"}, {"T2", "치수검사"}, {"T3", "기능검사"}};
        for (const auto &t : types)
            m_w.insert("B_TESTLIST_TYPE", {{"testlist_type_code", t.code}, {"testlist_type_name", t.name}});
        const struct {
            const char *code, *name, *type;
        } items[] = {
            {"L01", "외관 상태", "T1"}, {"L02", "색상", "T1"}, {"L03", "전장 길이", "T2"}, {"L04", "폭", "T2"},
            {"L05", "두께", "T2"},      {"L06", "중량", "T2"}, {"L07", "체결 토크", "T3"}, {"L08", "작동 상태", "T3"},
        };
        for (const auto &i : items)
            m_w.insert("B_TESTLIST",
                       {{"testlist_code", i.code}, {"testlist_name", i.name}, {"testlist_type_code", i.type}});

        struct Item {
            const char *list, *std, *min, *max, *unit, *gauge;
        };
        const Item stdItems[] = {
            {"L01", "미성형, 웰드, 은줄 없을 것", "", "", "", "육안"},
            {"L03", "412.0 ± 0.5", "411.5", "412.5", "mm", "버니어캘리퍼스"},
            {"L05", "2.5 ± 0.1", "2.4", "2.6", "mm", "마이크로미터"},
            {"L06", "385 이하", "", "385", "g", "전자저울"},
        };
        for (const Product &p : kProducts) {
            if (qstrcmp(p.typeCode, "01") != 0)
                continue;
            // Each finished product gets the standard QS-<code>, with sub items -01 to -04, one
            // per stdItems row.
            const QString stdNo = QStringLiteral("QS-") + QString::fromLatin1(p.code);
            m_w.insert("Q_CHOJUNGJONGTEST_STD",
                       {{"process_test_num", stdNo}, {"product_code", p.code}, {"reg_yn", "1"}, {"path", ""}});
            int k = 0;
            for (const Item &i : stdItems) {
                ++k;
                m_w.insert("Q_CHOJUNGJONGTEST_STD_SUB",
                           {{"process_test_num_sub", stdNo + QStringLiteral("-%1").arg(k, 2, 10, QLatin1Char('0'))},
                            {"process_test_num", stdNo},
                            {"testlist_code", i.list},
                            {"spec_std", i.std},
                            {"spec_min", i.min},
                            {"spec_max", i.max},
                            {"spec_unit", i.unit},
                            {"process_test_gu", i.gauge},
                            {"process_siryo_su", 3},
                            {"sortby", k}});
            }
        }

        // Yesterday's first-article inspection and moulding conditions of order 1.
        const OrderPlan &o = orderPlans().first();
        // Plan 1 has an instruction date (jisiAgo 3), so its number can be rebuilt from daysAgo.
        const QString seq = demoWorkOrderNo(daysAgo(o.jisiAgo), o.n);
        // The inspection is dated the day before, and its process number is that day's eight
        // digits plus 001.
        const QDate day = daysAgo(1);
        const QString procNum = d8(day) + QStringLiteral("001");
        const QString stdNo = QStringLiteral("QS-") + QString::fromLatin1(o.product);
        m_w.insert("Q_CHOJUNGJONGTEST_RESULT",
                   {{"prod_no", ""},
                    {"seq", seq},
                    {"product_code", o.product},
                    {"process_test_num", stdNo},
                    {"process_test_check", "1"},
                    {"process_test_result", "1"},
                    {"process_test_select", "0"},
                    {"process_test_su", 5},
                    {"process_tester_id", "E3001"},
                    {"lot_no", ""},
                    {"process_test_date", d10(day)},
                    {"process_pass_su", 5},
                    {"process_bad_su", 0},
                    {"process_num", procNum},
                    {"process_juya", 1},
                    {"bigo", ""},
                    {"last_date", d10(day)},
                    {"last_time", "091500"},
                    {"user_id", "E3001"}});
        // Three readings per standard item, row k-1 for sub item k: the appearance check, then
        // length, thickness and weight, each within its limits.
        const char *values[][3] = {
            {"OK", "OK", "OK"}, {"412.1", "411.9", "412.0"}, {"2.52", "2.49", "2.50"}, {"381", "383", "380"}};
        for (int k = 1; k <= 4; ++k) {
            m_w.insert("Q_CHOJUNGJONGTEST_RESULT_SUB",
                       {{"seq", seq},
                        {"process_test_num", stdNo},
                        {"process_test_num_sub", stdNo + QStringLiteral("-%1").arg(k, 2, 10, QLatin1Char('0'))},
                        {"process_test_date", d10(day)},
                        {"product_code", o.product},
                        {"process_num", procNum},
                        {"x1", values[k - 1][0]},
                        {"x2", values[k - 1][1]},
                        {"x3", values[k - 1][2]},
                        {"x4", ""},
                        {"x5", ""},
                        {"x6", ""},
                        {"x7", ""},
                        {"x8", ""},
                        {"x9", ""},
                        {"process_check", ""},
                        {"process_test_result_sub", "합격"},
                        {"process_juya", 1},
                        {"contents_sub", ""},
                        {"last_date", d10(day)},
                        {"last_time", "091500"},
                        {"time", ""},
                        {"user_id", "E3001"}});
        }
        // The moulding conditions of plan 1, keyed by its work-order number in op_seq_sub.
        m_w.insert("Q_MOLDTEST_RESULT",
                   {{"op_seq_sub", seq},
                    {"product_code", o.product},
                    {"test_date", d10(day)},
                    {"cylinder1", 230},
                    {"cylinder2", 235},
                    {"cylinder3", 240},
                    {"cylinder4", 235},
                    {"cylinder5", 12.5},
                    {"sacul1", 95},
                    {"sacul2", 80},
                    {"sacul3", 65},
                    {"sacul4", 55},
                    {"sacul5", 45},
                    {"speed1", 60},
                    {"speed2", 45},
                    {"speed3", 30},
                    {"speed4", 20},
                    {"mm1", 85},
                    {"mm2", 60},
                    {"mm3", 35},
                    {"mm4", 15},
                    {"mm5", 5},
                    {"time_s_ju", 6.5},
                    {"time_n_ju", 28},
                    {"time_h_ju", 45},
                    {"shot_ju1", 120},
                    {"shot_ju2", 240},
                    {"shot_ju3", 355},
                    {"gadong_ju1", 2},
                    {"gadong_ju2", 4},
                    {"gadong_ju3", 6}});
    }

    // The same car list as in masters(); an unknown code gives an empty name.
    static QString carNameOf(const char *car)
    {
        const struct {
            const char *code, *name;
        } cars[] = {
            {"CAR01", "HV300"}, {"CAR02", "SK500"}, {"CAR03", "TX200"},
            {"CAR04", "QM7"},   {"CAR05", "RV900"}, {"CAR99", "공용"},
        };
        for (const auto &c : cars)
            if (qstrcmp(c.code, car) == 0)
                return QString::fromUtf8(c.name);
        return {};
    }

    // An unknown number gives an empty name.
    static QString employeeName(const QString &no)
    {
        for (const Employee &e : kEmployees)
            if (no == QLatin1String(e.no))
                return QString::fromUtf8(e.name);
        return {};
    }
};

// ---------------------------------------------------------------------------
// The plant generator: prepared statements on the raw handle.

class Insert {
public:
    // Prepares one statement for reuse, row after row. A failed prepare records the error and
    // leaves no statement, so every bind and run after it does nothing, and run returns false.
    Insert(sqlite3 *db, const char *sql, QString *error) : m_db(db), m_error(error)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) {
            fail();
            m_st = nullptr;
        }
    }
    // Runs on every path; sqlite3_finalize accepts a null statement.
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    bool ok() const { return m_ok; }
    Insert &text(const char *s)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary buffers from fmt and
        // toUtf8 may go away right after the call.
        if (m_st)
            sqlite3_bind_text(m_st, ++m_col, s, -1, SQLITE_TRANSIENT);
        return *this;
    }
    Insert &text(const QByteArray &s)
    {
        // The array's own size is passed, so no terminating zero is needed.
        if (m_st)
            sqlite3_bind_text(m_st, ++m_col, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &number(double v)
    {
        if (m_st)
            sqlite3_bind_double(m_st, ++m_col, v);
        return *this;
    }
    Insert &integer(qint64 v)
    {
        if (m_st)
            sqlite3_bind_int64(m_st, ++m_col, v);
        return *this;
    }
    Insert &null()
    {
        if (m_st)
            sqlite3_bind_null(m_st, ++m_col);
        return *this;
    }
    bool run()
    {
        // The column counter is reset before anything else, so the next row binds from column 1
        // even after a failure.
        m_col = 0;
        if (!m_ok || !m_st)
            return false;
        const int rc = sqlite3_step(m_st);
        // Reset right after the step so the statement can run again; each row binds every column
        // anew.
        sqlite3_reset(m_st);
        if (rc != SQLITE_DONE)
            return fail();
        return true;
    }

private:
    bool fail()
    {
        // Only the first error is kept; later failures leave the message alone.
        if (m_ok && m_error)
            *m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_ok = false;
        return false;
    }

    sqlite3 *m_db;
    QString *m_error;
    sqlite3_stmt *m_st = nullptr;
    int m_col = 0;
    bool m_ok = true;
};

QByteArray fmt(const char *pattern, long long a, long long b = 0)
{
    // Every pattern takes one or two long long values (%lld); fmt("EQ%02lld-%02lld", 20, 3) gives
    // EQ20-03. Text past 63 characters is cut off.
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return QByteArray(buf);
}

// Record numbers "yyyymmdd" + three digits: at most 999 per day. Days are
// handed out from a start day backwards as they fill up.
class DayNumbers {
public:
    // m_used[n] counts the numbers handed out n days before today; it grows as earlier days are
    // reached.
    explicit DayNumbers(const QDate &today) : m_today(today) {}
    // Moves `daysAgo` back to the first day that still has `count` numbers free.
    void reserve(int &daysAgo, int count, int perDay)
    {
        for (;; ++daysAgo) {
            if (daysAgo >= int(m_used.size()))
                m_used.resize(daysAgo + 1, 0);
            // With perDay 999, 997 used on day 1 and count 4, day 1 cannot take all four, so day 2
            // is tried.
            if (m_used[daysAgo] + count <= perDay)
                return;
        }
    }
    // The next free number at `daysAgo` or on an earlier day; `daysAgo` moves.
    QByteArray next(int &daysAgo, int perDay)
    {
        for (;;) {
            if (daysAgo >= int(m_used.size()))
                m_used.resize(daysAgo + 1, 0);
            if (m_used[daysAgo] < perDay)
                break;
            // A full day moves the caller back one day for good, so later numbers of the same
            // order follow it.
            ++daysAgo;
        }
        const int serial = ++m_used[daysAgo];
        // The serial follows the day's eight digits, so the first number of a day ends in 001.
        return (d8(m_today.addDays(-daysAgo)) + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'))).toLatin1();
    }

private:
    QDate m_today;
    std::vector<int> m_used;
};

bool execRaw(sqlite3 *db, const char *sql, QString *error)
{
    char *msg = nullptr;
    // The message SQLite allocated is freed here; when there is none, sqlite3_errmsg supplies the
    // text.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

bool writePlant(sqlite3 *db, const PlantSize &size, QString *error)
{
    const QDateTime now = vel::now();
    const QDate today = now.date();
    // A fixed seed: the same PlantSize gives the same codes, quantities and workers, and only the
    // dates follow today.
    std::mt19937 rng(20261212u);
    // pick(n) lies in [0, n); an n of 0 or less is treated as 1 and gives 0.
    auto pick = [&rng](int n) { return int(rng() % unsigned(n > 0 ? n : 1)); };
    const int steps = std::max(1, size.stepsPerOrder);
    // At most 999 records a day, as the three-digit serial allows.
    const int perDay = std::clamp(size.recordsPerDay, 1, 999);
    // Dates as texts, computed once.
    std::vector<QByteArray> day10, day6;
    // Copies, not references: the tables grow while orders are written.
    auto dayText = [&](int ago) -> QByteArray {
        // Fills the caches up to `ago`; dayText(3) on empty caches adds today and the three days
        // before.
        while (int(day10.size()) <= ago) {
            const QDate d = today.addDays(-qint64(day10.size()));
            day10.push_back(d10(d).toLatin1());
            day6.push_back(d6(d).toLatin1());
        }
        return day10[size_t(ago)];
    };
    auto dayShort = [&](int ago) -> QByteArray {
        dayText(ago);
        // Calls dayText first, so the short form exists for that day.
        return day6[size_t(ago)];
    };

    // Masters.
    {
        // Each master statement lives only in this block and is finalized at its end; failures are
        // checked once, after all rows.
        Insert proc(db, "INSERT INTO B_PROCESS (process_code, process_Name) VALUES (?, ?)", error);
        const char *names[] = {"사출", "도장", "조립", "검사", "포장", "용접", "프레스", "열처리"};
        // Process codes P10, P20 and so on, one for each step an order has; the names cycle
        // through the eight.
        for (int p = 0; p < steps; ++p)
            proc.text(fmt("P%02lld", (p + 1) * 10)).text(names[p % 8]).run();
        Insert car(db, "INSERT INTO B_CAR (car_code, car_name) VALUES (?, ?)", error);
        for (int c = 1; c <= 20; ++c)
            car.text(fmt("CAR%02lld", c)).text(fmt("MODEL-%02lld", c)).run();
        Insert cust(db, "INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES (?, ?)", error);
        for (int c = 1; c <= size.customers; ++c)
            cust.text(fmt("C%04lld", c)).text(QStringLiteral("거래처 %1").arg(c).toUtf8()).run();
        Insert prod(
            db,
            "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, eono, type, product_type_code, car_code,"
            " unit_code, standard, palette_ea, use_yn) VALUES (?, ?, ?, 'A', '완제품', '01', ?, 'EA', '', 20, 1)",
            error);
        // Product p gets code P plus five digits, part number PN-<p>-<p mod 97>, and car CAR(1 + p
        // mod 20); p = 98 gives PN-00098-01 and CAR19.
        for (int p = 1; p <= size.products; ++p)
            prod.text(fmt("P%05lld", p))
                .text(QStringLiteral("부품 %1").arg(p).toUtf8())
                .text(fmt("PN-%05lld-%02lld", p, p % 97))
                .text(fmt("CAR%02lld", 1 + p % 20))
                .run();
        Insert dept(db, "INSERT INTO B_DEPT (dept_code, dept_name) VALUES (?, ?)", error);
        dept.text("01").text("관리팀").run();
        dept.text("04").text("생산팀").run();
        Insert emp(db,
                   "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code, pwd, emp_power) VALUES (?, ?, ?, "
                   "'1234', 'USER')",
                   error);
        // Every tenth employee goes to dept 01, and the rest to 04.
        for (int e = 1; e <= size.employees; ++e)
            emp.text(fmt("E%05lld", e))
                .text(QStringLiteral("작업자 %1").arg(e).toUtf8())
                .text(e % 10 == 0 ? "01" : "04")
                .run();
        Insert eq(db,
                  "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ip_address, ipaddress)"
                  " VALUES (?, ?, ?, ?, ?)",
                  error);
        // Machines are named EQ<process>-<n> for each process, and the same address text goes into
        // both columns.
        for (int p = 0; p < steps; ++p)
            for (int m = 1; m <= size.machinesPerProcess; ++m) {
                const QByteArray ip = fmt("10.20.%lld.%lld", p + 1, m);
                eq.text(fmt("EQ%02lld-%02lld", (p + 1) * 10, m))
                    .text(fmt("설비 %02lld-%02lld", (p + 1) * 10, m))
                    .text(fmt("P%02lld", (p + 1) * 10))
                    .text(ip)
                    .text(ip)
                    .run();
            }
        // The general edition's buttons list the machine-process pairs.
        Insert eqTime(db, "INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code) VALUES (?, ?)", error);
        for (int p = 0; p < steps; ++p)
            for (int m = 1; m <= size.machinesPerProcess; ++m)
                eqTime.text(fmt("EQ%02lld-%02lld", (p + 1) * 10, m)).text(fmt("P%02lld", (p + 1) * 10)).run();
        Insert big(db, "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES (?, ?)", error);
        const char *reasons[] = {"설비고장", "금형교체", "자재대기", "품질이상", "작업준비", "기타"};
        for (int r = 0; r < 6; ++r)
            big.text(fmt("B%02lld", r + 1)).text(reasons[r]).run();
        // One failed master statement stops the plant before any order is written.
        if (!(proc.ok() && car.ok() && cust.ok() && prod.ok() && dept.ok() && emp.ok() && eq.ok() && eqTime.ok()
              && big.ok()))
            return false;
    }

    // The four order statements are prepared once and reused for every order, open and historical
    // alike.
    Insert suju(
        db,
        "INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, Project_Code,"
        " Project_Name, Demand_su) VALUES (?, ?, ?, ?, ?, '', '', ?)",
        error);
    Insert order(
        db,
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, Manage_No, product_code, PRODUCT_NAME, Model_Code, unit_code,"
        " Jisi_Date, order_qty, QTY, Bad_Qty, EMPLOYEE_Su, Last_No, bigo, end_yn, end_date)"
        " VALUES (?, ?, ?, ?, ?, ?, 'EA', ?, ?, ?, 0, 1, ?, '', ?, ?)",
        error);
    Insert step(
        db,
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, equipment_code,"
        " Jisi_Date, Wan_date, Progress, ORDER_QTY, qty, Wan_Yn, EMPLOYEE_Su, employee_No, END_YN, end_date)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)",
        error);
    Insert record(
        db,
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
        " Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, Pause_check, Pause_time, JISI_DATE,"
        " jakup_Date, employee_Su, employee_No, Last_date, Last_time, User_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, ?, '')",
        error);

    // Record numbers are handed out per day across all orders, open ones first and history after
    // them.
    DayNumbers numbers(today);
    qint64 orderNo = 0;
    // One work order with its sales line and steps; `done` steps are complete,
    // the step at index `done` runs when `running`; records for both.
    auto writeOrder = [&](int jisiAgo, int done, bool running, int recordAgo) -> bool {
        ++orderNo;
        // Product, customer, worker and quantity are drawn from rng, so the order of the
        // writeOrder calls fixes them.
        const int productNo = 1 + pick(size.products);
        const QByteArray productCode = fmt("P%05lld", productNo);
        // The instruction day's six digits plus the running order count in six digits; the seventh
        // order, for example, gives WO<yyMMdd>-000007.
        const QByteArray seq = "WO" + dayShort(jisiAgo) + fmt("-%06lld", orderNo);
        const QByteArray manage = fmt("SO%08lld", orderNo);
        // Quantities run from 100 to 1990 in steps of 10.
        const double qty = 100.0 + 10.0 * pick(190);
        const bool complete = done >= steps;
        const QByteArray jisi = dayText(jisiAgo);
        // The record day doubles as the end date of done steps and of a complete header.
        const QByteArray endDay = dayText(recordAgo);
        suju.text(manage)
            .text(jisi)
            .text(fmt("C%04lld", 1 + pick(size.customers)))
            .text(fmt("PO%08lld", orderNo))
            .text(fmt("JO-%08lld", orderNo))
            .number(qty)
            .run();
        order.text(seq)
            .text(seq)
            .text(manage)
            .text(productCode)
            .text(QStringLiteral("부품 %1").arg(productNo).toUtf8())
            .text(fmt("MODEL-%02lld", 1 + productNo % 20))
            .text(jisi)
            .number(qty)
            .number(complete ? qty : 0.0)
            .integer(steps + 1)
            .text(complete ? "3" : (running || done > 0 ? "2" : "1"));
        // Header status is 3 when every step is done, with the record day as end date. It is 2
        // once a step is done or runs, and 1 otherwise, with no end date in either case.
        if (complete)
            order.text(endDay);
        else
            order.null();
        order.run();
        // The last machine of every process runs nothing, so the general
        // edition, which refuses a start on a busy machine, has steps to start.
        const int machines = std::max(1, size.machinesPerProcess);
        // With 3 machines and product 5, 1 + 5 mod 3 is 3, the last machine, so a running order
        // moves to 1 + (5 / 3) mod 2 = 2.
        int machineNo = 1 + productNo % machines;
        if (running && machines > 1 && machineNo == machines)
            machineNo = 1 + productNo / machines % (machines - 1);
        // recAgo is shared by all steps of the order, so when a day fills, the order's later steps
        // move back with it.
        int recAgo = recordAgo;
        for (int s = 0; s < steps; ++s) {
            const QByteArray stepNo = seq + fmt("-%02lld", s + 1);
            const QByteArray procCode = fmt("P%02lld", (s + 1) * 10);
            // Step s runs in process (s + 1) × 10, on that process's machine of the chosen number,
            // which is the same number for every step.
            const QByteArray machine = fmt("EQ%02lld-%02lld", (s + 1) * 10, machineNo);
            // Each step draws its own worker.
            const QByteArray worker = fmt("E%05lld", 1 + pick(size.employees));
            const bool stepDone = s < done;
            const bool stepRuns = running && s == done;
            step.text(stepNo)
                .text(seq)
                .integer(s + 1)
                .text(productCode)
                .text(procCode)
                .text(machine)
                .text(jisi)
                .text(jisi)
                .number(qty)
                .number(qty)
                .number(stepDone ? qty : 0.0)
                .text(s == steps - 1 ? "완" : "")
                .text(worker)
                .text(stepDone ? "3" : (stepRuns ? "2" : "1"));
            if (stepDone)
                step.text(endDay);
            else
                step.null();
            step.run();
            // Steps neither done nor running get no record.
            if (!stepDone && !stepRuns)
                continue;
            const QByteArray number = numbers.next(recAgo, perDay);
            const QByteArray day = dayText(recAgo);
            // Starts fall between 06:00 and 20:59. Step s = 1 of order 5 gives (97 + 5) mod 900 =
            // 102, so 462 minutes, which is 07:42.
            const int startMin = 6 * 60 + (s * 97 + int(orderNo % 600)) % (15 * 60);
            const QByteArray stime = fmt("%02lld:%02lld", startMin / 60, startMin % 60);
            // The end comes 40 to 159 minutes later, but not past 23:59.
            const int endMin = std::min(startMin + 40 + pick(120), 23 * 60 + 59);
            // A done step gets an end date, an end time and its minutes; a running step gets empty
            // texts and 0.
            record.text(seq)
                .text(seq)
                .text(stepNo)
                .text(number)
                .text(number)
                .text(procCode)
                .text(machine)
                .text(productCode)
                .number(qty)
                .number(stepDone ? qty : 0.0)
                .text(day)
                .text(stepDone ? day : QByteArray())
                .text(stime)
                .text(stepDone ? fmt("%02lld:%02lld", endMin / 60, endMin % 60) : QByteArray())
                .integer(stepDone ? endMin - startMin : 0)
                .text(jisi)
                .text(day)
                .text(worker)
                .text(day)
                .text("170000")
                .run();
        }
        // Any failed statement fails the order; the error text is the one kept from the first
        // failure.
        return suju.ok() && order.ok() && step.ok() && record.ok();
    };

    // Open work orders: one in ten is running (its first step, started today
    // or, once today's numbers are used up, on the days before).
    for (int i = 0; i < size.workOrders; ++i)
        if (!writeOrder(i % 14, 0, i % 10 == 0, 0))
            return false;
    // History: completed orders, all steps recorded on one day, filling the
    // days backwards from yesterday.
    const qint64 historyOrders = (size.historyRecords + steps - 1) / steps;
    // History is counted in records, so the order count is rounded up: 1000 records at 3 steps
    // make 334 orders.
    int dayAgo = 1;
    for (qint64 h = 0; h < historyOrders; ++h) {
        // All steps of a history order are meant for one day. reserve moves to a day with room for
        // them, asking for no more than perDay so that it can succeed.
        numbers.reserve(dayAgo, std::min(steps, perDay), perDay);
        // Each history order completes three days after its instruction, with all steps done and
        // none running.
        if (!writeOrder(dayAgo + 3, steps, false, dayAgo))
            return false;
    }
    return true;
}

} // namespace

QString demoWorkOrderNo(const QDate &instructionDate, int n)
{
    // Plan 5, instructed on a given day, gives WO, that day's six digits, and -05.
    return QStringLiteral("WO%1-%2").arg(d6(instructionDate)).arg(n, 2, 10, QLatin1Char('0'));
}

// The Writer carries on after a failure without running anything, so one check after build()
// covers every insert. Rollback errors are dropped, so `err` keeps the first failure.
bool seedDemo(Engine &engine, DbError &err)
{
    if (!engine.beginTransaction(err))
        return false;
    Writer w(engine, err);
    DemoBuilder(w).build();
    if (!w.ok()) {
        DbError ignored;
        engine.rollbackTransaction(ignored);
        return false;
    }
    // A failed commit is followed by a rollback as well, and its error is again dropped.
    if (!engine.commitTransaction(err)) {
        DbError ignored;
        engine.rollbackTransaction(ignored);
        return false;
    }
    return true;
}

bool generatePlant(sqlite3 *db, const PlantSize &size, QString *error)
{
    if (!db) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    // IMMEDIATE takes the write lock before any insert, so a busy database fails here rather than
    // midway through the rows.
    if (!execRaw(db, "BEGIN IMMEDIATE", error))
        return false;
    if (!writePlant(db, size, error) || !execRaw(db, "COMMIT", error)) {
        // No error text is taken from the rollback, so `error` keeps the cause.
        execRaw(db, "ROLLBACK", nullptr);
        return false;
    }
    return true;
}

bool createDemoDatabase(const QString &path, DbError &err)
{
    // The engine lives only for this call.
    SqliteEngine engine(path);
    if (!engine.open(err))
        return false;
    if (!createSchema(engine, err))
        return false;
    return seedDemo(engine, err);
}

} // namespace vel::db
