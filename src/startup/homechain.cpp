#include "homechain.h"

#include "config.h"

#include "db/dbhelpers.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "login/frm_s_login.h"
#include "login/frmlogin.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"

#include <QWidget>

namespace vel::startup {

namespace {

// Shows the next window; the one before unloads itself once it stands.
void handOver(QWidget *next)
{
    next->show();
    next->raise();
    next->activateWindow();
}

QWidget *siteChoiceForm()
{
    auto *choice = new frm_S_Login(terminalSettings().SITE2NAME);
    choice->onSiteChosen = [](bool secondSite) {
        if (secondSite) {
            // The second site's database for this run only: the connection is
            // made again under its name; conf.ini keeps the first.
            const QString site = terminalSettings().SITE2DB;
            const QString before = vel::db::connectSettings().DBNAME;
            vel::db::connectSettings().DBNAME = site;
            config().DBNAME = site;
            if (!gfDBConnect()) {
                // The box was shown; back on the first site, and the choice
                // stays for another touch.
                vel::db::connectSettings().DBNAME = before;
                config().DBNAME = before;
                gfDBConnect();
                return false;
            }
        }
        handOver(homeScreenForm());
        return true;
    };
    return choice;
}

// What follows the log-in.
QWidget *afterLogIn() { return siteChoiceWanted() ? siteChoiceForm() : homeScreenForm(); }

} // namespace

bool siteChoiceWanted()
{
    const TerminalSettings &t = terminalSettings();
    return t.HOME == QLatin1String("GENERAL") && !t.SITE2DB.isEmpty() && t.engine == EngineKind::Odbc;
}

QWidget *homeScreenForm()
{
    const QString &home = terminalSettings().HOME;
    if (home == QLatin1String("GENERAL"))
        return vel::ui::form<frm_S_jakupjisi_list>();
    if (home == QLatin1String("22INCH"))
        return vel::ui::form<frm_S_jakupjisi_list_22inch>();
    return vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
}

QWidget *openFirstWindow()
{
    if (!terminalSettings().logIn())
        return afterLogIn();
    auto *login = vel::ui::form<FrmLogIn>();
    login->onLoggedIn = [] { handOver(afterLogIn()); };
    return login;
}

} // namespace vel::startup
