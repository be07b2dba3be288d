// The suggestions' model with 10,000 lines of history (target: an update
// and a guess each under 1 ms, so that no step waits), and its memory.
// Lines are drawn from 400 pictures with the skew of real use: a few
// pictures very often, most rarely, two to four a line.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>

#include "predict/next_picture_model.h"

namespace brindoma {
namespace {

std::vector<std::vector<QString>> Lines(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<double> weights;
  for (int k = 1; k <= 400; ++k) weights.push_back(1.0 / k);
  std::discrete_distribution<int> picture(weights.begin(), weights.end());
  std::uniform_int_distribution<int> length(2, 4);
  std::vector<std::vector<QString>> lines(count);
  for (auto& line : lines) {
    for (int n = length(random); n > 0; --n) {
      line.push_back(QStringLiteral("Directorio Simbolos/Categoria/%1.bmp").arg(picture(random)));
    }
  }
  return lines;
}

NextPictureModel& Learnt() {
  static NextPictureModel* model = [] {
    auto* m = new NextPictureModel;
    for (const auto& line : Lines(10'000, 1)) m->Learn(line);
    return m;
  }();
  return *model;
}

void BM_ModelLearnsALineAt10000(benchmark::State& state) {
  NextPictureModel model = Learnt();
  const auto lines = Lines(1000, 2);
  size_t k = 0;
  for (auto _ : state) model.Learn(lines[k++ % lines.size()]);
  state.counters["counts"] = static_cast<double>(model.counts());
}
BENCHMARK(BM_ModelLearnsALineAt10000)->Unit(benchmark::kMicrosecond);

void BM_ModelGuessesFourAt10000(benchmark::State& state) {
  const NextPictureModel& model = Learnt();
  const auto contexts = Lines(1000, 3);
  size_t k = 0;
  for (auto _ : state) {
    const auto& line = contexts[k++ % contexts.size()];
    benchmark::DoNotOptimize(model.Likeliest({line.begin(), line.begin() + 1}, 4));
  }
}
BENCHMARK(BM_ModelGuessesFourAt10000)->Unit(benchmark::kMicrosecond);

void BM_ModelMemoryAt10000(benchmark::State& state) {
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto* model = new NextPictureModel;
    for (const auto& line : Lines(10'000, 1)) model->Learn(line);
    state.counters["bytes"] = static_cast<double>(mallinfo2().uordblks - before);
    state.counters["counts"] = static_cast<double>(model->counts());
    delete model;
  }
}
BENCHMARK(BM_ModelMemoryAt10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindoma
