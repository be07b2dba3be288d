#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "app/brindoma.h"
#include "boards/board_export.h"
#include "boards/board_import.h"
#include "platform/file_system.h"
#include "platform/qt/qt_platform.h"

namespace {

// "brindoma --import FILE" and "brindoma --export FILE.obz": boards in or
// out of the library of the working directory, what was done printed; no
// window opens.
int BoardsFromCommandLine(bool importing, const char* file) {
  brindoma::platform::FileSystem files(QDir::currentPath());
  const QString path = QDir::current().absoluteFilePath(QString::fromLocal8Bit(file));
  QString why, done;
  if (importing) {
    const auto summary = brindoma::ImportBoards(files, files.WorkingDirectory(), path, &why);
    if (summary) done = summary->Text();
  } else {
    const auto summary = brindoma::ExportBoards(files, files.WorkingDirectory(), path, &why);
    if (summary) done = summary->Text();
  }
  if (done.isEmpty()) {
    std::fprintf(stderr, "brindoma: nada foi %s: %s\n", importing ? "importado" : "exportado", qPrintable(why));
    return 1;
  }
  std::printf("%s\n", qPrintable(done));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool importing = argc == 3 && std::strcmp(argv[1], "--import") == 0;
  const bool exporting = argc == 3 && std::strcmp(argv[1], "--export") == 0;
  if (importing || exporting) {
    // Cards are drawn with the library's font, with or without a screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return BoardsFromCommandLine(importing, argv[2]);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brindoma"));
  brindoma::platform::qt::QtPlatform platform;
  return brindoma::Brindoma(platform).Run();
}
