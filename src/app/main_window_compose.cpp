// The message being composed: what a board cell does to the compose area,
// and how each edit reaches the peer.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "library/symbol_library.h"

namespace brindoma {

namespace {

void TraceBreaks(BrindomaDlg& dlg, const std::string& prefix, const std::vector<LineBreak>& breaks) {
  dlg.Trace(prefix + "O Tamanho do new_line_reference=", static_cast<long long>(breaks.size()));
  for (const LineBreak& entry : breaks) {
    dlg.Trace(prefix + "temp_cr_reference.line_number=", entry.line_number);
    dlg.Trace(prefix + "temp_cr_reference.row_number=", entry.row_number);
  }
}

}  // namespace

QImage BrindomaDlg::CaptureBoardCell(int cell) {
  // The cell as the window shows it, read from the window's own surface so
  // that nothing lying over the window ends up in the message.
  const QRect rect(screen_.cells().BoardCellOnWindow(cell), screen_.cells().cell_size());
  if (QRect(QPoint(0, 0), window_->Surface().size()).contains(rect)) return window_->Surface().copy(rect);
  return ClassicCellPicture(cell);
}

QImage BrindomaDlg::ClassicCellPicture(int cell) const {
  // What a 64-pixel board shows in the cell: the picture on the board's blue.
  return ComposeCell(category_.CellPicture(cell), true);
}

QImage BrindomaDlg::ComposeCell(const QImage& picture, bool classic) const {
  const QSize side = classic ? QSize(CellLayout::kClassicCell, CellLayout::kClassicCell) : screen_.cells().cell_size();
  QImage cell(side, QImage::Format_RGB32);
  cell.fill(board::kBoardColour);
  if (!picture.isNull()) {
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, side.width() != picture.width());
    painter.drawImage(QRect(QPoint(0, 0), side), picture);
  }
  return cell;
}

void BrindomaDlg::ApplyBoardCell() {
  const int cell = scanner_.board_cell();
  const BoardPages& pages = category_.pages();
  QImage picture;
  QString chosen;  // the chosen picture's name
  switch (pages.KindAt(cell)) {
    case BoardCell::kBack:
      if (category_.showing_home()) BackToMenu();
      else CloseCategory();
      return;
    case BoardCell::kMore:
      // The next page, framed at its first picture: a press right after
      // "Mais" chooses a picture, never a fixed cell.
      category_.NextPage();
      DrawBoardPage();
      ScanBoard();
      scanner_.FrameBoardCell(pages.first_picture_cell());
      window_->InvalidateAll();
      return;
    case BoardCell::kSpeak:
      SpeakLine();
      LineEdited();
      return;
    case BoardCell::kNewLine: {
      const int before = compose_.cells().cursor();
      const int column = before % 6;
      Trace("(scan_index==1) sender_scroll_index=", before + 6 - column);
      if (before + 6 - column == 18) Trace("Mais de 3 linhas\n");
      const ComposedLine ended = compose_.NewLine();
      if (Conversing()) conversation_.EndLine(ConversationLog::Side::kMine);
      TraceBreaks(*this, "", compose_.cells().breaks());
      call_.SendToPartner(MSG_NEW_LINE);
      RememberLine(ended);
      history_.Add(suggestions_.LineEnded(ended));
      phone_.NewLine();
      break;
    }
    case BoardCell::kDelete: {
      const bool at_row_start = compose_.cells().cursor() == 6 || compose_.cells().cursor() == 12;
      compose_.Delete();
      if (Conversing()) conversation_.DeletePicture(ConversationLog::Side::kMine);
      phone_.Deleted();
      if (at_row_start) Trace("3º O Tamanho do new_line_reference=", static_cast<long long>(compose_.cells().breaks().size()));
      call_.SendToPartner(MSG_DELETE);
      break;
    }
    case BoardCell::kPicture:
      if (category_.showing_home()) {
        OpenHomeItem(pages.PictureAt(cell));
        return;
      }
      if (category_.showing_recent()) {
        ChooseRecentMessage(pages.PictureAt(cell));
        LineEdited();
        return;
      }
      if (category_.showing_conversation()) {
        SayConversationLine(pages.PictureAt(cell));
        return;
      }
      picture = CaptureBoardCell(cell);
      AddToMessage(picture, ClassicCellPicture(cell), category_.pictures().path(pages.PictureAt(cell)));
      chosen = category_.PictureName(pages.PictureAt(cell));
      break;
    case BoardCell::kSuggestion: {
      // Acts exactly as the picture, or "Falar", that it shows.
      const OpenCategory::Suggestion* suggestion = category_.SuggestionAt(cell);
      if (!suggestion) return;
      if (suggestion->speak()) {
        SpeakLine();
        LineEdited();
        return;
      }
      const QString path = suggestion->path;
      picture = CaptureBoardCell(cell);
      AddToMessage(picture, ClassicCellPicture(cell), category_.working_directory() + path);
      chosen = SpokenPictureName(path);
      break;
    }
    case BoardCell::kNone:
      return;
  }
  LineEdited();
  window_->InvalidateAll();
  if (!picture.isNull()) announcer_.Chosen(chosen);
  Trace("sender_scroll_index=", compose_.cells().cursor());
}

