// The row of suggestions: the history read and learnt from once the carer
// turns them on, guessed again after each of the user's choices, and shown
// at the head of the board.
#include "app/brindoma_dlg.h"

namespace brindoma {

namespace {

// Lines shipped with the library, so that a new user is offered likely
// pictures on the first day; same form as the history.
constexpr const char* kStartingLinesFile = "sugestoes.txt";
constexpr qint64 kMaxStartingBytes = 1024 * 1024;

}  // namespace

void BrindomaDlg::StartSuggestions() {
  if (suggestions_started_) return;
  suggestions_started_ = true;
  platform::FileSystem& files = platform_.Files();
  const QString directory = category_.working_directory();
  suggestions_.set_usable([&files, directory](const QString& path) { return files.Exists(directory + path); });
  std::vector<Suggestions::Line> starting;
  if (const auto bytes = files.ReadFile(directory + kStartingLinesFile, kMaxStartingBytes)) {
    for (const QByteArray& text : bytes->split('\n')) {
      std::string why;
      if (auto line = RecentMessages::ParseLine(text, &why); line && !text.isEmpty()) starting.push_back(std::move(*line));
    }
  }
  history_.Load();
  suggestions_.Start(starting, history_.lines());
  Trace("sugestoes: " + std::to_string(starting.size()) + " linhas iniciais, " + std::to_string(history_.lines().size()) +
        " do historico");
  ShowSuggestions();
}

void BrindomaDlg::ShowSuggestions() {
  std::vector<OpenCategory::Suggestion> shown;
  for (const QString& path : suggestions_.current()) {
    shown.push_back({path, path.isEmpty() ? QImage() : category_.MessagePicture(path)});
  }
  category_.set_suggestions(std::move(shown));
}

void BrindomaDlg::LineEdited() {
  // Unchanged guesses keep the pictures already read for them.
  if (suggestions_.cells() == 0 || !suggestions_.LineChanged(compose_.lines().current())) return;
  ShowSuggestions();
  if (scanner_.mode() == ScanMode::kBoard) DrawBoardPage();
}

platform::WriteOutcome BrindomaDlg::ClearHistory() {
  platform::WriteOutcome outcome = history_.Clear();
  const platform::WriteOutcome conversation = conversation_.Clear();
  if (outcome.ok()) outcome = conversation;
  suggestions_.Forget();
  ShowSuggestions();
  if (scanner_.mode() == ScanMode::kBoard) DrawBoardPage();
  Trace(outcome.ok() ? "historico: apagado" : "historico: não apagado (" + std::to_string(outcome.error_number) + ")");
  return outcome;
}

void BrindomaDlg::ScanBoard() {
  const BoardPages& pages = category_.pages();
  scanner_.ShowBoard(pages.cells(), pages.lead_cells() ? pages.suggestions() : Scanner::kBoardColumns);
}

}  // namespace brindoma
