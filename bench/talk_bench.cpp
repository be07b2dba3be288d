// A voice for the room. From the press on "Falar" to the first samples of
// the line reaching the sound output (target p99 100 ms): the press handled
// by the whole program (sim backend, wall-clock time), then the line it
// hands the voice said by the real backend's espeak-ng into a timing sink.
// And opening "Recentes" with 100 messages against opening a category of
// 100 pictures in the same run (target: less), each until every picture of
// its page, and of the page behind it, is decoded.
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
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
using platform::sim::SimWorld;
using testing::SimProgram;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

class FirstSampleSink : public platform::qt::AudioSink {
 public:
  bool Open(int, QString*) override { return true; }
  bool Write(const int16_t*, int) override {
    Clock::time_point none{};
    first_.compare_exchange_strong(none, Clock::now());
    return true;
  }
  void Flush() override {}
  bool real_time() const override { return false; }
  std::atomic<Clock::time_point> first_{};
};

class NoSink : public FirstSampleSink {
 public:
  bool Open(int, QString*) override { return false; }
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void BM_FalarPressToFirstSample(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  const QStringList words = {"eu", "quero", "água", "ajuda", "casa de banho", "dor", "frio", "mãe", "brincar"};
  const QString folder = program.dir() + "Directorio Simbolos/palavras/";
  program.AddCategory("palavras", 0);
  QImage picture(64, 64, QImage::Format_RGB32);
  for (int i = 0; i < words.size(); ++i) {
    picture.fill(QColor::fromHsv(i * 40, 200, 200));
    picture.save(folder + QString("%1 %2.bmp").arg(i + 1, 2, 10, QChar('0')).arg(words[i]), "BMP");
  }
  WriteFile(program.dir() + "brindoma.ini", "[message]\nspeak_cell=true\n");
  program.Start();
  program.OpenCategory();
  BrindomaDlg& dlg = program.dlg();
  world.RunFor(100);  // the pictures decoded
  auto sink = std::make_unique<FirstSampleSink>();
  FirstSampleSink* timing = sink.get();
  platform::qt::EspeakSpeech voice(std::move(sink), std::make_unique<NoSink>());
  std::vector<double> press_ms, total_ms;
  int line = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new three-picture line each time, chosen as the user would.
    program.platform().Do([&] {
      dlg.scanner().FrameBoardCell(1);  // "Nova linha"
      dlg.SelectHighlighted();
      for (int i = 0; i < 3; ++i) {
        dlg.scanner().FrameBoardCell(4 + (line * 3 + i * 2) % words.size());
        dlg.SelectHighlighted();
      }
    });
    ++line;
    state.ResumeTiming();
    const auto start = Clock::now();
    program.platform().Do([&] {
      dlg.scanner().FrameBoardCell(3);  // "Falar"
      dlg.SelectHighlighted();
    });
    const auto handed = Clock::now();
    const QString said = program.platform().speech().said().back().text;
    timing->first_ = Clock::time_point{};
    const auto voice_start = Clock::now();
    voice.Say(said, platform::Voice{});
    while (timing->first_.load() == Clock::time_point{}) {
      if (Clock::now() - voice_start > std::chrono::seconds(5)) {
        state.SkipWithError("espeak-ng gave no sound");
        return;
      }
      std::this_thread::yield();
    }
    press_ms.push_back(Ms(handed - start));
    total_ms.push_back(Ms(handed - start) + Ms(timing->first_.load() - voice_start));
  }
  state.counters["press_handled_p99_ms"] = Percentile(press_ms, 0.99);
  state.counters["to_first_sample_p50_ms"] = Percentile(total_ms, 0.5);
  state.counters["to_first_sample_p99_ms"] = Percentile(total_ms, 0.99);
  state.counters["target_p99_ms"] = 100;
}
BENCHMARK(BM_FalarPressToFirstSample)->Unit(benchmark::kMillisecond)->Iterations(200);

// 100 pictures, and 100 messages of 2 to 7 of them, the most used pictures
// the most often, as people's messages are ("eu quero ..."), each ending in
// a picture of its own.
QByteArray HundredMessages() {
  QRandomGenerator random(7);
  QByteArray file;
  for (int m = 0; m < 100; ++m) {
    QStringList paths;
    const int length = 1 + random.bounded(6);
    for (int i = 0; i < length; ++i) {
      const double r = random.generateDouble();
      paths << QString("Directorio Simbolos/palavras/p%1.bmp").arg(static_cast<int>(100 * r * r * r), 3, 10, QChar('0'));
    }
    paths << QString("Directorio Simbolos/palavras/p%1.bmp").arg(m, 3, 10, QChar('0'));
    file += paths.join('\t').toUtf8() + '\n';
  }
  return file;
}

// From the press that opens the list's row `row` until every picture of the
// page on screen is shown; `framed_ms` gets the time until the board is
// framed.
double OpenUntilShown(SimWorld& world, SimProgram& program, int row, double* framed_ms) {
  const auto start = Clock::now();
  program.OpenCategory(row);
  *framed_ms = Ms(Clock::now() - start);
  while (!program.dlg().category().PageShown()) world.RunFor(1);
  return Ms(Clock::now() - start);
}

// Each iteration two new programs: "Recentes" opened in one and the
// 100-picture category in the other, each at the earliest a user can open it
// (the fifth step: "Símbolos" at the fourth, then the list's first row);
// then, in the first, "Recentes" again after the category (as after
// composing).
void BM_OpenRecentesOf100Messages(benchmark::State& state) {
  const QByteArray messages = HundredMessages();
  std::vector<double> recent_first, category_first, recent_after;
  double framed = 0, recent_framed = 0, category_framed = 0;
  int pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SimWorld world;
    SimProgram with_recent(world, "10.0.0.1"), plain(world, "10.0.0.2");
    for (SimProgram* p : {&with_recent, &plain}) {
      p->AddCategory("palavras", 100);
      WriteFile(p->dir() + "brindoma.ini", "[message]\nspeak_cell=true\nrecent=100\n");
      WriteFile(p->dir() + "recentes.txt", messages);
      p->Start();
    }
    world.RunFor(5000);
    state.ResumeTiming();
    recent_first.push_back(OpenUntilShown(world, with_recent, 1, &framed));
    recent_framed += framed;
    pictures = with_recent.dlg().pictures().count();
    category_first.push_back(OpenUntilShown(world, plain, 2, &framed));
    category_framed += framed;
    state.PauseTiming();
    with_recent.platform().Do([&] { with_recent.dlg().CloseCategory(); });
    OpenUntilShown(world, with_recent, 2, &framed);
    with_recent.platform().Do([&] { with_recent.dlg().CloseCategory(); });
    state.ResumeTiming();
    recent_after.push_back(OpenUntilShown(world, with_recent, 1, &framed));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["recentes_pictures_decoded"] = pictures;
  state.counters["recentes_framed_ms"] = recent_framed / n;
  state.counters["category_framed_ms"] = category_framed / n;
  state.counters["recentes_first_ms"] = Percentile(recent_first, 0.5);
  state.counters["category_first_ms"] = Percentile(category_first, 0.5);
  state.counters["recentes_after_category_ms"] = Percentile(recent_after, 0.5);
  state.counters["first_ratio"] = Percentile(recent_first, 0.5) / Percentile(category_first, 0.5);
  state.counters["target_ratio"] = 1;
}
BENCHMARK(BM_OpenRecentesOf100Messages)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace brindoma