void BrindomaDlg::AddToMessage(const QImage& shown, const QImage& classic, const QString& path) {
  if (compose_.said() && preferences().new_line_after_speak) {
    // The line said stays in view until the next one begins; it was kept
    // under "Recentes" when it was said.
    const ComposedLine said = compose_.NewLine();
    if (Conversing()) conversation_.EndLine(ConversationLog::Side::kMine);
    call_.SendToPartner(MSG_NEW_LINE);
    phone_.NewLine();
    history_.Add(suggestions_.LineEnded(said));  // nothing new: only the next line starts afresh
  }
  const bool at_last_cell = compose_.cells().cursor() == 17;
  if (at_last_cell) Trace("(sender_scroll_index==17)\n");
  // Kept by its path inside the working directory, as "Recentes" stores it.
  const QString& directory = category_.working_directory();
  compose_.AddPicture(shown, {path.startsWith(directory) ? path.mid(directory.size()) : path, SpokenPictureName(path)});
  if (at_last_cell) TraceBreaks(*this, "2º ", compose_.cells().breaks());
  phone_.Composed(compose_.lines().current().back());
  if (Conversing()) conversation_.AddPicture(ConversationLog::Side::kMine, classic, compose_.lines().current().back().name);
  // The peer gets the 64-pixel picture whatever size this board shows, so
  // boards of every size talk to each other; it is made from the picture
  // itself, not shrunk from the larger cell.
  call_.SendPicture(screen_.cells().classic() ? shown : classic);
}

void BrindomaDlg::SpeakLine() {
  const ComposedLine& line = compose_.lines().current();
  if (line.empty()) {
    Trace("falar: a linha está vazia");
    return;
  }
  announcer_.SayMessage(ComposedLines::Text(line));
  compose_.MarkSaid();
  phone_.LineSaid();
  RememberLine(line);
  history_.Add(suggestions_.LineSaid(line));
}

void BrindomaDlg::RememberLine(const ComposedLine& line) {
  RecentMessages::Message message;
  for (const ComposedPicture& picture : line) message.push_back(picture.path);
  recent_.Remember(std::move(message));
}

void BrindomaDlg::ChooseRecentMessage(int k) {
  if (k < 0 || k >= category_.recent_count()) return;
  const QString& directory = category_.working_directory();
  QStringList words;
  for (const QString& path : category_.RecentMessage(k)) {
    const QImage picture = category_.MessagePicture(path);
    if (picture.isNull()) continue;
    const QImage classic = ComposeCell(picture, true);
    AddToMessage(screen_.cells().classic() ? classic : ComposeCell(picture, false), classic, directory + path);
    words << SpokenPictureName(path);
  }
  Trace("recentes: escolhida: " + words.join(u' ').toStdString());
  window_->InvalidateAll();
  if (preferences().speak_cell) announcer_.SayMessage(words.join(u' '));
  Trace("sender_scroll_index=", compose_.cells().cursor());
}

}  // namespace brindoma
