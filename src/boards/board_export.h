// The symbol library out, as the Open Board Format's zip (.obz) other AAC
// programs read: a manifest, a root board named after the library with a
// button per category (its icon, linked by path), and a board per category
// with its pictures in the board's order, each with its word and its
// picture as a 64 x 64 PNG. Locale pt-PT; licences from the library's
// attribution (the bundled pictures: OpenMoji, CC BY-SA 4.0). It touches
// only files: run it away from the window's thread.
//
//   QString why;
//   auto exported = ExportBoards(files, working_directory, "/tmp/brindoma.obz", &why);
#pragma once

#include <QString>
#include <optional>

#include "platform/file_system.h"

namespace brindoma {

struct ExportSummary {
  int categories = 0;
  int pictures = 0;
  QString Text() const;
};

std::optional<ExportSummary> ExportBoards(platform::FileSystem& files, const QString& working_directory,
                                          const QString& out_path, QString* why);

}  // namespace brindoma
