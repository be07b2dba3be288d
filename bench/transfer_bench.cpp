// A picture on the stream: sending (capture from the window's surface, 5-5-5
// conversion, framing) and receiving (parsing, conversion back, placing in the
// receive area). Target: 50 microseconds each.
#include <benchmark/benchmark.h>

#include "compose/message_grid.h"
#include "board/board_painter.h"
#include "net/picture_record.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

void BM_SendPicture(benchmark::State& state) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  program.AddCategory("c", 4);
  program.Start();
  BrindomaDlg& dlg = program.dlg();
  program.OpenCategory();
  for (auto _ : state) {
    const QImage picture = dlg.CaptureBoardCell(3);
    benchmark::DoNotOptimize(PictureRecord::Frame(PictureRecord::PixelsFromImage(picture)));
  }
}
BENCHMARK(BM_SendPicture)->Unit(benchmark::kMicrosecond);

void BM_ReceivePicture(benchmark::State& state) {
  QImage source(64, 64, QImage::Format_RGB32);
  source.fill(QColor(10, 200, 30));
  const QByteArray record = PictureRecord::Frame(PictureRecord::PixelsFromImage(source));
  QImage area(1920 - 307, 1080 / 2 + 9, QImage::Format_RGB32);
  area.fill(board::kReceiveColour);
  const QImage blank = area.copy(0, 0, 64, 64);
  int cursor = 0;
  std::vector<LineBreak> breaks;
  const CellLayout layout;
  MessageGrid grid(layout, area, blank, cursor, breaks, board::kReceiveColour);
  RecordReader reader;
  for (auto _ : state) {
    reader.Append(record);
    auto pixels = reader.Next();
    grid.AddPicture(PictureRecord::ImageFromPixels(*pixels));
    if (cursor == 17) cursor = 0;  // no scroll: the common case
  }
}
BENCHMARK(BM_ReceivePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindoma
