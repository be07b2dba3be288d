// The symbol library and the category open on the board: its folder, its
// pictures (see CategoryPictures), its pages, its pictures' names, and the
// board's own picture of the page on screen, which the main window copies.
// "Recentes" opens here too: each of its cells is a message the user said,
// shown by its first picture and its words; so does "Conversa", the
// partner's lines of the last call.
//
//   OpenCategory category(platform, hooks);
//   files = category.ListFiles("Comida", &readable);
//   category.Open(files, capacity);          // the first page, framed at once
//   category.DrawBoard(cells, board_size);   // again as pictures arrive
//   if (cell == category.pages().more_cell()) category.NextPage();
#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "board/board_pages.h"
#include "board/cell_layout.h"
#include "library/category_pictures.h"
#include "library/symbol_library.h"

namespace brindoma {

class OpenCategory {
 public:
  OpenCategory(platform::Platform& platform, CategoryPictures::Hooks hooks);

  // Where the program started, ending in "/"; the library is inside it.
  const QString& working_directory() const { return working_directory_; }
  SymbolLibrary& library() { return library_; }

  // The picture files of category `name`, and that category's folder from
  // now on; `readable` says whether it could be entered.
  std::vector<QString> ListFiles(const QString& name, bool* readable);
  // Shows `files` on a board of `capacity` cells, from the first page.
  CategoryPictures::Opened Open(const std::vector<QString>& files, int capacity);
  void Close();
  // Opens "Recentes": `messages` (picture paths relative to the working
  // directory), one cell each. A picture no longer in the library is left
  // out of its message, and a message left with none is not shown.
  CategoryPictures::Opened OpenRecent(const std::vector<std::vector<QString>>& messages, int capacity);
  bool showing_recent() const { return showing_recent_; }
  // Opens "Conversa": the partner's lines of the last call, one cell each,
  // its first picture with its words.
  struct ConversationItem {
    QImage picture;
    QString words;
  };
  void OpenConversation(std::vector<ConversationItem> items, int capacity);
  bool showing_conversation() const { return showing_conversation_; }
  // The home grid: a cell for each item, "Recentes" (an empty folder) and
  // the categories, their icons with their names.
  struct HomeItem {
    QString shown;
    QString folder;  // empty: a category of messages ("Recentes", "Conversa"), told by its name
    QImage icon;
  };
  void OpenHome(std::vector<HomeItem> items, int capacity);
  bool showing_home() const { return pages_.home(); }
  // The item picture k of the home grid stands for.
  const HomeItem* HomeItemAt(int k) const { return k >= 0 && k < static_cast<int>(home_.size()) ? &home_[k] : nullptr; }
  // Decodes in the background what the first page of "Recentes" (on a board
  // of `capacity` cells) will show, so that it shows at once when opened.
  void PrefetchRecent(const std::vector<std::vector<QString>>& messages, int capacity);
  // The message of item k of "Recentes": its pictures' paths, relative.
  const std::vector<QString>& RecentMessage(int k) const { return recent_.at(k).paths; }
  int recent_count() const { return static_cast<int>(recent_.size()); }
  // A picture of a message (path relative to the working directory) at
  // 64 x 64: kept from its decode in the background while the board is
  // open, read now otherwise; null when it is no longer in the library.
  QImage MessagePicture(const QString& path) const;
  // The next page (after the last, the first), its pictures wanted first.
  void NextPage();
  // The same category on a board of another size, from the first page.
  void Repage(int capacity);
  // Picture k left out: the pages are made again, staying near where they were.
  void PictureLeftOut(int k, int capacity);
  // Whether picture k stands on the page on screen (on "Recentes": shows
  // one of its messages).
  bool OnPage(int k) const;
  // Every picture the page on screen shows is decoded.
  bool PageShown() const;

  const BoardPages& pages() const { return pages_; }
  const CategoryPictures& pictures() const { return pictures_; }
  const QString& folder() const { return folder_; }
  // Item k as it is said: a picture's file name without number or
  // extension; on "Recentes", the whole message.
  QString PictureName(int k) const;
  // The picture board cell `cell` shows at 64 x 64; null for a fixed cell,
  // "Mais", or a picture still being decoded.
  QImage CellPicture(int cell) const;
  // "Falar" stands on every board from the next one opened.
  void set_speak_cell(bool shown) { pages_.set_speak_cell(shown); }
  // A row of `count` suggestions heads every board from the next one opened.
  void set_suggestion_cells(int count) { pages_.set_suggestions(count); }
  // What the suggestion cells show now, first to last: a picture of the
  // library (at 64 x 64, with its path relative to the working directory),
  // or "Falar".
  struct Suggestion {
    QString path;  // empty: "Falar"
    QImage picture;
    bool speak() const { return path.isEmpty(); }
  };
  void set_suggestions(std::vector<Suggestion> suggestions) { suggestions_ = std::move(suggestions); }
  // The suggestion board cell `cell` shows; null when it shows none.
  const Suggestion* SuggestionAt(int cell) const;

  // The board's picture: the fixed cells, the page's pictures and "Mais".
  const QImage& board() const { return board_; }
  void DrawBoard(const CellLayout& cells, QSize size);
  // The board's picture with nothing on it.
  void ClearBoard(QSize size);

 private:
  // The page on screen, then the next one.
  void WantPages();
  // Back to showing no "Recentes".
  void ForgetRecent();
  // Back to showing no home grid.
  void ForgetHome();
  // A category's cell on the home grid: its icon above its name.
  static QImage NamedIcon(const QImage& icon, const QString& name);

  platform::FileSystem& files_;
  QString working_directory_;
  SymbolLibrary library_;
  CategoryPictures pictures_;
  BoardPages pages_;
  // A message of "Recentes": its pictures, and which of the category's
  // pictures (decoded as any category's) show it.
  struct RecentItem {
    std::vector<QString> paths;
    std::vector<int> shown;  // up to four
  };
  // The lowest and highest picture shown by items first to first + count - 1.
  std::pair<int, int> RecentPictures(int first, int count) const;
  // Item k of "Recentes" as a cell `side` pixels wide.
  QImage RecentCell(int k, int side) const;

  QString folder_;
  QImage board_;
  std::vector<Suggestion> suggestions_;
  std::vector<HomeItem> home_;
  std::vector<QImage> home_cells_;  // each item's icon with its name, 64 x 64
  bool showing_recent_ = false;
  bool showing_conversation_ = false;
  std::vector<ConversationItem> conversation_;
  std::vector<QImage> conversation_cells_;  // 64 x 64
  std::vector<RecentItem> recent_;
  std::vector<bool> recent_on_page_;  // by picture: shows a message of the page on screen
  // Cells of "Recentes" as last drawn, by message: its side, how many of its
  // pictures were ready, the cell. Each picture that arrives redraws the
  // board, and only the cells it belongs to are made again.
  struct DrawnCell {
    int side = 0;
    int ready = -1;
    QImage cell;
  };
  mutable std::map<int, DrawnCell> recent_drawn_;
};

}  // namespace brindoma
