/*
 * Adds the two quality buttons to a top bar; each press asks the run screen for its current job
 * and opens the matching modal screen over it.
 */
#include "qualitybuttons.h"

#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"

#include "startup/config.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QPointer>

namespace vel::quality {

QualityButtons addQualityButtons(vel::ui::TopBar *bar, QWidget *screen, const QRect &jajuRect, const QRect &moldRect,
                                 std::function<QualityJob()> job)
{
    QualityButtons buttons;
    if (!vel::startup::terminalSettings().qualityScreens())
        return buttons;
    buttons.btnJajuTest = bar->addButton("btnJajuTest", QStringLiteral("자주검사"), jajuRect);
    buttons.btnMoldTest = bar->addButton("btnMoldTest", QStringLiteral("성형조건"), moldRect);
    // The connections use screen as their context, and the QPointer is checked again after job()
    // returns, so a screen gone by then is never used as a parent.
    QPointer<QWidget> over(screen);
    QObject::connect(buttons.btnJajuTest, &QAbstractButton::clicked, screen, [over, job] {
        const QualityJob loaded = job();
        if (loaded.loaded() && over)
            frm_S_jajutest::open(loaded, over);
    });
    QObject::connect(buttons.btnMoldTest, &QAbstractButton::clicked, screen, [over, job] {
        const QualityJob loaded = job();
        if (loaded.loaded() && over)
            frm_S_test::open(loaded, over);
    });
    return buttons;
}

} // namespace vel::quality
