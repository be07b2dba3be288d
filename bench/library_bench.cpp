// Opening a category of 500 pictures against decoding and scaling the same
// files with QImageReader alone (target: 1.3 times at most), and start-up to
// the first paint with 200 categories against decoding their icons (target:
// 1.5 times per category at most). Both limits are measured in the same run.
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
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

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The machine is shared and noisy: a run the kernel interrupted says little
// about the code. Each side is judged by its median and by its fastest run.
double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Decoding and scaling alone: what loading a picture can't do without. The
// pictures are kept, as opening a category must keep them; pictures thrown
// away at once would let the allocator hand the same warm block out 500 times.
double RawDecode(const QStringList& paths) {
  std::vector<QImage> pictures;
  pictures.reserve(paths.size());
  const auto start = Clock::now();
  for (const QString& path : paths) {
    QImageReader reader(path);
    reader.setScaledSize(QSize(64, 64));
    pictures.push_back(reader.read());
  }
  const double seconds = Seconds(start);
  benchmark::DoNotOptimize(pictures.data());
  return seconds;
}

void BM_OpenCategoryOf500(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  program.AddCategory("grande", 500);
  program.Start();
  BrindomaDlg& dlg = program.dlg();
  QStringList paths;
  for (const QString& name : QDir(program.dir() + "Directorio Simbolos/grande").entryList({"*.bmp"}, QDir::Files))
    paths << program.dir() + "Directorio Simbolos/grande/" + name;
  std::vector<double> ours, raw;
  for (auto _ : state) {
    const auto start = Clock::now();
    program.OpenCategory();
    ours.push_back(Seconds(start));
    state.PauseTiming();
    program.platform().Do([&] { dlg.CloseCategory(); });
    // On the program's own thread, where its loads run: the same allocator
    // arena and the same core's caches.
    program.platform().Do([&] { raw.push_back(RawDecode(paths)); });
    state.ResumeTiming();
  }
  state.counters["ratio_to_raw_decode"] = Median(ours) / Median(raw);
  state.counters["ratio_fastest"] = Fastest(ours) / Fastest(raw);
  state.counters["target"] = 1.3;
}
BENCHMARK(BM_OpenCategoryOf500)->Unit(benchmark::kMillisecond)->Iterations(50);

// Thirty phone-camera photos of 4000 x 3000 saved as pictures in one category
// (target: opening it under one second; the scan never waits longer than a
// step). They are refused from their headers.
void BM_OpenCategoryOf30Photos(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  program.AddCategory("fotos", 0);
  const QString folder = program.dir() + "Directorio Simbolos/fotos/";
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  for (int i = 0; i < 30; ++i) photo.save(folder + QString("foto%1.bmp").arg(i, 2, 10, QChar('0')), "BMP");
  program.Start();
  for (auto _ : state) {
    program.OpenCategory();
    state.PauseTiming();
    program.platform().Do([&] { program.dlg().CloseCategory(); });
    state.ResumeTiming();
  }
  state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_OpenCategoryOf30Photos)->Unit(benchmark::kMillisecond)->Iterations(10);

// Thirty PNG and thirty JPEG photos of 4000 x 3000 in one category: the
// time until the board is framed (target: 100 ms, a tenth of a scan step),
// the time until every picture of the page on screen is shown (decoded on the
// sim's decode queue, one after another), and decoding them alone.
void BM_OpenCategoryOfPngAndJpegPhotos(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  program.AddCategory("fotos", 0);
  const QString folder = program.dir() + "Directorio Simbolos/fotos/";
  QImage photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < photo.width(); x += 7) photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  }
  QStringList paths;
  for (int i = 0; i < 30; ++i) {
    paths << folder + QString("foto%1.jpg").arg(i, 2, 10, QChar('0'));
    photo.save(paths.back(), "JPEG", 90);
    paths << folder + QString("desenho%1.png").arg(i, 2, 10, QChar('0'));
    photo.save(paths.back(), "PNG");
  }
  paths.sort();  // as the board shows them: the drawings first
  program.Start();
  double framed_ms = 0, shown_ms = 0, alone_ms = 0;
  int shown = 0;
  for (auto _ : state) {
    QElapsedTimer watch;
    watch.start();
    program.OpenCategory();
    framed_ms += watch.nsecsElapsed() / 1e6;
    const auto& pictures = program.dlg().pictures();
    const int page = program.dlg().board_pages().count();
    auto count_shown = [&] {
      int n = 0;
      for (int k = 0; k < page; ++k) n += !pictures.picture(k).isNull();
      return n;
    };
    // The next page is decoded behind this one; only this one is waited for.
    for (int i = 0; i < 10000 && (shown = count_shown()) < page; ++i) world.RunFor(1);
    shown_ms += watch.nsecsElapsed() / 1e6;
    state.PauseTiming();
    if (shown != page) state.SkipWithError("not every picture of the page was shown");
    program.platform().Do([&] { program.dlg().CloseCategory(); });
    watch.restart();
    for (int k = 0; k < page; ++k) platform::FileSystem::Decode(paths[k], QSize(64, 64));
    alone_ms += watch.nsecsElapsed() / 1e6;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["framed_ms"] = framed_ms / n;
  state.counters["all_shown_ms"] = shown_ms / n;
  state.counters["decode_alone_ms"] = alone_ms / n;
  state.counters["pictures_on_page"] = shown;
  state.counters["target_framed_ms"] = 100;
  // The process's peak: run this benchmark alone (--benchmark_filter) for it
  // to be this category's (target: under 200 MB).
  QFile status("/proc/self/status");
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmHWM:")) state.counters["peak_rss_mb"] = line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    }
  }
}
BENCHMARK(BM_OpenCategoryOfPngAndJpegPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

// Milliseconds from start to the first paint with `categories` categories,
// and the seconds it takes to decode their icons alone.
void StartUp(benchmark::State& state, int categories) {
  double ours = 0, raw = 0, empty = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SimWorld world;
      SimProgram bare(world, "10.0.0.1");
      const auto start = Clock::now();
      bare.Start();
      empty += Seconds(start);
    }
    state.ResumeTiming();
    state.PauseTiming();
    SimWorld world;
    auto program = std::make_unique<SimProgram>(world, "10.0.0.1");
    QStringList icons;
    for (int i = 0; i < categories; ++i) {
      program->AddCategory(QString("cat%1").arg(i, 3, 10, QChar('0')), 0);
      icons << program->dir() + QString("Directorio Simbolos/cat%1.bmp").arg(i, 3, 10, QChar('0'));
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    program->Start();  // returns after the first paint
    ours += Seconds(start);
    state.PauseTiming();
    raw += RawDecode(icons);
    program.reset();
    state.ResumeTiming();
  }
  state.counters["ms_to_first_paint"] = ours * 1000 / state.iterations();
  if (categories > 0) {
    // What each category adds to the start, against decoding its icon.
    state.counters["per_category_ratio_to_icon_decode"] = (ours - empty) / raw;
    state.counters["target"] = 1.5;
  }
}

void BM_StartUpNoCategories(benchmark::State& state) { StartUp(state, 0); }
void BM_StartUp200Categories(benchmark::State& state) { StartUp(state, 200); }
BENCHMARK(BM_StartUpNoCategories)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUp200Categories)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brindoma
