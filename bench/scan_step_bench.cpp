// One scan step at 1920 x 1080: the timer's tick to the window surface
// composed. Target: median 0.3 ms or less, and no picture loaded or scaled.
#include <QFile>
#include <benchmark/benchmark.h>

#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

void ScanStep(benchmark::State& state, bool board, int cell = 64) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1", QSize(1920, 1080));
  program.AddCategory("c", 40);
  if (cell != 64) {
    QFile ini(program.dir() + "brindoma.ini");
    if (ini.open(QIODevice::WriteOnly)) ini.write(QByteArray("[view]\ncell=") + QByteArray::number(cell) + "\n");
  }
  program.Start();
  BrindomaDlg& dlg = program.dlg();
  if (board) {
    program.platform().Do([&] { dlg.scanner().ShowCategoryList(); });
    program.OpenCategory();
  }
  auto& window = program.main_window();
  const int loads = program.platform().Files().picture_loads();
  // The copy's thread is parked: its objects can be driven from here.
  for (auto _ : state) {
    dlg.ScanStep();
    window.UpdateNow();
  }
  state.counters["picture_loads"] = program.platform().Files().picture_loads() - loads;
}

void BM_ScanStepBoard(benchmark::State& state) { ScanStep(state, true); }
void BM_ScanStepMenu(benchmark::State& state) { ScanStep(state, false); }
// The largest cells: larger squares to draw, the same copies of the panels.
void BM_ScanStepBoardCell128(benchmark::State& state) { ScanStep(state, true, 128); }
void BM_ScanStepMenuCell128(benchmark::State& state) { ScanStep(state, false, 128); }
BENCHMARK(BM_ScanStepBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanStepMenu)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanStepBoardCell128)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanStepMenuCell128)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// A fixed number of steps, for counting instructions under callgrind
// (then divide the total by 1000):
//   valgrind --tool=callgrind --toggle-collect='*BrindomaDlg::ScanStep*'
//            --toggle-collect='*SimWindow::UpdateNow*' brindoma_bench --benchmark_filter=Fixed
BENCHMARK(BM_ScanStepBoard)->Name("BM_ScanStepBoardFixed")->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindoma
