#pragma once
// The number of workers of the running job, as both run screens take it: a
// touch on "작업 인원" opens the keypad beside the box; a whole number from 0
// to kMaxWorkers is shown there and written into the record at once.

#include <QString>

class QLabel;
class QWidget;

namespace vel::screens::run {

// Asks on the keypad and writes into record `record`; a number out of range
// or a failed write is said in the message form over `screen` ("저장 실패").
// `location` names the screen in the error log.
void askWorkerCount(QWidget *screen, QLabel *label, const QString &record, const QString &location);

} // namespace vel::screens::run
