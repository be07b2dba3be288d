// The main window's moves through the symbol library: the category list,
// opening a category onto the board and closing it again.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_geometry.h"
#include "library/symbol_library.h"
#include "resources/artwork.h"

namespace brindoma {

void BrindomaDlg::ListCategories() {
  category_list_->Clear();
  category_list_->AddRow(QStringLiteral("Voltar ao Menu"), resources::Bitmap(resources::kArrowUp));
  bool root_found = true;
  const auto categories = library_->ListCategories(&root_found);
  if (!root_found) ShowMessage(QStringLiteral("Não foi possivel localizar o directório"));
  for (const auto& category : categories) {
    if (category.undecodable) Trace("nome de categoria ilegivel, mostrado como: " + category.name.toStdString());
    category_list_->AddRow(category.shown, category.icon);
  }
}

void BrindomaDlg::ListCategoryFiles(const QString& name) {
  // The name may be a row of the list about to be emptied: keep a copy.
  const QString category = name;
  category_list_->Clear();
  bool readable = true;
  for (const QString& path : library_->ListCategoryFiles(category, &category_path, &readable)) {
    category_list_->AddRow(path);
  }
  if (!readable) {
    // An empty board would say nothing of why; the carer hears it once.
    Trace("categoria ilegivel: " + category.toStdString());
    if (library_->FirstReportOf(category)) {
      ShowMessage(QStringLiteral("Não foi possivel abrir a categoria \"%1\".").arg(category));
    }
  }
}

void BrindomaDlg::ReadFiles() {
  Trace("-------- ReadFiles() --------");
  board::Refill(board_buffer, BoardSize(), board::kBoardColour);
  for (int row = 0; row < category_list_->RowCount(); ++row) {
    hbmp_array.push_back(library_->LoadPicture(category_list_->RowAt(row).text));
  }
  QPainter painter(&board_buffer);
  painter.drawImage(geometry::BoardCellInBuffer(0), resources::Bitmap(resources::kArrowUp));
  painter.drawImage(geometry::BoardCellInBuffer(1), resources::Bitmap(resources::kNewLineCell));
  painter.drawImage(geometry::BoardCellInBuffer(2), resources::Bitmap(resources::kDeleteCell));
  for (size_t k = 0; k < hbmp_array.size(); ++k) {
    // A picture that could not be loaded keeps its cell, showing the board;
    // cells below the board's picture have no pixels to draw into.
    const QRect cell(geometry::BoardCellInBuffer(static_cast<int>(k) + 3), QSize(64, 64));
    if (hbmp_array[k].isNull() || cell.top() >= board_buffer.height()) continue;
    painter.drawImage(cell, hbmp_array[k]);
  }
  painter.end();
  scanner_.ShowBoard(static_cast<int>(hbmp_array.size()) + 3);
  Trace("Saiu do ReadFiles()");
  Trace("Tamanho do hbmp_array=", static_cast<long long>(hbmp_array.size()));
}

void BrindomaDlg::OpenCategory() {
  const int row = category_list_->Selection();
  if (row < 1) return;
  // The row shows the category; the folder may carry an order number too.
  const QString folder = library_->FolderAt(row - 1);
  ListCategoryFiles(folder.isEmpty() ? category_list_->RowAt(row).text : folder);
  category_list_->SetVisible(false);
  ReadFiles();
  window_->InvalidateAll();
}

void BrindomaDlg::CloseCategory() {
  scanner_.CloseBoard();
  category_list_->SetVisible(true);
  ListCategories();
  window_->InvalidateAll();
  window_->UpdateNow();
  hbmp_array.clear();
}

}  // namespace brindoma
