#include "navigation.h"

#include "run/frm_s_dayreport_velmorak.h"
#include "workorder/frm_s_jakupjisi_list_velmorak.h"

#include "dialogs/frm_msg_002.h"
#include "ui/forms.h"

#include <QCoreApplication>

namespace vel::screens {

namespace {
std::function<void()> &endHandler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void openRunScreen(const RunScreenJob &job)
{
    auto *run = vel::ui::form<frm_S_dayReport_Velmorak>();
    run->show();
    run->lsOpen(job);
}

void showWorkOrderList(const QString &focusOrder)
{
    auto *list = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
    list->show();
    list->lvFocus_num = focusOrder;
    list->btnFind_Click();
}

void endProgram()
{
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
