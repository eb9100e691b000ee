#pragma once
// What a test of the screens starts from: the panel's size, a clock held at
// the test's own "now", the program's end caught instead of quitting, and
// for each test a fresh plant (plantfixture.h) with every form closed after
// it. Test classes derive from it and call these from their slots.

#include "plantfixture.h"

#include "common/clock.h"
#include "common/session.h"
#include "screens/navigation.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QDateTime>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

namespace vel::test {

// Closes what a screen test leaves open: pending dialog actions, every
// loaded form, and the deletions they posted.
void closeScreens();

// The demo plant (as `velmorak-sql --create-demo` makes it) in the folder of
// `plant` as demo.db, with gCon on it instead of the plant's own file.
bool switchToDemoPlant(PlantFixture &plant);

class ScreenCase : public QObject {
protected:
    explicit ScreenCase(const QDateTime &now) : m_now(now), m_clock(now) {}

    // From initTestCase: the program's look, the panel's size and the clock;
    // `onEnd` runs where the program would end.
    void startCase(std::function<void()> onEnd = [] {})
    {
        vel::ui::applyHouseStyle(*qApp);
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
        m_scopedClock = std::make_unique<vel::ScopedClock>(m_clock);
        vel::screens::setProgramEndHandler(std::move(onEnd));
    }
    // From cleanupTestCase.
    void endCase() { vel::screens::setProgramEndHandler({}); }

    // From init: the clock back at "now", the plant made of `statements`
    // with gCon on it, no user. False (and the test failed) without a plant.
    bool startTest(const QStringList &statements, bool oneTransaction = false)
    {
        m_clock.set(m_now);
        m_plant = PlantFixture::open(statements, oneTransaction);
        gUserID = QString();
        return m_plant != nullptr;
    }
    // After startTest: a fresh copy of the demo plant, dated around the
    // clock, in place of the test's plant, gCon on it. False (and the test
    // failed with the reason) when it could not be made.
    bool useDemoPlant() { return switchToDemoPlant(*m_plant); }

    // From cleanup: every form closed, then the plant.
    void endTest()
    {
        closeScreens();
        m_plant.reset();
    }

    const QDateTime m_now;
    vel::FixedClock m_clock;
    std::unique_ptr<vel::ScopedClock> m_scopedClock;
    std::unique_ptr<PlantFixture> m_plant;
};

} // namespace vel::test
