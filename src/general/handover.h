#pragma once
// How the general-edition work-order screens hand a job to the general run
// screen: after a start, and for "생산작업현황". Both screens call
// openGeneralRunScreen with the seven values the run screen takes into its
// public variables and hidden labels, and with themselves as the opener
// that the run screen returns to.
//
// The hand-over shows the run screen (frm_S_dayReport) in front of the
// opener and has it load the job. Tests install a handler to see what was
// handed.

#include <QString>

#include <functional>

namespace vel::general {

class GeneralListScreen;

struct GeneralRunJob {
    QString lvEquipment_code; // the job's machine
    QString lblseq;           // the record's Seq: the step, or the job
    QString lblOp_seq_sub;    // the production record number; empty: no job
    QString lblProcess_code;
    QString lblTotal_OK; // good quantity as listed
    QString lblTotal_Bad = QStringLiteral("0");
    QString lblWan_Yn; // finished-product flag of a step; empty for a job
};

using GeneralRunHandler = std::function<void(const GeneralRunJob &job, GeneralListScreen *opener)>;

// Hands `job` to the run screen, which returns to `opener`.
void openGeneralRunScreen(const GeneralRunJob &job, GeneralListScreen *opener);

// Installs `handler` in place of the hand-over; an empty function restores it.
void setGeneralRunHandler(GeneralRunHandler handler);

} // namespace vel::general
