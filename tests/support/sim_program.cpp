/*
 * Runs one program copy on the simulated backend inside its own temporary directory, for scenario
 * tests. The dialog runs modally inside a task scheduled on the platform's thread, so dlg_ points
 * at it only while DoModal runs; finished_ turns true once it returns. The other helpers lay out
 * pictures and the store before starting, or drive and inspect the platform.
 */
#include "support/sim_program.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace brindoma::testing {

using platform::sim::SimPlatform;

SimProgram::SimProgram(platform::sim::SimWorld& world, const QString& address, QSize screen) : world_(world) {
  QDir(dir_.path()).mkpath("Directorio Simbolos");
  platform_ = std::make_unique<SimPlatform>(world, address, dir_.path());
  platform_->set_screen(screen);
}

SimProgram::~SimProgram() { platform_.reset(); }

void SimProgram::StartBeforeFirstPaint() {
  world_.Schedule(&platform_->thread(), world_.Now(), [this] {
    // The dialog lives on this task's stack, so dlg() and main_window() are valid only until
    // DoModal returns.
    BrindomaDlg dlg(*platform_);
    dlg_ = &dlg;
    dlg.DoModal();
    dlg_ = nullptr;
    finished_ = true;
  });
  // Runs only this next task; Start then runs everything still pending.
  world_.RunNext();
}

void SimProgram::Start() {
  StartBeforeFirstPaint();
  world_.RunPending();
}

platform::sim::SimWindow& SimProgram::main_window() { return *static_cast<platform::sim::SimWindow*>(dlg_->window()); }

void SimProgram::AddCategory(const QString& name, int pictures, bool with_icon) {
  const QString root = dir_.path() + "/Directorio Simbolos/";
  QDir(root).mkpath(name);
  auto write = [](const QString& path, QColor colour) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
  };
  if (with_icon) write(root + name + ".bmp", QColor(10, 200, 10));
  for (int i = 0; i < pictures; ++i) {
    // Picture 2 becomes "p002.bmp" with hue 74; hues step by 37 modulo 360.
    write(root + name + QString("/p%1.bmp").arg(i, 3, 10, QChar('0')), QColor::fromHsv((i * 37) % 360, 200, 200));
  }
}

void SimProgram::WriteStore(const QByteArray& bytes) {
  QFile file(dir_.path() + "/con_data.cfg");
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes);
}

void SimProgram::OpenCategory(int row) {
  platform_->Do([&] {
    dlg_->category_list()->SetSelection(row);
    dlg_->OpenFramedCategory();
  });
}

void SimProgram::RightClick(QPoint where) { platform_->RightClick(main_window(), where); }

bool SimProgram::Traced(const std::string& line) const {
  const auto& traces = platform_->traces();
  return std::find(traces.begin(), traces.end(), line) != traces.end();
}

}  // namespace brindoma::testing
