// Real-backend tests wait for what arrives through Qt's event loop: this
// runs the loop until `done` or `ms` have passed, and says whether it is done.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

namespace brindoma::testing {

inline bool SpinUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace brindoma::testing
