// How long an operator waits for a dialog: loading (making and scaling the
// form) and drawing it the first time; and rescaling a full screen of
// controls when the display changes.
//
// Run with QT_QPA_PLATFORM=offscreen when no display is at hand.

#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_countdown.h"
#include "dialogs/frmkey2.h"
#include "dialogs/frmkey2_letters.h"
#include "ui/housestyle.h"
#include "ui/resizer.h"
#include "ui/touchbutton.h"
#include "ui/touchscreen.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

template <class Form>
void loadAndDraw(benchmark::State &state)
{
    for (auto _ : state) {
        Form f;
        QPixmap picture = f.grab();
        benchmark::DoNotOptimize(picture);
    }
}

void BM_Notice(benchmark::State &state)
{
    for (auto _ : state) {
        frm_MSG_001 f;
        f.Lb_msg->setText(QStringLiteral("저장이 완료되었습니다."));
        QPixmap picture = f.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_Notice)->Unit(benchmark::kMillisecond);

void BM_Countdown(benchmark::State &state)
{
    for (auto _ : state) {
        bool pop = false;
        frm_MSG_Start f(pop);
        QPixmap picture = f.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_Countdown)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(loadAndDraw, frmKey2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(loadAndDraw, frmKey2_jaju)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(loadAndDraw, frmKey2_EnglishandNum)->Unit(benchmark::kMillisecond);

// A screen as busy as the general edition's work-order screen: 35 process
// and 14 machine buttons, 150 labels and boxes.
void BM_RescaleScreen(benchmark::State &state)
{
    vel::ui::TouchScreen screen;
    for (int i = 0; i < 49; ++i) {
        auto *b = new vel::ui::TouchButton(QStringLiteral("공정 %1").arg(i), &screen);
        b->setGeometry(20 + (i % 10) * 188, 100 + (i / 10) * 90, 180, 80);
    }
    for (int i = 0; i < 150; ++i) {
        auto *l = new QLabel(QStringLiteral("라벨 %1").arg(i), &screen);
        l->setGeometry(20 + (i % 15) * 125, 600 + (i / 15) * 40, 120, 36);
    }
    vel::ui::Resizer &r = *screen.resizer();
    r.capture();
    bool big = false;
    for (auto _ : state) {
        r.scaleTo(big ? QSize(1920, 1080) : QSize(1366, 768));
        big = !big;
    }
    state.counters["controls"] = 199;
}
BENCHMARK(BM_RescaleScreen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    vel::ui::applyHouseStyle(app);
    vel::ui::setDisplaySizeOverride(QSize(1920, 1080));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
