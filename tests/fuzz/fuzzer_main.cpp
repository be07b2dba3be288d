// The libFuzzer entry of one target; FUZZ_TARGET names it (see
// fuzz_targets.h), as CMake builds this file once for each.
#include <QGuiApplication>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brindoma::fuzz::FUZZ_TARGET(data, size);
  return 0;
}
