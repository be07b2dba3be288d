// libFuzzer entry for the pictures target; see fuzz_targets.h.
#include <QGuiApplication>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brindoma::fuzz::Pictures(data, size);
  return 0;
}
