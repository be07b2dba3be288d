// The main window's moves through the symbol library: the category list,
// opening a category onto the board and closing it again.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "resources/artwork.h"

namespace brindoma {

std::vector<MessageCategory> BrindomaDlg::MessageCategories() const {
  // What was said before comes first, once there is something.
  std::vector<MessageCategory> shown;
  if (!recent_.messages().empty()) shown.push_back(MessageCategory::kRecent);
  if (preferences().keep_conversation && !conversation_.PartnerLines().empty()) {
    shown.push_back(MessageCategory::kConversation);
  }
  return shown;
}

namespace {

QString MessageCategoryName(MessageCategory category) {
  return category == MessageCategory::kRecent ? QStringLiteral("Recentes") : QStringLiteral("Conversa");
}

QImage MessageCategoryIcon(MessageCategory category) {
  return resources::Bitmap(category == MessageCategory::kRecent ? resources::kRecentIcon : resources::kConversationIcon);
}

}  // namespace

void BrindomaDlg::OpenMessageCategory(MessageCategory category) {
  if (category == MessageCategory::kRecent) OpenRecent();
  else OpenConversation();
}

void BrindomaDlg::ListCategories() {
  category_list_->Clear();
  category_list_->AddRow(QStringLiteral("Voltar ao Menu"), resources::Bitmap(resources::kArrowUp));
  for (MessageCategory category : MessageCategories()) {
    category_list_->AddRow(MessageCategoryName(category), MessageCategoryIcon(category));
  }
  bool root_found = true, passing = false;
  const auto categories = category_.library().ListCategories(&root_found, &passing);
  if (!root_found) {
    notices_.Tell(CarerNotices::Topic::kFiles, QStringLiteral("Não foi possivel localizar o directório"));
  }
  if (passing) {
    // Too many files open for a moment: the list as it was stays, and the
    // library is read again shortly.
    notices_.Tell(CarerNotices::Topic::kFiles, QStringLiteral("a biblioteca não se leu agora; será lida de novo"));
    if (!library_retry_timer_) {
      library_retry_timer_ = platform_.StartTimer(kLibraryRetryMs, [this] {
        platform_.StopTimer(library_retry_timer_);
        library_retry_timer_ = 0;
        if (window_ && scanner_.mode() != ScanMode::kBoard) ListCategories();
      });
    }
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
  for (const QString& path : category_.ListFiles(category, &readable)) {
    category_list_->AddRow(path);
  }
  if (!readable) {
    // An empty board would say nothing of why; the carer hears it once.
    Trace("categoria ilegivel: " + category.toStdString());
    if (category_.library().FirstReportOf(category)) {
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
  const CategoryPictures::Opened opened = category_.Open(paths, BoardCapacity());
  DrawBoardPage();
  ScanBoard();
  if ((opened.refused || opened.beyond_limit) &&
      category_.library().FirstReportOf(category + QStringLiteral("/imagens"))) {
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
  Trace("Tamanho do hbmp_array=", static_cast<long long>(category_.pictures().count()));
}

void BrindomaDlg::OnPictureReady(int k) {
  if (scanner_.mode() != ScanMode::kBoard || !category_.OnPage(k)) return;
  DrawBoardPage();
  window_->InvalidateAll();
}

void BrindomaDlg::OnPictureLeftOut(int k) {
  if (scanner_.mode() != ScanMode::kBoard) return;
  // The cells after it move up one: the board is laid out again.
  category_.PictureLeftOut(k, BoardCapacity());
  DrawBoardPage();
  if (scanner_.board_cell_count() != category_.pages().cells()) ScanBoard();
  window_->InvalidateAll();
}

int BrindomaDlg::BoardCapacity() const { return screen_.cells().BoardCapacity(screen_.height()); }

void BrindomaDlg::DrawBoardPage() { category_.DrawBoard(screen_.cells(), screen_.board_size()); }

void BrindomaDlg::OpenFramedCategory() {
  const int row = category_list_->Selection();
  if (row < 1) return;
  // The list is made again whenever "Recentes" or "Conversa" comes or goes.
  const std::vector<MessageCategory> listed = MessageCategories();
  if (row - 1 < static_cast<int>(listed.size())) {
    OpenMessageCategory(listed[row - 1]);
    return;
  }
  const int library_row = row - 1 - static_cast<int>(listed.size());
  // The row shows the category; the folder may carry an order number too.
  const QString folder = category_.library().FolderAt(library_row);
  ListCategoryFiles(folder.isEmpty() ? category_list_->RowAt(row).text : folder);
  category_list_->SetVisible(false);
  ReadFiles(folder.isEmpty() ? category_list_->RowAt(row).text : folder);
  window_->InvalidateAll();
}

void BrindomaDlg::OpenRecent() {
  category_list_->Clear();
  category_list_->SetVisible(false);
  category_.OpenRecent(recent_.messages(), BoardCapacity());
  DrawBoardPage();
  ScanBoard();
  Trace("recentes: " + std::to_string(category_.recent_count()) + " mensagem(ns)");
  window_->InvalidateAll();
}

void BrindomaDlg::OpenConversation() {
  category_list_->Clear();
  category_list_->SetVisible(false);
  std::vector<OpenCategory::ConversationItem> items;
  for (const ConversationLog::Line* line : conversation_.PartnerLines()) {
    items.push_back({line->pictures.front(), line->Text()});
  }
  category_.OpenConversation(std::move(items), BoardCapacity());
  DrawBoardPage();
  ScanBoard();
  Trace("conversa: " + std::to_string(conversation_.PartnerLines().size()) + " linha(s) de " +
        conversation_.partner().toStdString());
  window_->InvalidateAll();
}

void BrindomaDlg::SayConversationLine(int k) {
  const std::vector<const ConversationLog::Line*> lines = conversation_.PartnerLines();
  if (k < 0 || k >= static_cast<int>(lines.size())) return;
  const QString text = lines[k]->Text();
  Trace("conversa: escolhida: " + text.toStdString());
  if (!text.isEmpty()) announcer_.SayMessage(text);
}

void BrindomaDlg::OpenHomeGrid() {
  std::vector<OpenCategory::HomeItem> items;
  for (MessageCategory category : MessageCategories()) {
    // An empty folder: the item is a message category, told by its name.
    items.push_back({MessageCategoryName(category), {}, MessageCategoryIcon(category)});
  }
  bool root_found = true, passing = false;
  for (const auto& category : category_.library().ListCategories(&root_found, &passing)) {
    items.push_back({category.shown, category.name, category.icon});
  }
  if (!root_found) {
    notices_.Tell(CarerNotices::Topic::kFiles, QStringLiteral("Não foi possivel localizar o directório"));
  }
  category_list_->Clear();
  category_list_->SetVisible(false);
  category_.OpenHome(std::move(items), BoardCapacity());
  DrawBoardPage();
  ScanBoard();
  scanner_.FrameBoardCell(0);  // a new board: framed from its first cell
  window_->InvalidateAll();
}

void BrindomaDlg::OpenHomeItem(int k) {
  const OpenCategory::HomeItem* item = category_.HomeItemAt(k);
  if (!item) return;
  if (item->folder.isEmpty()) {
    OpenMessageCategory(item->shown == MessageCategoryName(MessageCategory::kRecent) ? MessageCategory::kRecent
                                                                                     : MessageCategory::kConversation);
  } else {
    const QString folder = item->folder;  // the home grid goes as the category opens
    ListCategoryFiles(folder);
    ReadFiles(folder);
  }
  scanner_.FrameBoardCell(0);  // a new board: framed from its first cell
  window_->InvalidateAll();
}

void BrindomaDlg::BackToMenu() {
  HideCursors();
  if (category_.showing_home()) {
    category_.Close();
    category_list_->SetVisible(true);
    ListCategories();
  }
  scanner_.ShowMenu();
  scanner_.StepMenu();  // back on "Sair", framed at once
  // One frame at a time: the list's highlight goes while the menu scans.
  if (scan_frame_.high()) category_list_->SetSelection(-1);
  window_->InvalidateAll();
}

void BrindomaDlg::CloseCategory() {
  if (preferences().home == HomeView::kGrid) {
    category_.Close();
    OpenHomeGrid();
    return;
  }
  scanner_.CloseBoard();
  category_list_->SetVisible(true);
  ListCategories();
  window_->InvalidateAll();
  window_->UpdateNow();
  category_.Close();
}

}  // namespace brindoma
