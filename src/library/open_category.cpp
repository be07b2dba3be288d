/*
 * Holds one of four views at a time: a category's pictures, "Recentes" (messages built from
 * picture paths), "Conversa", or the home grid. Each Open method first clears the other views
 * through ForgetRecent and ForgetHome, then sets the pages and asks CategoryPictures for the page
 * on screen through WantPages. DrawBoard paints board_ cell by cell according to the kind of each
 * cell, and is called again as decoded pictures arrive. CellPicture, PictureName and OnPage answer
 * for whichever view is showing, checked in the order home, conversation, recent, category.
 */
#include "library/open_category.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>

#include "board/board_painter.h"
#include "board/cell_words.h"
#include "board/message_cell.h"
#include "resources/artwork.h"
#include "library/symbol_library.h"

namespace brindoma {

// working_directory_ is declared before library_, so it is already set when library_ is built from
// it; reordering the members would break this.
OpenCategory::OpenCategory(platform::Platform& platform, CategoryPictures::Hooks hooks)
    : files_(platform.Files()),
      working_directory_(platform.Files().WorkingDirectory()),
      library_(platform.Files(), working_directory_, working_directory_ + "Directorio Simbolos/"),
      pictures_(platform, std::move(hooks)) {}

std::vector<QString> OpenCategory::ListFiles(const QString& name, bool* readable) {
  return library_.ListCategoryFiles(name, &folder_, readable);
}

CategoryPictures::Opened OpenCategory::Open(const std::vector<QString>& files, int capacity) {
  // Clearing the other views first makes Repage count pictures_.count().
  ForgetRecent();
  ForgetHome();
  const CategoryPictures::Opened opened = pictures_.Open(files);
  // Paging waits for Open, because the count is known only after the headers are probed.
  Repage(capacity);
  return opened;
}

void OpenCategory::Close() {
  pictures_.Close();
  ForgetRecent();
  ForgetHome();
}

QImage OpenCategory::NamedIcon(const QImage& icon, const QString& name) {
  // As the library's pictures are made: the symbol above, its word below,
  // lettered the same way, so that a category reads like its pictures.
  constexpr int kSide = CellLayout::kClassicCell;
  const CellWords words = LetterCellWords(name, kSide - 2);
  QImage cell(kSide, kSide, QImage::Format_RGB32);
  cell.fill(Qt::white);
  QPainter painter(&cell);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  // The symbol is the square left above the word band, less one pixel at the top: for a 64-pixel
  // side and a 16-pixel band it is 47, drawn at x 8, y 1.
  const int symbol = kSide - words.band() - 1;
  if (!icon.isNull()) painter.drawImage(QRect((kSide - symbol) / 2, 1, symbol, symbol), icon);
  painter.setPen(Qt::black);
  DrawCellWords(painter, QRectF(0, kSide - words.band(), kSide, words.band()), words);
  return cell;
}

void OpenCategory::ForgetHome() {
  home_.clear();
  home_cells_.clear();
  pages_.set_home(false);
}

void OpenCategory::OpenHome(std::vector<HomeItem> items, int capacity) {
  pictures_.Close();
  ForgetRecent();
  folder_.clear();
  home_ = std::move(items);
  home_cells_.clear();
  // Home cells are drawn once here; WantPages does nothing for the home grid.
  for (const HomeItem& item : home_) home_cells_.push_back(NamedIcon(item.icon, item.shown));
  pages_.set_home(true);
  pages_.Set(static_cast<int>(home_.size()), capacity);
}

void OpenCategory::OpenConversation(std::vector<ConversationItem> items, int capacity) {
  pictures_.Close();
  ForgetRecent();
  // ForgetRecent empties conversation_, so it must run before the new items are taken.
  ForgetHome();
  folder_.clear();
  conversation_ = std::move(items);
  conversation_cells_.clear();
  for (const ConversationItem& item : conversation_) {
    conversation_cells_.push_back(DrawMessageCell(item.picture, item.words, CellLayout::kClassicCell));
  }
  showing_conversation_ = true;
  pages_.Set(static_cast<int>(conversation_.size()), capacity);
}

void OpenCategory::ForgetRecent() {
  // Leaving "Recentes" leaves "Conversa" too; both are cleared together.
  showing_conversation_ = false;
  conversation_.clear();
  conversation_cells_.clear();
  showing_recent_ = false;
  recent_.clear();
  recent_drawn_.clear();
}

CategoryPictures::Opened OpenCategory::OpenRecent(const std::vector<std::vector<QString>>& messages, int capacity) {
  ForgetRecent();
  ForgetHome();
  showing_recent_ = true;
  folder_.clear();
  for (const auto& message : messages) {
    RecentItem item;
    for (const QString& path : message) {
      if (files_.Exists(working_directory_ + path)) item.paths.push_back(path);
    }
    if (!item.paths.empty()) recent_.push_back(std::move(item));
  }
  // The pictures that show the messages, each decoded once however many
  // messages begin with it, in the order the board shows them.
  std::vector<QString> shown;
  std::set<QString> listed;
  for (const RecentItem& item : recent_) {
    // Only a message's first four pictures show in its cell, and each is listed once: the messages
    // [a b] and [a c] list a, b, c.
    for (size_t i = 0; i < item.paths.size() && i < 4; ++i) {
      if (listed.insert(item.paths[i]).second) shown.push_back(working_directory_ + item.paths[i]);
    }
  }
  pictures_.Open(shown);
  std::map<QString, int> index;
  // Keys are the paths as handed to Open, with the working directory in front; a picture Open
  // refused has no entry and its message shows fewer.
  for (int k = 0; k < pictures_.count(); ++k) index[pictures_.path(k)] = k;
  for (RecentItem& item : recent_) {
    for (size_t i = 0; i < item.paths.size() && i < 4; ++i) {
      if (auto it = index.find(working_directory_ + item.paths[i]); it != index.end()) item.shown.push_back(it->second);
    }
  }
  Repage(capacity);
  CategoryPictures::Opened opened;
  // On "Recentes", shown counts messages, not pictures.
  opened.shown = recent_count();
  return opened;
}

QImage OpenCategory::MessagePicture(const QString& path) const {
  const QString absolute = files_.AbsolutePath(working_directory_ + path);
  // Read again now: a picture removed since the board opened is left out.
  const auto header = platform::FileSystem::Probe(absolute);
  if (!header) return {};
  // A kept cell is used only if the file still matches it; otherwise the picture is decoded now,
  // on this thread.
  if (QImage kept = pictures_.Cached(absolute, *header); !kept.isNull()) return kept;
  return platform::FileSystem::Decode(absolute, QSize(CellLayout::kClassicCell, CellLayout::kClassicCell));
}

void OpenCategory::PrefetchRecent(const std::vector<std::vector<QString>>& messages, int capacity) {
  std::vector<QString> wanted;
  // An estimate of the messages on the first page: with 20 cells, no lead cells and 3 fixed cells
  // it is 16, never less than 1.
  const int page = std::max(1, capacity - pages_.lead_cells() - pages_.fixed_cells() - 1);
  for (int m = 0; m < page && m < static_cast<int>(messages.size()); ++m) {
    for (size_t i = 0; i < messages[m].size() && i < 4; ++i) wanted.push_back(working_directory_ + messages[m][i]);
  }
  pictures_.Prefetch(wanted);
}

std::pair<int, int> OpenCategory::RecentPictures(int first, int count) const {
  // Starting with low above high means that a range with no pictures returns low greater than
  // high, which WantPages checks.
  int low = pictures_.count(), high = -1;
  for (int k = first; k < first + count && k < recent_count(); ++k) {
    for (int shown : recent_[k].shown) {
      low = std::min(low, shown);
      high = std::max(high, shown);
    }
  }
  return {low, high};
}

const OpenCategory::Suggestion* OpenCategory::SuggestionAt(int cell) const {
  // suggestions_ is indexed by the cell number itself; a suggestion cell with no suggestion gives
  // null.
  if (pages_.KindAt(cell) != BoardCell::kSuggestion || cell >= static_cast<int>(suggestions_.size())) return nullptr;
  return &suggestions_[cell];
}

QImage OpenCategory::CellPicture(int cell) const {
  if (pages_.KindAt(cell) == BoardCell::kSuggestion) {
    const Suggestion* suggestion = SuggestionAt(cell);
    if (!suggestion) return {};
    return suggestion->speak() ? resources::Bitmap(resources::kSpeakCell) : suggestion->picture;
  }
  const int k = pages_.PictureAt(cell);
  if (pages_.home()) return k >= 0 && k < static_cast<int>(home_cells_.size()) ? home_cells_[k] : QImage();
  if (showing_conversation_) {
    return k >= 0 && k < static_cast<int>(conversation_cells_.size()) ? conversation_cells_[k] : QImage();
  }
  return showing_recent_ ? RecentCell(k, CellLayout::kClassicCell) : pictures_.picture(k);
}

QImage OpenCategory::RecentCell(int k, int side) const {
  if (k < 0 || k >= recent_count()) return {};
  const std::vector<int>& shown = recent_[k].shown;
  // A cell is drawn again only when its side or its number of decoded pictures has changed since
  // it was last drawn.
  const int ready = static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](int i) { return !pictures_.picture(i).isNull(); }));
  DrawnCell& drawn = recent_drawn_[k];
  if (drawn.side == side && drawn.ready == ready) return drawn.cell;
  // The message's first picture large, its words below it.
  const QImage first = shown.empty() ? QImage() : pictures_.picture(shown[0]);
  const QImage cell = DrawMessageCell(first, PictureName(k), side);
  drawn = {side, ready, cell};
  return cell;
}

