// A whole program copy on the simulated backend, for scenario tests.
//
//   SimWorld world;
//   SimProgram a(world, "10.0.0.1");   // its own temporary working directory
//   a.Start();                          // runs until the main window is up
//   world.RunFor(1000);
//   a.RightClick();                     // on the main window's own surface
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/brindoma_dlg.h"
#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_window.h"
#include "platform/sim/sim_world.h"

namespace brindoma::testing {

class SimProgram {
 public:
  SimProgram(platform::sim::SimWorld& world, const QString& address, QSize screen = QSize(1024, 768));
  ~SimProgram();

  // Starts the program; the main window is up and shown when this returns.
  void Start();
  // Starts it, but stops before the first paint.
  void StartBeforeFirstPaint();

  QString dir() const { return dir_.path() + "/"; }
  // Makes "Directorio Simbolos/<category>/" with `pictures` pictures.
  void AddCategory(const QString& name, int pictures, bool with_icon = true);
  void WriteStore(const QByteArray& bytes);
  // Opens the category in list row `row` onto the board, as a press on the
  // list would (the scan's mode flags are the caller's).
  void OpenCategory(int row = 1);

  platform::sim::SimPlatform& platform() { return *platform_; }
  BrindomaDlg& dlg() { return *dlg_; }
  platform::sim::SimWindow& main_window();
  platform::sim::SimWindow* top() { return platform_->TopWindow(); }
  bool finished() const { return finished_; }
  // The delegate of the topmost window, when it is of type T.
  template <typename T>
  T* Top() {
    auto* window = top();
    return window ? dynamic_cast<T*>(window->delegate()) : nullptr;
  }

  void RightClick(QPoint where = QPoint(600, 300));
  void PressSwitch() { platform_->PressSwitch(); }
  std::vector<std::string> traces() const { return platform_->traces(); }
  bool Traced(const std::string& line) const;

 private:
  platform::sim::SimWorld& world_;
  QTemporaryDir dir_;
  std::unique_ptr<platform::sim::SimPlatform> platform_;
  BrindomaDlg* dlg_ = nullptr;
  bool finished_ = false;
};

}  // namespace brindoma::testing
