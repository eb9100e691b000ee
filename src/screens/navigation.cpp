/*
 * Opens, refreshes and switches the program's screens, and ends the program. Each opener takes its
 * screen from vel::ui::form<T>() and shows it; most then raise and activate it. Where the screen
 * needs it, the opener hands over data and has it list again through btnFind_Click. openReport
 * picks one of the three report screens by Report and opens it through a template that does all of
 * this. Ending the program goes through one file-local handler: when setProgramEndHandler has
 * installed one, it runs instead of QCoreApplication::exit.
 */
#include "navigation.h"

#include "run/frm_s_dayreport_velmorak.h"
#include "workorder/frm_s_jakupjisi_list_velmorak.h"

#include "dialogs/frm_msg_002.h"
#include "general/generallistscreen.h"
#include "reports/frm_s_report_badqty.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QCoreApplication>

namespace vel::screens {

namespace {
std::function<void()> &endHandler()
{
    // A function-local static, so the handler is built on first use whatever the static
    // initialisation order. It stays empty until setProgramEndHandler fills it.
    static std::function<void()> h;
    return h;
}
} // namespace

void openRunScreen(const RunScreenJob &job)
{
    auto *run = vel::ui::form<frm_S_dayReport_Velmorak>();
    // The screen is shown first; lsOpen then writes the keys into its hidden labels and runs
    // lsQuery.
    run->show();
    run->lsOpen(job);
}

void showWorkOrderList(const QString &focusOrder)
{
    auto *list = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
    list->show();
    // The order to focus is set before btnFind_Click, so the listing that follows can select it.
    list->lvFocus_num = focusOrder;
    list->btnFind_Click();
}

void showHomeScreen()
{
    QWidget *home = vel::startup::homeScreenForm();
    home->show();
    home->raise();
    home->activateWindow();
    // Only the two home screen types known here are listed again; any other home widget is just
    // shown and raised.
    if (auto *customer = qobject_cast<frm_S_jakupjisi_list_Velmorak *>(home))
        customer->btnFind_Click();
    else if (auto *general = qobject_cast<vel::general::GeneralListScreen *>(home))
        general->btnFind_Click();
}

void showRunScreen()
{
    auto *run = vel::ui::form<frm_S_dayReport_Velmorak>();
    run->show();
    run->raise();
    run->activateWindow();
}

namespace {
template <class T>
void openReportScreen()
{
    T *screen = vel::ui::form<T>();
    screen->show();
    screen->raise();
    screen->activateWindow();
    screen->btnFind_Click();
}
} // namespace

void openReport(Report report)
{
    switch (report) {
    case Report::Results: openReportScreen<frm_S_Report_Sangsan>(); break;
    case Report::Defects: openReportScreen<frm_S_Report_badqty>(); break;
    case Report::Downtime: openReportScreen<frm_S_Report_bigadong>(); break;
    }
}

QList<vel::ui::TouchButton *> addReportTabs(vel::ui::TopBar *bar)
{
    using vel::ui::TopBar;
    const struct {
        const char *name;
        const char *caption;
    } tabs[] = {{"btnJakupList", "실적내역"}, {"btnBadList", "불량내역"}, {"btnBigadongList", "비가동내역"}};
    constexpr int kGap = 6;
    constexpr int kCount = 3;
    // The free span holds three tabs and two 6-pixel gaps. A span of 600 gives (600 - 12) / 3 =
    // 196 pixels per tab, and tab i starts at kFreeLeft + i * 202. Integer division drops any
    // remainder at the right.
    const int width = (TopBar::kFreeRight - TopBar::kFreeLeft - (kCount - 1) * kGap) / kCount;
    QList<vel::ui::TouchButton *> out;
    for (int i = 0; i < kCount; ++i)
        out << bar->addButton(tabs[i].name, QString::fromUtf8(tabs[i].caption),
                              QRect(TopBar::kFreeLeft + i * (width + kGap), 8, width, 74));
    return out;
}

void endProgram()
{
    // An installed handler replaces the exit completely; QCoreApplication::exit is then not
    // called.
    if (endHandler()) {
        endHandler()();
        return;
    }
    QCoreApplication::exit(0);
}

void exitProgram(QWidget *screen)
{
    if (frm_MSG_002::confirmExit(screen))
        endProgram();
}

void setProgramEndHandler(std::function<void()> h) { endHandler() = std::move(h); }

} // namespace vel::screens