void OpenCategory::NextPage() {
  pages_.Next();
  // WantPages runs after Next so that the new page's pictures are asked for first.
  WantPages();
}

void OpenCategory::Repage(int capacity) {
  const int count = pages_.home()           ? static_cast<int>(home_.size())
                    : showing_conversation_ ? static_cast<int>(conversation_.size())
                    : showing_recent_       ? recent_count()
                                            : pictures_.count();
  pages_.Set(count, capacity);
  WantPages();
}

bool OpenCategory::PageShown() const {
  if (pages_.home() || showing_conversation_) return true;
  if (showing_recent_) {
    for (int k = 0; k < static_cast<int>(recent_on_page_.size()); ++k) {
      // recent_on_page_ is indexed by picture, not by message.
      if (recent_on_page_[k] && pictures_.picture(k).isNull()) return false;
    }
    return true;
  }
  for (int k = pages_.first(); k < pages_.first() + pages_.count(); ++k) {
    if (pictures_.picture(k).isNull()) return false;
  }
  return true;
}

bool OpenCategory::OnPage(int k) const {
  if (showing_recent_) return k >= 0 && k < static_cast<int>(recent_on_page_.size()) && recent_on_page_[k];
  return k >= pages_.first() && k < pages_.first() + pages_.count();
}

