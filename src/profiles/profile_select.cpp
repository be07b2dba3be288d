/*
 * Lets the user pick whom to call by switch scanning. The constructor fills a list with a cancel
 * row followed by one row per stored profile, then starts a 100 ms poll timer and the step timer
 * at the carer's pace. Each step runs ScanStep, which moves the highlight one row, shows that
 * row's address and announces its name. A press that comes by poll, window message or mouse runs
 * ChooseProfile, which ends the modal loop with 0 for cancel, or with 1 after filling the chosen
 * fields.
 */
#include "profiles/profile_select.h"

#include "platform/window_messages.h"
#include "dialogs/dialog_host.h"
#include "scan/switch_input.h"
#include "speech/announcer.h"
#include "dialogs/dialog_units.h"
#include "platform/system_colors.h"
#include "profiles/profile_store.h"
#include "resources/artwork.h"

namespace brindoma {

namespace sc = platform::system_colors;

namespace {

const QString kCancelEntry = QStringLiteral("Cancelar Ligação");

// The dialog font made larger: a 24-pixel character cell, bold.
QFont ListFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(20);
  font.setBold(true);
  return font;
}

}  // namespace

ProfileSelect::ProfileSelect(DialogHost& main) : main_(main) {
  platform::WindowOptions options;
  options.caption = QStringLiteral("Seleccione Perfil de Ligação");
  options.owner = main_.window();
  options.client_size = dlu::Size(224, 228);
  window_ = main_.platform().CreateWindow(this, options);
  list_ = main_.platform().CreateList(*window_, this);
  list_->SetGeometry(dlu::Rect(0, 0, 223, 209));
  text_line_ = main_.platform().CreateTextBox(*window_);
  text_line_->SetGeometry(dlu::Rect(0, 210, 223, 18));
  text_line_->SetReadOnly(true);  // it shows the framed contact's address
  const QFont font = ListFont();
  list_->SetFont(font);
  text_line_->SetFont(font);
  list_->SetRowHeight(80);

  // Row 0 is the cancel entry, so profile k is list row k+1 while staying at index k in the
  // parallel name, address and picture vectors.
  list_->Clear();
  list_->AddRow(kCancelEntry, resources::Bitmap(resources::kCancelCall));
  ProfileStore store(main_.platform().Files(), main_.working_directory());
  ProfileStore::Status status;
  profile_records = store.LoadProfiles(&status);
  // For these statuses LoadProfiles returns no records, so the list holds only the cancel row and
  // the problem is only traced.
  if (status == ProfileStore::Status::kUnreadable) main_.Trace("con_data.cfg ilegivel");
  if (status == ProfileStore::Status::kTooLarge) main_.Trace("con_data.cfg demasiado grande");
  for (const QByteArray& record : profile_records) {
    const ConnectionProfile profile = ProfileStore::SplitProfileRecord(record);
    profile_names.push_back(profile.name);
    profile_addresses.push_back(profile.address);
    profile_pictures.push_back(profile.picture);
    QImage picture = main_.platform().Files().LoadPicture(profile.picture, QSize(80, 80));
    // A missing or unloadable picture shows the large question mark, and ChooseProfile later hands
    // back that same image.
    if (picture.isNull()) picture = resources::Bitmap(resources::kQuestionMarkLarge);
    list_->AddRow(profile.name, picture);
  }
  window_->CenterOver(main_.window());
  // Polling starts now, but OnTimer ignores it until the first step has framed an entry.
  window_->StartTimer(2000, 100);
  // The carer's pace from the first item on: the first step as after a choice.
  pace_ = main_.scan_pace();
  pace_.AfterChoice(*window_, 1000);
}

ProfileSelect::~ProfileSelect() = default;

int ProfileSelect::DoModal() { return window_->RunModal(); }

void ProfileSelect::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), QColor(212, 208, 200));
}

void ProfileSelect::OnTimer(int id) {
  if (id == 1000) ScanStep();
  else if (id == 2000 && scan_started) Poll();
}

void ProfileSelect::ScanStep() {
  if (!window_->IsEnabled()) return;  // a window is open over this one
  if (main_.switch_input().rules().holding()) return;  // a press is being held: the frame waits
  // A press not yet read is for the entry framed now.
  if (scan_started && Poll()) return;
  if (main_.announcer().HoldsStep()) {
    main_.announcer().WaitForName();  // the step comes when the name ends
    return;
  }
  scan_started = true;
  pace_.OnStep(*window_, 1000);
  const int current = list_->Selection();
  // The step wraps to the cancel row from the last row or from no selection. With three profiles
  // there are four rows, and row 3 steps to row 0.
  const int next = current < 0 || current == list_->RowCount() - 1 ? 0 : current + 1;
  list_->SetSelection(next);
  text_line_->SetText(next == 0 ? kCancelEntry : profile_addresses[next - 1]);
  main_.announcer().Framed(next == 0 ? kCancelEntry : profile_names[next - 1]);
}

bool ProfileSelect::Poll() { return main_.switch_input().PollFor(*window_, error_word, [this] { ChooseProfile(); }); }

void ProfileSelect::OnMessage(int message) {
  if (message == SWITCH_PRESS_MESSAGE) ChooseProfile();
  if (message == NAME_HEARD_MESSAGE) {
    ScanStep();
    // The held step happens now, and the timer restarts at step_ms so the next entry gets a full
    // step.
    pace_.Start(*window_, 1000);
  }
}

void ProfileSelect::OnMouseActivate(platform::MouseButton button) {
  if (main_.switch_input().ButtonDown(button) && main_.switch_input().TakePress()) ChooseProfile();
}

void ProfileSelect::OnKey(const QString& key) { main_.switch_input().Key(key); }

void ProfileSelect::OnSetCursor(platform::MouseButton button) { main_.switch_input().CoveredButtonDown(button); }

void ProfileSelect::ChooseProfile() {
  int entry = list_->Selection();
  // A press before any entry is framed counts as the cancel entry.
  if (entry < 0) {
    list_->SetSelection(0);
    entry = 0;
  }
  if (entry == 0) {
    window_->EndModal(0);
    return;
  }
  chosen_address = profile_addresses[entry - 1];
  chosen_name = profile_names[entry - 1];
  // The picture is read from the row, not from the stored path, so the fallback image is kept.
  chosen_picture = list_->RowAt(entry).picture;
  window_->EndModal(1);
}

void ProfileSelect::DrawRow(QPainter& painter, int index, const QRect& rect, platform::RowState state,
                            platform::RowAction action) {
  if (index < 0) return;
  const auto& row = list_->RowAt(index);
  const int top = rect.top();
  const int bottom = top + rect.height();
  const QFontMetrics metrics(painter.font());
  const int y = (top + bottom - metrics.height()) / 2;
  // Text starts at x 84, past the 80-pixel picture, and is centred vertically in the row.
  const QRect text_rect(84, y, metrics.horizontalAdvance(row.text), metrics.height());
  if (action == platform::RowAction::kDrawEntire) {
    painter.drawImage(rect.left() + 1, top + 1, row.picture);
    painter.fillRect(text_rect, sc::kWindow);
    painter.setPen(sc::kWindowText);
    painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop, row.text);
    return;
  }
  // A selection change repaints only from the picture's right edge onward, so the picture is not
  // redrawn. The band's height matches the 80-pixel row height.
  painter.fillRect(QRect(QPoint(rect.left() + 80, top), QPoint(1000, top + 80 - 1)),
                   state.selected ? sc::kHighlight : sc::kWindow);
  painter.setPen(state.selected ? sc::kHighlightText : sc::kWindowText);
  painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop, row.text);
}

}  // namespace brindoma
