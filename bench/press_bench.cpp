// A switch press to the window's surface updated, for a key chosen as the
// switch and for a right click, in the same run (target: the key's median
// and 99th percentile within 1.1 times the click's). The press is the list's
// "Voltar ao Menu": the whole window is painted again.
#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> times, double p) {
  std::sort(times.begin(), times.end());
  return times[static_cast<size_t>(p * (times.size() - 1))];
}

void BM_PressToSurface(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1", QSize(1920, 1080));
  {
    QFile ini(program.dir() + "brindoma.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[switch]\nkeys=Space\n");
  }
  program.Start();
  BrindomaDlg& dlg = program.dlg();
  auto& window = program.main_window();
  std::vector<double> key, click;
  auto ready = [&] {
    program.platform().Do([&] {
      dlg.scanner().ShowCategoryList();
      dlg.category_list()->SetSelection(0);
    });
  };
  for (auto _ : state) {
    for (bool by_key : {true, false}) {
      state.PauseTiming();
      ready();
      state.ResumeTiming();
      const auto start = Clock::now();
      if (by_key) program.platform().PressKey(window, "Space");
      else program.RightClick();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      (by_key ? key : click).push_back(us);
      if (dlg.scanner().mode() != ScanMode::kMenu) state.SkipWithError("the press did not act");
    }
  }
  state.counters["key_p50_us"] = Percentile(key, 0.5);
  state.counters["key_p99_us"] = Percentile(key, 0.99);
  state.counters["click_p50_us"] = Percentile(click, 0.5);
  state.counters["click_p99_us"] = Percentile(click, 0.99);
  state.counters["p50_ratio"] = Percentile(key, 0.5) / Percentile(click, 0.5);
  state.counters["target"] = 1.1;
}
BENCHMARK(BM_PressToSurface)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
}  // namespace brindoma