void OpenCategory::WantPages() {
  if (pages_.home() || showing_conversation_) return;  // made whole when opened
  if (showing_recent_) {
    // Rebuilt for every page, sized to the pictures that are listed.
    recent_on_page_.assign(pictures_.count(), false);
    std::vector<QString> rest;  // the messages' other pictures, for when one is chosen
    for (int k = pages_.first(); k < pages_.first() + pages_.count(); ++k) {
      for (int shown : recent_[k].shown) recent_on_page_[shown] = true;
      // Pictures past a message's fourth do not show in its cell but are prefetched, so
      // MessagePicture finds them cached when the message is chosen.
      for (size_t i = 4; i < recent_[k].paths.size(); ++i) rest.push_back(working_directory_ + recent_[k].paths[i]);
    }
    // When paged, twice the page's messages are covered, so the next page decodes behind this one.
    const auto [low, high] = RecentPictures(pages_.first(), pages_.count() * (pages_.paged() ? 2 : 1));
    if (low <= high) pictures_.Want(low, high - low + 1);
    pictures_.Prefetch(rest);
    return;
  }
  pictures_.Want(pages_.first(), pages_.count());
  // The next page is decoded behind it, so that "Mais" shows it at once.
  if (pages_.paged()) pictures_.Want(pages_.first() + pages_.count(), pages_.count());
}

