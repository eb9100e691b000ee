#pragma once
// The two quality buttons of the run screens, shown with [TERMINAL]
// QUALITYSCREENS=1: "자주검사" opens the self-inspection of the loaded job,
// "성형조건" its machine-condition sheet, each modal over the run screen and
// loaded afresh on every opening. Without a job they do nothing. The run
// screen tells through `job` what is loaded at the moment of the press.

#include "quality/qualityjob.h"

#include <QRect>

#include <functional>

class QWidget;

namespace vel::ui {
class TopBar;
class TouchButton;
} // namespace vel::ui

namespace vel::quality {

struct QualityButtons {
    vel::ui::TouchButton *btnJajuTest = nullptr; // "자주검사"
    vel::ui::TouchButton *btnMoldTest = nullptr; // "성형조건"
};

// Adds the buttons to `bar` at the two places (design coordinates of the
// bar) when the key is on; otherwise adds nothing and gives two nulls.
QualityButtons addQualityButtons(vel::ui::TopBar *bar, QWidget *screen, const QRect &jajuRect, const QRect &moldRect,
                                 std::function<QualityJob()> job);

} // namespace vel::quality
