// The main window's moves through the symbol library: the category list,
// opening a category onto the board and closing it again.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "library/symbol_library.h"
#include "library/category_pictures.h"
#include "resources/artwork.h"

namespace brindoma {

void BrindomaDlg::ListCategories() {
  category_list_->Clear();
  category_list_->AddRow(QStringLiteral("Voltar ao Menu"), resources::Bitmap(resources::kArrowUp));
  bool root_found = true;
  const auto categories = library_->ListCategories(&root_found);
  if (!root_found) {
    notices_.Tell(CarerNotices::Topic::kFiles, QStringLiteral("Não foi possivel localizar o directório"));
  }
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
      notices_.Tell(CarerNotices::Topic::kFiles, QStringLiteral("Não foi possivel abrir a categoria \"%1\"").arg(category));
    }
  }
}

void BrindomaDlg::ReadFiles(const QString& category) {
  Trace("-------- ReadFiles() --------");
  std::vector<QString> paths;
  for (int row = 0; row < category_list_->RowCount(); ++row) paths.push_back(category_list_->RowAt(row).text);
  // Only the headers are read now: the board is framed at once, and each
  // picture shows when it has been decoded.
  const CategoryPictures::Opened opened = pictures_->Open(paths);
  board_pages_.Set(pictures_->count(), BoardCapacity());
  pictures_->Want(board_pages_.first(), board_pages_.count());
  DrawBoardPage();
  scanner_.ShowBoard(board_pages_.cells());
  if ((opened.refused || opened.beyond_limit) && library_->FirstReportOf(category + QStringLiteral("/imagens"))) {
    QStringList said;
    if (opened.refused) said << QStringLiteral("%1 imagem(ns) de \"%2\" não se pode(m) ler").arg(opened.refused).arg(category);
    if (opened.beyond_limit) {
      said << QStringLiteral("\"%1\" tem mais de %2 imagens: %3 ficam de fora")
                  .arg(category)
                  .arg(CategoryPictures::kMaxPictures)
                  .arg(opened.beyond_limit);
    }
    notices_.Tell(CarerNotices::Topic::kFiles, said.join(QStringLiteral("; ")));
  }
  Trace("Saiu do ReadFiles()");
  Trace("Tamanho do hbmp_array=", static_cast<long long>(pictures_->count()));
}

void BrindomaDlg::OnPictureReady(int k) {
  if (scanner_.mode() != ScanMode::kBoard) return;
  if (k < board_pages_.first() || k >= board_pages_.first() + board_pages_.count()) return;
  DrawBoardPage();
  window_->InvalidateAll();
}

void BrindomaDlg::OnPictureLeftOut(int k) {
  if (scanner_.mode() != ScanMode::kBoard) return;
  // The cells after it move up one: the board is laid out again.
  const int first = board_pages_.first();
  board_pages_.Set(pictures_->count(), BoardCapacity());
  while (board_pages_.first() + board_pages_.count() <= std::min(first, pictures_->count() - 1) &&
         board_pages_.paged()) {
    board_pages_.Next();
  }
  (void)k;
  pictures_->Want(board_pages_.first(), board_pages_.count());
  DrawBoardPage();
  if (scanner_.board_cell_count() != board_pages_.cells()) scanner_.ShowBoard(board_pages_.cells());
  window_->InvalidateAll();
}

int BrindomaDlg::BoardCapacity() const {
  return screen_.cells().BoardCapacity(screen_.height());
}

void BrindomaDlg::DrawBoardPage() {
  board::Refill(board_buffer, screen_.board_size(), board::kBoardColour);
  QPainter painter(&board_buffer);
  // Pictures are drawn for 64-pixel cells; larger cells grow them smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !screen_.cells().classic());
  const QSize side = screen_.cells().cell_size();
  painter.drawImage(QRect(screen_.cells().BoardCellInBuffer(0), side), resources::Bitmap(resources::kArrowUp));
  painter.drawImage(QRect(screen_.cells().BoardCellInBuffer(1), side), resources::Bitmap(resources::kNewLineCell));
  painter.drawImage(QRect(screen_.cells().BoardCellInBuffer(2), side), resources::Bitmap(resources::kDeleteCell));
  for (int cell = BoardPages::kFixedCells; cell < board_pages_.cells(); ++cell) {
    const int k = board_pages_.PictureAt(cell);
    // A picture still being decoded shows the board until it is ready;
    // cells below the board's picture have no pixels to draw into.
    const QRect rect(screen_.cells().BoardCellInBuffer(cell), side);
    if (rect.top() >= board_buffer.height()) continue;
    if (cell == board_pages_.more_cell()) {
      painter.drawImage(rect, resources::Bitmap(resources::kMoreCell));
    } else if (const QImage picture = pictures_->picture(k); !picture.isNull()) {
      painter.drawImage(rect, picture);
    }
  }
}

void BrindomaDlg::OpenCategory() {
  const int row = category_list_->Selection();
  if (row < 1) return;
  // The row shows the category; the folder may carry an order number too.
  const QString folder = library_->FolderAt(row - 1);
  ListCategoryFiles(folder.isEmpty() ? category_list_->RowAt(row).text : folder);
  category_list_->SetVisible(false);
  ReadFiles(folder.isEmpty() ? category_list_->RowAt(row).text : folder);
  window_->InvalidateAll();
}

void BrindomaDlg::CloseCategory() {
  scanner_.CloseBoard();
  category_list_->SetVisible(true);
  ListCategories();
  window_->InvalidateAll();
  window_->UpdateNow();
  pictures_->Close();
}

}  // namespace brindoma
