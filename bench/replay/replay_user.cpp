#include "replay/replay_user.h"

#include <algorithm>
#include <cstdio>

#include "library/symbol_library.h"

namespace brindoma::replay {

namespace {

constexpr int kSymbolsCell = 3;  // the menu strip's "Símbolos"
// A press aimed this close to a frame's end could land on the next item.
constexpr int kPressMarginMs = 100;

}  // namespace

ReplayUser::ReplayUser(platform::sim::SimWorld& world, testing::SimProgram& program, Options options)
    : world_(world), program_(program), options_(options), random_(options.seed), trace_frames_(qEnvironmentVariableIsSet("REPLAY_TRACE")) {
  program_.platform().Do([this] { ReadLibrary(); });
  program_.platform().set_trace_watch([this](const std::string& line) {
    if (line.rfind("passo (", 0) != 0) return;
    // REPLAY_TRACE=1: every frame the user sees, for reading a message's way.
    if (trace_frames_) {
      QStringList shown;
      for (const QString& path : program_.dlg().suggestions().current()) shown << (path.isEmpty() ? "Falar" : SpokenPictureName(path));
      std::fprintf(stderr, "%8lld %s [%s]\n", static_cast<long long>(world_.Now()), line.c_str(), shown.join(", ").toUtf8().constData());
    }
    OnStep();
  });
}

ReplayUser::~ReplayUser() { program_.platform().set_trace_watch({}); }

void ReplayUser::ReadLibrary() {
  const QString directory = program_.dlg().working_directory();
  SymbolLibrary library(program_.platform().Files(), directory, directory + "Directorio Simbolos/");
  bool root_found = false;
  for (const SymbolLibrary::Category& category : library.ListCategories(&root_found)) {
    const int row = static_cast<int>(folders_.size());
    folders_.push_back(category.name);
    QString path;
    const std::vector<QString> files = library.ListCategoryFiles(category.name, &path);
    for (size_t k = 0; k < files.size(); ++k) {
      places_[SpokenPictureName(files[k])].push_back({category.name, row, static_cast<int>(k)});
    }
  }
}

QString ReplayUser::Missing(const Message& message) const {
  for (const QString& word : message) {
    if (!places_.count(word)) return word;
  }
  return {};
}

std::vector<ReplayUser::Said> ReplayUser::Say(const std::vector<Message>& messages,
                                              const std::function<void(int, const Said&)>& each) {
  messages_ = &messages;
  each_ = &each;
  said_.clear();
  index_ = word_ = 0;
  current_ = {};
  started_ms_ = world_.Now();
  // The frame on screen now is the first the user sees.
  program_.platform().Do([this] { OnStep(); });
  while (index_ < static_cast<int>(messages.size())) {
    world_.RunFor(100);
    if (current_.steps > options_.max_steps) {
      current_.given_up = true;
      current_.ms = world_.Now() - started_ms_;
      said_.push_back(current_);
      if (each) each(index_, current_);
      break;
    }
  }
  messages_ = nullptr;
  each_ = nullptr;
  return said_;
}

void ReplayUser::OnStep() {
  if (!messages_ || index_ >= static_cast<int>(messages_->size())) return;
  ++current_.steps;
  ++frame_;
  Consider();
}

void ReplayUser::Consider() {
  // A press not read yet: this frame is its result's, or the press is still to come.
  if (program_.platform().switch_port().latched() || pressing_) return;
  if (forget_) {
    // The last message was said: the next starts as on the first day,
    // before the user looks at this frame.
    forget_ = false;
    BrindomaDlg& dlg = program_.dlg();
    dlg.ClearHistory();
    dlg.window()->InvalidateAll();
    dlg.window()->UpdateNow();
  }
  if (!Leads()) {
    // The line is being said: the user waits for the voice, then presses if
    // the frame is still on the way and there is time left to.
    if (program_.dlg().announcer().saying_message()) WaitForVoice(frame_);
    return;
  }
  // A person presses a moment after seeing the frame, well within its step;
  // with too little of the step left, they wait for the frame to come again.
  const int reaction = std::min(options_.reaction_ms, program_.dlg().scan_pace().step_ms() / 2);
  const int64_t next_step = program_.main_window().TimerDue(TIMER_SCAN_STEP);
  if (next_step >= 0 && world_.Now() + reaction + kPressMarginMs > next_step) return;
  if (options_.miss > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < options_.miss) return;
  world_.Schedule(&program_.platform().thread(), world_.Now() + reaction, [this] {
    program_.PressSwitch();
    pressing_ = false;
  });
  pressing_ = true;
  ++current_.presses;
  if (chose_wanted_ && program_.dlg().board_pages().KindAt(program_.dlg().scanner().board_cell()) == BoardCell::kSuggestion) {
    ++current_.suggested;
  }
  if (chose_wanted_) Chose();
}

void ReplayUser::WaitForVoice(uint64_t frame) {
  world_.Schedule(&program_.platform().thread(), world_.Now() + 50, [this, frame] {
    if (frame != frame_ || !messages_ || index_ >= static_cast<int>(messages_->size())) return;
    if (program_.dlg().announcer().saying_message()) {
      WaitForVoice(frame);
      return;
    }
    Consider();
  });
}

bool ReplayUser::Leads() {
  chose_wanted_ = false;
  BrindomaDlg& dlg = program_.dlg();
  if (!dlg.window()->IsEnabled()) return false;
  // A press while the line is being said only stops it: the user waits.
  if (dlg.announcer().saying_message()) return false;
  const Scanner& scan = dlg.scanner();
  switch (scan.mode()) {
    case ScanMode::kMenu:
      return scan.menu_index() - 1 == kSymbolsCell;
    case ScanMode::kCategoryList:
      return dlg.category_list()->Selection() == WantedCategoryRow();
    case ScanMode::kBoard: {
      const int cell = WantedCell();
      if (scan.framing_rows()) return scan.board_row() == cell / Scanner::kBoardColumns;
      if (scan.board_cell() != cell) return false;
      const BoardCell kind = dlg.board_pages().KindAt(cell);
      // On the home grid a picture is a category: a way to the picture.
      const bool home = dlg.category().showing_home();
      chose_wanted_ = kind == BoardCell::kSuggestion ||
                      (!home && (kind == BoardCell::kPicture || kind == BoardCell::kSpeak ||
                                 (kind == BoardCell::kNewLine && WantsLineEnd())));
      return true;
    }
  }
  return false;
}

int ReplayUser::WantedCell() const {
  const BrindomaDlg& dlg = program_.dlg();
  const BoardPages& pages = dlg.board_pages();
  const OpenCategory& open = dlg.category();
  const bool end = WantsLineEnd();
  const BoardCell end_cell = pages.speak_cell() ? BoardCell::kSpeak : BoardCell::kNewLine;
  // A suggestion comes first on the board: nothing is nearer.
  for (int cell = 0; cell < pages.suggestions(); ++cell) {
    const OpenCategory::Suggestion* suggestion = open.SuggestionAt(cell);
    if (!suggestion) continue;
    if (end ? suggestion->speak() && end_cell == BoardCell::kSpeak
            : !suggestion->speak() && SpokenPictureName(suggestion->path) == message()[word_]) {
      return cell;
    }
  }
  if (open.showing_home()) {
    // The category that holds the picture; for the line's end, any.
    const Place* place = end ? nullptr : ChosenPlace();
    const QString folder = place ? place->folder : folders_.empty() ? QString() : folders_.front();
    for (int cell = 0; cell < pages.cells(); ++cell) {
      const OpenCategory::HomeItem* item = open.HomeItemAt(pages.PictureAt(cell));
      if (pages.KindAt(cell) == BoardCell::kPicture && item && item->folder == folder) return cell;
    }
    return pages.paged() ? pages.more_cell() : pages.back_cell();
  }
  if (end) {
    for (int cell = 0; cell < pages.cells(); ++cell) {
      if (pages.KindAt(cell) == end_cell) return cell;
    }
    return pages.back_cell();
  }
  if (open.showing_recent()) return pages.back_cell();
  const QString& word = message()[word_];
  for (int cell = 0; cell < pages.cells(); ++cell) {
    if (pages.KindAt(cell) == BoardCell::kPicture && open.PictureName(pages.PictureAt(cell)) == word) return cell;
  }
  // On another page of this category: "Mais"; elsewhere: "Voltar".
  for (int k = 0; k < open.pictures().count(); ++k) {
    if (open.PictureName(k) == word && pages.paged()) return pages.more_cell();
  }
  return pages.back_cell();
}

const ReplayUser::Place* ReplayUser::ChosenPlace() const {
  const auto found = places_.find(message()[word_]);
  if (found == places_.end()) return nullptr;
  // Of several categories holding it, the one nearest the start.
  const Place* best = nullptr;
  for (const Place& place : found->second) {
    if (!best || place.row + place.position < best->row + best->position) best = &place;
  }
  return best;
}

int ReplayUser::WantedCategoryRow() const {
  const int first = program_.dlg().recent().messages().empty() ? 1 : 2;
  if (WantsLineEnd()) return first;  // any board has the line's end
  const Place* place = ChosenPlace();
  return place ? first + place->row : -1;
}

void ReplayUser::Chose() {
  if (!WantsLineEnd()) {
    ++word_;
    return;
  }
  current_.ms = world_.Now() - started_ms_;
  said_.push_back(current_);
  if (each_ && *each_) (*each_)(index_, current_);
  ++index_;
  word_ = 0;
  forget_ = options_.fresh;
  current_ = {};
  started_ms_ = world_.Now();
}

}  // namespace brindoma::replay