void OpenCategory::PictureLeftOut(int k, int capacity) {
  if (showing_recent_) {
    // The message keeps its cell; it shows the pictures that are left.
    for (RecentItem& item : recent_) {
      // Indices above k drop by one to follow the erase in CategoryPictures.
      item.shown.erase(std::remove(item.shown.begin(), item.shown.end(), k), item.shown.end());
      for (int& shown : item.shown) shown -= shown > k ? 1 : 0;
    }
    if (k < static_cast<int>(recent_on_page_.size())) recent_on_page_.erase(recent_on_page_.begin() + k);
    // Every drawn cell is discarded, since the picture indices have shifted.
    recent_drawn_.clear();
    return;
  }
  const int first = pages_.first();
  pages_.Set(pictures_.count(), capacity);
  // The page that held the picture, or the last one if it was the last.
  while (pages_.paged() && pages_.first() + pages_.count() <= first && pages_.first() + pages_.count() < pictures_.count()) {
    pages_.Next();
  }
  WantPages();
}

QString OpenCategory::PictureName(int k) const {
  if (pages_.home()) return HomeItemAt(k) ? home_[k].shown : QString();
  if (showing_conversation_) return k >= 0 && k < static_cast<int>(conversation_.size()) ? conversation_[k].words : QString();
  if (showing_recent_) {
    if (k < 0 || k >= recent_count()) return {};
    QStringList words;
    // Each path's spoken name, joined with spaces, so the cell reads the whole message.
    for (const QString& path : recent_[k].paths) words << SpokenPictureName(path);
    return words.join(u' ');
  }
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
  for (int cell = 0; cell < pages_.cells(); ++cell) {
    // A picture still being decoded shows the board until it is ready;
    // cells below the board's picture have no pixels to draw into.
    const QRect rect(cells.BoardCellInBuffer(cell), side);
    // Cells below the bottom of board_ are skipped.
    if (rect.top() >= board_.height()) continue;
    switch (pages_.KindAt(cell)) {
      case BoardCell::kBack: painter.drawImage(rect, resources::Bitmap(resources::kArrowUp)); break;
      case BoardCell::kNewLine: painter.drawImage(rect, resources::Bitmap(resources::kNewLineCell)); break;
      case BoardCell::kDelete: painter.drawImage(rect, resources::Bitmap(resources::kDeleteCell)); break;
      case BoardCell::kSpeak: painter.drawImage(rect, resources::Bitmap(resources::kSpeakCell)); break;
      case BoardCell::kMore: painter.drawImage(rect, resources::Bitmap(resources::kMoreCell)); break;
      case BoardCell::kPicture:
        if (showing_recent_) {
          // Drawn at the cell's own size, so that larger cells show the four
          // pictures as sharp as the board's others.
          painter.drawImage(rect.topLeft(), RecentCell(pages_.PictureAt(cell), side.width()));
          break;
        }
        // On larger cells, each conversation cell is drawn afresh at the cell's size; on classic
        // cells the 64-pixel cell made at opening is used through CellPicture.
        if (showing_conversation_ && !cells.classic()) {
          const int k = pages_.PictureAt(cell);
          if (k >= 0 && k < static_cast<int>(conversation_.size())) {
            painter.drawImage(rect.topLeft(), DrawMessageCell(conversation_[k].picture, conversation_[k].words, side.width()));
          }
          break;
        }
        [[fallthrough]];
      case BoardCell::kSuggestion:
        // A null picture leaves the cell in the board's colour.
        if (const QImage picture = CellPicture(cell); !picture.isNull()) painter.drawImage(rect, picture);
        break;
      case BoardCell::kNone: break;
    }
  }
}

}  // namespace brindoma
