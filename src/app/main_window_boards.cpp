// Boards in and out from the carer's menu. The work reads and writes files
// only, so it runs away from the window's thread: the scan goes on, and the
// carer sees what was done when it ends.
#include "app/brindoma_dlg.h"
#include "boards/board_export.h"
#include "boards/board_import.h"

namespace brindoma {

void BrindomaDlg::ImportBoardsFromMenu() {
  if (exchanging_boards_) return;
  const auto file = platform_.ChooseFile(window_.get(), QStringLiteral("Quadros (OBF, OBZ)"), QStringLiteral("*.obf *.obz"));
  if (!file) return;
  exchanging_boards_ = true;
  const QString directory = working_directory();
  const QString path = *file;
  board_work_ = platform_.RunInBackground([this, directory, path]() -> std::function<void()> {
    platform::FileSystem files(directory);
    QString why;
    const auto summary = ImportBoards(files, files.WorkingDirectory(), path, &why);
    return [this, summary, why] {
      exchanging_boards_ = false;
      const QString said = summary ? summary->Text() : QStringLiteral("Nada foi importado: %1.").arg(why);
      Trace("quadros: " + said.toStdString());
      // The new categories show at once, wherever the categories are shown.
      if (summary && window_ && scanner_.mode() != ScanMode::kBoard) ListCategories();
      if (summary && window_ && category_.showing_home()) OpenHomeGrid();
      platform_.ShowMessageBox(window_.get(), said, platform::MessageBoxButtons::kOk);
    };
  });
}

void BrindomaDlg::ExportBoardsFromMenu() {
  if (exchanging_boards_) return;
  const QString directory = working_directory();
  auto chosen = platform_.ChooseSaveFile(window_.get(), QStringLiteral("Quadros (OBZ)"), QStringLiteral("obz"),
                                         directory + QStringLiteral("quadros-brindoma.obz"));
  if (!chosen) return;
  if (!chosen->endsWith(QStringLiteral(".obz"), Qt::CaseInsensitive)) *chosen += QStringLiteral(".obz");
  exchanging_boards_ = true;
  const QString path = *chosen;
  board_work_ = platform_.RunInBackground([this, directory, path]() -> std::function<void()> {
    platform::FileSystem files(directory);
    QString why;
    const auto summary = ExportBoards(files, files.WorkingDirectory(), path, &why);
    return [this, summary, why, path] {
      exchanging_boards_ = false;
      const QString said = summary ? summary->Text() + QStringLiteral("\nFicheiro: %1").arg(path)
                                   : QStringLiteral("Nada foi exportado: %1.").arg(why);
      Trace("quadros: " + said.toStdString());
      platform_.ShowMessageBox(window_.get(), said, platform::MessageBoxButtons::kOk);
    };
  });
}

}  // namespace brindoma
