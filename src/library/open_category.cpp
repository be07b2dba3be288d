#include "library/open_category.h"

#include <QPainter>

#include "board/board_painter.h"
#include "resources/artwork.h"
#include "speech/framed_item.h"

namespace brindoma {

OpenCategory::OpenCategory(platform::Platform& platform, CategoryPictures::Hooks hooks)
    : working_directory_(platform.Files().WorkingDirectory()),
      library_(platform.Files(), working_directory_, working_directory_ + "Directorio Simbolos/"),
      pictures_(platform, std::move(hooks)) {}

std::vector<QString> OpenCategory::ListFiles(const QString& name, bool* readable) {
  return library_.ListCategoryFiles(name, &folder_, readable);
}

CategoryPictures::Opened OpenCategory::Open(const std::vector<QString>& files, int capacity) {
  const CategoryPictures::Opened opened = pictures_.Open(files);
  Repage(capacity);
  return opened;
}

void OpenCategory::Close() { pictures_.Close(); }

void OpenCategory::NextPage() {
  pages_.Next();
  WantPages();
}

void OpenCategory::Repage(int capacity) {
  pages_.Set(pictures_.count(), capacity);
  WantPages();
}

void OpenCategory::WantPages() {
  pictures_.Want(pages_.first(), pages_.count());
  // The next page is decoded behind it, so that "Mais" shows it at once.
  if (pages_.paged()) pictures_.Want(pages_.first() + pages_.count(), pages_.count());
}

void OpenCategory::PictureLeftOut(int capacity) {
  const int first = pages_.first();
  pages_.Set(pictures_.count(), capacity);
  // The page that held the picture, or the last one if it was the last.
  while (pages_.paged() && pages_.first() + pages_.count() <= first && pages_.first() + pages_.count() < pictures_.count()) {
    pages_.Next();
  }
  WantPages();
}

QString OpenCategory::PictureName(int k) const {
  if (k < 0 || k >= pictures_.count()) return {};
  return SpokenPictureName(pictures_.path(k));
}

void OpenCategory::ClearBoard(QSize size) { board::Refill(board_, size, board::kBoardColour); }

void OpenCategory::DrawBoard(const CellLayout& cells, QSize size) {
  ClearBoard(size);
  QPainter painter(&board_);
  // Pictures are drawn for 64-pixel cells; larger cells grow them smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !cells.classic());
  const QSize side = cells.cell_size();
  painter.drawImage(QRect(cells.BoardCellInBuffer(0), side), resources::Bitmap(resources::kArrowUp));
  painter.drawImage(QRect(cells.BoardCellInBuffer(1), side), resources::Bitmap(resources::kNewLineCell));
  painter.drawImage(QRect(cells.BoardCellInBuffer(2), side), resources::Bitmap(resources::kDeleteCell));
  for (int cell = BoardPages::kFixedCells; cell < pages_.cells(); ++cell) {
    // A picture still being decoded shows the board until it is ready;
    // cells below the board's picture have no pixels to draw into.
    const QRect rect(cells.BoardCellInBuffer(cell), side);
    if (rect.top() >= board_.height()) continue;
    if (cell == pages_.more_cell()) {
      painter.drawImage(rect, resources::Bitmap(resources::kMoreCell));
    } else if (const QImage picture = CellPicture(cell); !picture.isNull()) {
      painter.drawImage(rect, picture);
    }
  }
}

}  // namespace brindoma
