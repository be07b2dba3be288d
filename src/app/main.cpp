#include <QApplication>

#include "app/brindoma.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brindoma"));
  brindoma::platform::qt::QtPlatform platform;
  return brindoma::Brindoma(platform).Run();
}
