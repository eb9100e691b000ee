#pragma once
// What the quality screens take from the run screen that opens them: the
// loaded job's work order, product and shift, and the run screen's clock
// date. Both run screens (the customer edition's and the general edition's)
// fill one of these from their labels; the screens never reach into a run
// screen themselves, so they open the same way from either.

#include <QString>

namespace vel::quality {

struct QualityJob {
    QString workOrder;   // B_JAKUPJISI_MASTER.seq of the loaded job; empty: no job
    QString productCode; // product of the job
    QString pumbun;      // part number as the run screen shows it
    QString productName; // product name as the run screen shows it
    QString juya;        // shift: "주간" is the day shift, anything else night
    QString date;        // the run screen's clock date "yyyy-MM-dd" (may be empty)
    QString carName;     // model name as the run screen shows it
    QString standard;    // "규격" as the run screen shows it

    bool loaded() const { return !workOrder.isEmpty(); }
};

} // namespace vel::quality
