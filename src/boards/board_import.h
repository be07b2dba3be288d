// Boards from other AAC programs into the symbol library: an Open Board
// Format board (.obf) or a zip of boards and images (.obz). Each board
// reached from the root becomes a category; its word buttons become its
// pictures, in the grid's order, with the library's leading numbers, each
// file named after what the button says (its vocalization when it differs
// from its label: the program says a picture's name); a button with no
// usable image gets a card with its label. Nothing from a
// URL is fetched; actions and sounds are left out, and listed.
//
// An imported file is untrusted: every count and size is bounded before
// anything is written; entries can't name a way out (no "..", absolute
// paths or links); an image's header is checked as the library's are. All
// is written into a folder of its own first and then moved into the
// library, so a refused or failed import leaves the library as it was.
// It touches only files: run it away from the window's thread.
//
//   QString why;
//   auto summary = ImportBoards(files, working_directory, "/media/comida.obz", &why);
//   if (summary) std::puts(qPrintable(summary->Text()));
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/file_system.h"

namespace brindoma {

struct ImportLimits {
  qint64 file_bytes = 64 * 1024 * 1024;
  int entries = 4000;
  qint64 unpacked_bytes = 256 * 1024 * 1024;
  int ratio = 100;  // unpacked to packed, for entries over 1 MB
  int boards = 200;
  int buttons = 5000;
  qint64 image_bytes = 8 * 1024 * 1024;
};

struct ImportSummary {
  QStringList categories;  // as named in the library
  int pictures = 0;
  int cards = 0;           // pictures drawn with their word
  QStringList left_out;    // what, and why
  // In Portuguese, for the carer.
  QString Text() const;
};

std::optional<ImportSummary> ImportBoards(platform::FileSystem& files, const QString& working_directory,
                                          const QString& file, QString* why, const ImportLimits& limits = {});

}  // namespace brindoma
