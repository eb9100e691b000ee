// Pictures of the home screen on the demo plant, for review without a panel:
// the list with a touched order whose steps show every status, the list
// narrowed by a search, and the run screen after a job start.
//
//   shot_workorder [--out DIR] [--display WIDTHxHEIGHT]
//
// Runs with QT_QPA_PLATFORM=offscreen; the demo database is made in a
// temporary folder.

#include "testfolder.h"

#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "db/sqliteengine.h"
#include "grid/spreadview.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>
#include <QTextStream>

namespace {

// Returns the first row whose cell in column colId starts with text, or -1 if none does. Rows are
// scanned from 1 up to maxRows. The prefix test lets a cell hold more after the searched value.
int rowWith(vel::grid::SpreadView *view, const QString &colId, const QString &text)
{
    const int col = view->colFromId(colId);
    for (int r = 1; r <= view->maxRows(); ++r)
        if (view->text(col, r).startsWith(text))
            return r;
    return -1;
}

// Clicks the centre of the row's first-column cell through the viewport, so the view handles it as
// a touch on that row.
void touch(vel::grid::SpreadView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, row).center());
}

bool save(QWidget *w, const QString &dir, const QString &name)
{
    // Pending events run first, so repaints and reloads caused by earlier clicks and keys appear
    // in the grab.
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name);
    const bool ok = w->grab().save(path);
    // Each path is printed, with "(not saved)" added when the PNG write fails.
    QTextStream(stdout) << path << (ok ? "" : " (not saved)") << "\n";
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vel::ui::applyHouseStyle(app);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("DIR"),
                      QStringLiteral("screenshots")});
    parser.addOption({QStringLiteral("display"), QStringLiteral("Display size, e.g. 1920x1080."), QStringLiteral("WxH"),
                      QStringLiteral("1920x1080")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    // "1920x1080" splits into two parts and gives 1920 by 1080. Any text that does not split into
    // exactly two parts falls back to 1920x1080. A part that is not a number becomes 0 through
    // toInt.
    const QStringList wh = parser.value(QStringLiteral("display")).split(QLatin1Char('x'));
    const QSize display = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize(1920, 1080);
    vel::ui::setDisplaySizeOverride(display);
    vel::setMessageSink(nullptr);

    vel::test::TestFolder folder;
    const QString db = folder.file(QStringLiteral("velmorak.db"));
    vel::db::DbError err;
    if (!vel::db::createDemoDatabase(db, err)) {
        QTextStream(stderr) << err.description << "\n";
        return 1;
    }
    // Every connection the program opens gets an SQLite engine on the temporary demo file. The
    // connection argument is ignored.
    vel::db::setEngineFactory(
        [db](const vel::db::Connection &) { return std::make_unique<vel::db::SqliteEngine>(db); });
    vel::db::connectSettings().DBNAME = QStringLiteral("VELMORAK");
    if (!gfDBConnect())
        return 1;

    auto *home = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
    home->show();
    if (!QTest::qWaitForWindowExposed(home))
        return 1;
    // With the default display this is "_1920x1080.png", so shots taken at different sizes keep
    // apart.
    const QString suffix = QStringLiteral("_%1x%2.png").arg(display.width()).arg(display.height());
    bool ok = save(home, out, QStringLiteral("workorder_list") + suffix);

    // The order whose steps run through every status: completed, in progress, not started.
    const int row = rowWith(home->ss, QStringLiteral("작업지시번호"),
                            vel::db::demoWorkOrderNo(QDate::currentDate().addDays(-3), 1));
    // When the order is not found, the touch is skipped and the shot is still taken.
    if (row > 0)
        touch(home->ss, row);
    // The third row of the step grid is touched only when the grid has more than two rows.
    if (home->ss2->maxRows() > 2)
        touch(home->ss2, 3);
    // The save comes before "&& ok", so every shot is attempted even after a failed one. The exit
    // code is 1 if any shot failed.
    ok = save(home, out, QStringLiteral("workorder_steps") + suffix) && ok;

    home->txtJobOrder->setText(QStringLiteral("123"));
    QTest::keyClick(home->txtJobOrder, Qt::Key_Return);
    ok = save(home, out, QStringLiteral("workorder_search") + suffix) && ok;

    home->btnStart_Click();
    // The run screen is shot only if the start has loaded it.
    if (auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>())
        ok = save(run, out, QStringLiteral("dayreport_stub") + suffix) && ok;

    // Forms are unloaded before the global record set and connection are released.
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return ok ? 0 : 1;
}
