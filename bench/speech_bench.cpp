// Speech. From the frame moving (the name handed to the speech component)
// to the first samples of the name reaching the audio sink, on the real
// backend's espeak-ng: p50 and p99 over the bundled library's names.
// And the cost of a scan step with auditory scanning on against off, in
// the same run. Targets: p99 under 100 ms; a step with speech on within
// 0.3 ms, like one without.
#include <QFile>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

#include "platform/qt/espeak_speech.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using Clock = std::chrono::steady_clock;

class TimingSink : public platform::qt::AudioSink {
 public:
  explicit TimingSink(bool opens = true) : opens_(opens) {}
  bool opens_;
  bool Open(int, QString*) override { return opens_; }
  bool Write(const int16_t*, int) override {
    Clock::time_point none{};
    first_write_.compare_exchange_strong(none, Clock::now());
    return true;
  }
  void Flush() override {}
  bool real_time() const override { return false; }
  std::atomic<Clock::time_point> first_write_{};
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void BM_FrameToSpeechStart(benchmark::State& state) {
  const QStringList names = {"Sair", "Ligar", "Desligar", "Símbolos", "Voltar ao Menu", "Necessidades",
                             "Animais", "Voltar", "Nova linha", "Apagar", "casa de banho", "medicamento"};
  auto sink = std::make_unique<TimingSink>();
  TimingSink* timing = sink.get();
  platform::qt::EspeakSpeech speech(std::move(sink), std::make_unique<TimingSink>(false));
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    timing->first_write_ = Clock::time_point{};
    const auto start = Clock::now();
    speech.Say(names[i++ % names.size()], platform::Voice{});
    while (timing->first_write_.load() == Clock::time_point{}) {
      if (Clock::now() - start > std::chrono::seconds(5)) {
        state.SkipWithError("espeak-ng gave no sound");
        return;
      }
      std::this_thread::yield();
    }
    ms.push_back(std::chrono::duration<double, std::milli>(timing->first_write_.load() - start).count());
  }
  state.counters["p50_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_FrameToSpeechStart)->Unit(benchmark::kMillisecond)->Iterations(200);

// One board step at 1920x1080 with every name said (on the simulated
// voice, which costs nothing itself) against the same step silent.
void ScanStep(benchmark::State& state, bool speak) {
  platform::sim::SimWorld world;
  testing::SimProgram program(world, "10.0.0.1", QSize(1920, 1080));
  program.AddCategory("c", 40);
  if (speak) {
    QFile ini(program.dir() + "brindoma.ini");
    if (ini.open(QIODevice::WriteOnly)) ini.write("[speech]\nscan=true\n");
  }
  program.Start();
  BrindomaDlg& dlg = program.dlg();
  program.platform().Do([&] { dlg.scanner().ShowCategoryList(); });
  program.OpenCategory();
  program.platform().speech().set_ms_per_character(0);  // never holds a step
  for (auto _ : state) {
    dlg.ScanStep();
    program.main_window().UpdateNow();
    world.RunFor(1);  // the name (1 ms on this voice) ends before the next step
  }
  state.counters["names_said"] = static_cast<double>(program.platform().speech().said().size());
}
void BM_ScanStepSpeechOff(benchmark::State& state) { ScanStep(state, false); }
void BM_ScanStepSpeechOn(benchmark::State& state) { ScanStep(state, true); }
BENCHMARK(BM_ScanStepSpeechOff)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanStepSpeechOn)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace brindoma
