#include "screencase.h"

#include "modaldriver.h"

#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "ui/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace vel::test {

void closeScreens()
{
    ModalDriver::reset();
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool switchToDemoPlant(PlantFixture &plant)
{
    gRs.reset();
    gCon.reset();
    const QString demo = plant.folder().file(QStringLiteral("demo.db"));
    vel::db::DbError err;
    if (!vel::db::createDemoDatabase(demo, err)) {
        QTest::qFail(qPrintable(QStringLiteral("the demo plant: ") + err.description), __FILE__, __LINE__);
        return false;
    }
    if (!connectEmbedded(demo)) {
        QTest::qFail("cannot connect to the demo plant", __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace vel::test
