/*
 * Tears down what screen tests leave open, and swaps a test's plant for a copy of the demo
 * database, which is built once per clock value and then reused.
 */
#include "screencase.h"

#include "modaldriver.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "ui/forms.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace vel::test {

void closeScreens()
{
    ModalDriver::reset();
    vel::ui::unloadAll();
    // Forms unloaded here may be queued for deletion; sending DeferredDelete now destroys them
    // before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool switchToDemoPlant(PlantFixture &plant)
{
    gRs.reset();
    gCon.reset();
    // The demo plant is dated around the clock: made once per clock value in
    // a process, then copied, since making it takes far longer than a copy.
    static QTemporaryDir made;
    static QDateTime madeFor;
    static QString template_;
    const QDateTime now = vel::now();
    // The template is named by the clock's milliseconds, so a changed clock builds another file
    // while one already made for that value is reused.
    if (template_.isEmpty() || madeFor != now) {
        template_ = made.filePath(QStringLiteral("demo-%1.db").arg(now.toMSecsSinceEpoch()));
        vel::db::DbError err;
        if (!QFile::exists(template_) && !vel::db::createDemoDatabase(template_, err)) {
            // Clearing the name makes the next call try to build it again.
            template_.clear();
            QTest::qFail(qPrintable(QStringLiteral("the demo plant: ") + err.description), __FILE__, __LINE__);
            return false;
        }
        madeFor = now;
    }
    const QString demo = plant.folder().file(QStringLiteral("demo.db"));
    // The -wal and -shm companions are copied when present, since a WAL-mode database may keep
    // committed pages there.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString from = template_ + QLatin1String(suffix);
        if (QFile::exists(from) && !QFile::copy(from, demo + QLatin1String(suffix))) {
            QTest::qFail("cannot copy the demo plant", __FILE__, __LINE__);
            return false;
        }
    }
    if (!connectEmbedded(demo)) {
        QTest::qFail("cannot connect to the demo plant", __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace vel::test
