#pragma once
// The plant the tests share: one set of master rows, and small builders for
// the rows each test adds (a sales line, a work order, a step, a production
// record, a worker's stint).
//
// Master rows, the same wherever a test names them:
//   customer C01 대성오토텍(주), car K1 HV300 (always)
//   products  PA 프론트 범퍼 브라켓 LH 86513-HV000, PB 리어 범퍼 브라켓 RH 86614-HV000
//             (both 완제품, EA, car K1)
//   processes P10 사출, P20 도장, P30 조립
//   employees E01 김민수, E02 이서연, E03 박지훈
//
// The builders write only the columns a row sets: a field left unset is left
// out of the INSERT, so the column keeps its default (NULL, or 0 for a work
// order's QTY); an empty text is written as ''. Texts go in through gfSqlStr,
// numbers through vel::numberText.

#include <QString>
#include <QStringList>

#include <optional>

namespace vel::test::plant {

// A text column's value; unset leaves the column out.
using Text = std::optional<QString>;
// A number column's value; unset leaves the column out.
using Number = std::optional<double>;

// Customer C01, car K1, and the products, processes and employees named by
// code (a code the table above does not know fails the running test).
QStringList masterRows(const QStringList &products, const QStringList &processes, const QStringList &employees);

// A sales line (P_PRODUCT_SUJU).
struct SalesLine {
    Text manageNo{};
    Text orderDate = QStringLiteral("2026-12-01");
    Text customer{};
    Text orderNo{};
    Text jobOrderNo{};
    Text projectCode{};
    Text projectName{};
    Number demand{};
};

// A sales line of customer C01 in project PJ 양산, ordered on 2026-12-01.
SalesLine customerLine(const QString &manageNo, const QString &orderNo, const QString &jobOrderNo, Number demand);

// A work order's header (B_JAKUPJISI_MASTER).
struct Order {
    Text seq{};
    Text manageNo{};
    Text product = QStringLiteral("PA");
    Text jisiDate{};
    Number orderQty{};
    Number qty{};
    Text bigo{};
    Text endYn{};
    Text endDate{};
};

// A step of a work order (B_JAKUPJISI_MASTER_SUB).
struct Step {
    Text seqSub{};
    Text seq{};
    Number jakupSun{};
    Text product = QStringLiteral("PA");
    Text process{};
    Text wanDate{};
    Number progress{}; // target
    Number qty{};      // good quantity so far
    Number workers{};
    Text employeeNo{};
    Text endYn{};
    Text endDate{};
};

// A production record (P_SANGSAN_MASTER); every value as text, the way the
// job start writes them.
struct Record {
    Text prodNo{};
    Text seq{};
    Text seqSub{};
    Text opSeq{}; // also Op_Seq_sub unless opSeqSub is set
    Text opSeqSub{};
    Text processCode{};
    Text productCode{};
    Text jisiQty{};
    Text qty{};
    Text badQty{};
    Text sdate{};
    Text edate{};
    Text stime{};
    Text etime{};
    Text min{};
    Text pauseCheck{};
    Text jisiDate{};
    Text jakupDate{};
    Text employeeSu{};
    Text employeeNo{};
    Text lastDate{};
    Text lastTime{};
    Text userId{};
};

// A worker's stint on a step (P_SANGSAN_USER); every value as text.
struct Stint {
    Text idx{};
    Text seq{};
    Text seqSub{};
    Text employeeNo{};
    Text sdate{};
    Text stime{};
    Text edate{};
    Text etime{};
    Text totalTime{};
};

QString row(const SalesLine &r);
QString row(const Order &r);
QString row(const Step &r);
QString row(const Record &r);
QString row(const Stint &r);

} // namespace vel::test::plant
