/*
 * Measures what a frame of the GUI costs, once for a whole form run through the kernel and once
 * for label text alone. Both benchmarks build a GuiWorld with fonts and place their widgets before
 * the timed loop, so that work is not counted. Neither moves the clock or the pointer inside the
 * loop, so successive frames see the same time and input.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gui/gp_controls.h"
#include "gui/gp_form.h"
#include "gui/gp_label.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

using testing::GuiWorld;

// The menu frame: a full-screen form with 30 picture widgets and 10 labels drawn every frame, the
// pointer over one button.
void BM_FullScreenForm(benchmark::State& state) {
    GuiWorld world(true);
    world.AddPicture("Back", 800, 600, 1, 20);
    world.AddPicture("Strip", 120, 40, 12);
    auto& form = CreateWidget<TGPForm>(world.kernel.get());
    form.SetName("Menu");
    form.PatternWidth = 800;
    form.PatternHeight = 600;
    form.Paint = "Back";
    for (int i = 0; i < 30; ++i) {
        TGPButton* w = nullptr;
        switch (i % 3) {
            case 0:
                w = &CreateWidget<TGPButton>(&form);
                break;
            case 1:
                w = &CreateWidget<TGPCheckBox>(&form);
                break;
            default: {
                // The bar is wider than its 120-pixel pattern: at Left 420 it ends at 780, still
                // inside the form.
                auto& bar = CreateWidget<TGPTrackBar>(&form);
                bar.Width = 360;
                bar.Height = 40;
                bar.Max = 10;
                bar.Value = 5;
                w = &bar;
            }
        }
        // Two columns, with a new row every second widget: widget 29 lands at Left 420, Top 10 +
        // 14 * 38 = 542.
        w->Left = 20 + (i % 2) * 400;
        w->Top = 10 + (i / 2) * 38;
        w->PatternWidth = 120;
        w->PatternHeight = 40;
        w->Paint = "Strip";
        w->Enabled = true;
    }
    for (int i = 0; i < 10; ++i) {
        auto& label = CreateWidget<TGPLabel>(&form);
        label.Text = "Label number " + std::to_string(i) + ": the quick brown fox";
        label.PaintAlways = true;
        label.Left = 160;
        label.Top = 20 + i * 55;
        label.PatternWidth = 480;
        label.PatternHeight = 50;
        label.Font->Size = 22;
        label.Alignment = i % 2 == 0 ? gaCenter : gaNo;
    }
    // Showing a form goes through the command queue, so RunCommands carries it out here, before
    // the timing starts.
    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    // The point lies in widget 0, a plain TGPButton over 20..140 by 10..50; the next one in that
    // column starts at Top 48.
    world.PointAt(60, 30);
    for (auto _ : state) {
        world.kernel->MoveForms();
        world.kernel->Draw();
        world.kernel->RunCommands();
        benchmark::DoNotOptimize(world.display.surface.Pixels().data());
    }
}
BENCHMARK(BM_FullScreenForm)->Unit(benchmark::kMicrosecond);

// The text pass alone: ten labels of one line each, glyphs cached after the first frame.
void BM_TenLabels(benchmark::State& state) {
    GuiWorld world(true);
    std::vector<TGPLabel*> labels;
    for (int i = 0; i < 10; ++i) {
        // Owned by the kernel and not by a form, so the loop calls Draw on each label itself.
        auto& label = CreateWidget<TGPLabel>(world.kernel.get());
        label.Text = "Label number " + std::to_string(i) + ": the quick brown fox";
        label.PaintAlways = true;
        label.Top = i * 55;
        label.PatternWidth = 480;
        label.PatternHeight = 50;
        label.Font->Size = 22;
        labels.push_back(&label);
    }
    for (auto _ : state) {
        for (TGPLabel* label : labels) {
            label->Draw();
        }
        benchmark::DoNotOptimize(world.display.surface.Pixels().data());
    }
}
BENCHMARK(BM_TenLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
