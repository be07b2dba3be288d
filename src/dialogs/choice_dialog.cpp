/*
 * Builds the Yes/No question windows, each from one Layout, and runs them modally. The constructor
 * creates the captionless window and starts a 100 ms switch poll on timer 2000. It hands timer
 * 1000 to the dialog's own copy of the carer's scan pace, and each tick of timer 1000 moves the
 * frame to the other choice and announces it. A press reaches SelectChoice through the poll, a
 * switch message or a mouse button, and ends the modal run with the framed choice.
 */
#include "dialogs/choice_dialog.h"

#include "platform/window_messages.h"
#include "scan/switch_input.h"
#include "speech/announcer.h"
#include "board/board_painter.h"
#include "dialogs/dialog_units.h"
#include "platform/system_colors.h"
#include "resources/artwork.h"

namespace brindoma {

namespace {

const QColor kFace{212, 208, 200};

// Sizes and positions are in dialog units, except frame_top, which is in pixels: a 191 by 161
// dialog with three etched groups, the caller shown and the frames' top at 147.
ChoiceDialog::Layout AcceptLayout() {
  return {QSize(191, 161),
          resources::kTitleAccept,
          QRect(42, 12, 106, 11),
          QPoint(27, 90),
          QPoint(121, 90),
          138,
          {QRect(5, 1, 179, 153), QRect(5, 78, 179, 76), QRect(5, 24, 179, 130)},
          true,
          147};
}

ChoiceDialog::Layout WaitLayout() {
  return {QSize(191, 106),
          resources::kTitleWait,
          QRect(9, 11, 174, 22),
          QPoint(27, 36),
          QPoint(121, 36),
          84,
          {QRect(5, 1, 179, 99)},
          false,
          60};
}

// The accept layout with a large question mark for a title, only its two lower groups, and no
// caller label.
ChoiceDialog::Layout QuestionLayout() {
  ChoiceDialog::Layout layout = AcceptLayout();
  layout.title_bitmap = resources::kQuestionMarkLarge;
  layout.title_dlu = QRect(100, 18, 53, 49);
  layout.groups_dlu = {QRect(5, 1, 179, 153), QRect(5, 78, 179, 76)};
  layout.shows_caller = false;
  return layout;
}

ChoiceDialog::Layout ExitLayout() {
  ChoiceDialog::Layout layout = WaitLayout();
  layout.title_bitmap = resources::kTitleExit;
  return layout;
}

}  // namespace

ChoiceDialog::ChoiceDialog(DialogHost& main, const Layout& layout, platform::Window::Handle* slot,
                           bool register_at_creation)
    : main_(main), layout_(layout), slot_(slot) {
  platform::WindowOptions options;
  options.has_caption = false;
  options.owner = main_.window();
  options.client_size = dlu::Size(layout.size_dlu.width(), layout.size_dlu.height());
  options.background = kFace;
  window_ = main_.platform().CreateWindow(this, options);
  if (layout.shows_caller) {
    // Shown as text, not in an editable box: a box would take the keyboard,
    // and a key switch would type into the name instead of answering.
    caller_name_ = main_.platform().CreateStaticText(*window_, platform::StaticText::Style::kCentredLabel);
    caller_name_->SetGeometry(dlu::Rect(68, 47, 110, 14));
  }
  window_->CenterOver(main_.window());
  if (register_at_creation && slot_) *slot_ = window_->handle();
  // Initialisation: the pens, then the switch poll, then the choice step.
  highlight_pen = QPen(QColor(255, 0, 0), 5);
  normal_pen = QPen(QColor(190, 190, 190), 5);
  // The switch is polled every 100 ms on timer 2000, separately from the steps on timer 1000.
  window_->StartTimer(2000, 100);
  pace_ = main_.scan_pace();
  pace_.AfterChoice(*window_, 1000);
}

ChoiceDialog::~ChoiceDialog() = default;

AcceptDialog::AcceptDialog(DialogHost& main, platform::Window::Handle* slot, const Caller& caller,
                           std::function<Caller(const QString&)> who)
    // Registered from its creation: a second call request that comes before
    // the first paint must already find the dialog open.
    : ChoiceDialog(main, AcceptLayout(), slot, true), who_(std::move(who)) {
  Show(caller);
  // The partner hears the call while it waits to be accepted.
  main.announcer().StartRing();
}

// Ends the ring started in the constructor, whichever way the dialog closed.
AcceptDialog::~AcceptDialog() { main().announcer().StopRing(); }

void AcceptDialog::Show(const Caller& caller) {
  picture_ = caller.picture;
  address_ = caller.address;
  caller_name()->SetText(caller.text);
}

void AcceptDialog::OnMessage(int message) {
  if (message != CALLER_KNOWN_MESSAGE) {
    ChoiceDialog::OnMessage(message);
    return;
  }
  if (!who_) return;
  const Caller caller = who_(address_);
  // Only the caller text and whether a picture exists are compared; when neither changed, nothing
  // is redrawn. Otherwise only the caller picture's rectangle is invalidated.
  if (caller.picture.isNull() == picture_.isNull() && caller.text == caller_name()->Text()) return;
  Show(caller);
  window()->Invalidate(kCallerPicture);
}

void AcceptDialog::PaintContent(QPainter& painter) {
  if (!picture_.isNull()) painter.drawImage(kCallerPicture, picture_);
}

WaitDialog::WaitDialog(DialogHost& main, platform::Window::Handle* slot)
    : ChoiceDialog(main, WaitLayout(), slot, false) {}

PictureQuestionDialog::PictureQuestionDialog(DialogHost& main, const QImage& picture)
    : ChoiceDialog(main, QuestionLayout(), nullptr, false), picture_(picture) {}

void PictureQuestionDialog::PaintContent(QPainter& painter) { painter.drawImage(kPicture, picture_); }

ExitDialog::ExitDialog(DialogHost& main) : ChoiceDialog(main, ExitLayout(), nullptr, false) {}

int ChoiceDialog::DoModal() {
  main_.DialogOpening();
  return window_->RunModal();
}

void ChoiceDialog::OnPaint(QPainter& painter, const QRect&) {
  if (!first_paint_done) {
    if (slot_) *slot_ = window_->handle();
    first_paint_done = 1;
  }
  const QSize size = window_->ClientSize();
  painter.fillRect(QRect(QPoint(0, 0), size), kFace);
  for (const QRect& group : layout_.groups_dlu) {
    const QRect frame = dlu::Rect(group.x(), group.y(), group.width(), group.height());
    // The corner passed is one pixel past the converted group's bottom-right, so the etched frame
    // is drawn one pixel wider and taller than the group.
    board::DrawEtchedFrame(painter, QRect(frame.topLeft(), frame.bottomRight() + QPoint(1, 1)));
  }
  const QRect& t = layout_.title_dlu;
  painter.drawImage(dlu::Point(t.x(), t.y()), resources::Bitmap(layout_.title_bitmap));
  painter.drawImage(dlu::Point(layout_.yes_dlu.x(), layout_.yes_dlu.y()), resources::Bitmap(resources::kYes));
  painter.drawImage(dlu::Point(layout_.no_dlu.x(), layout_.no_dlu.y()), resources::Bitmap(resources::kNo));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(platform::system_colors::kWindowText);
  // drawText puts the baseline at the point, so 11 pixels (the font's size) are added to bring the
  // text below caption_y.
  painter.drawText(dlu::Point(36, layout_.caption_y_dlu) + QPoint(0, 11), QStringLiteral("Sim"));
  painter.drawText(dlu::Point(134, layout_.caption_y_dlu) + QPoint(0, 11), QStringLiteral("Não"));
  PaintContent(painter);
}

// Timer 1000 is the step. The checks run in order, and each return leaves the frame where it is
// until a later tick. While the announcer holds the step, NAME_HEARD_MESSAGE later calls this
// again.
void ChoiceDialog::OnTimer(int id) {
  if (id == 1000) {
    if (!window_->IsEnabled()) return;  // a window is open over this one
    if (main_.switch_input().rules().holding()) return;  // a press is being held: the frame waits
    if (Poll()) return;  // a press not yet read is for the choice framed now
    if (main_.announcer().HoldsStep()) {
      main_.announcer().WaitForName();  // the step comes when the name ends
      return;
    }
    frame_shown_ = true;
    pace_.OnStep(*window_, 1000);
    // choice_is_yes starts at 1, so a press before any step takes "Sim". The first step then
    // frames "Não": 1 becomes 0, No is highlighted and Yes cleared. The next step turns it back to
    // 1.
    if (choice_is_yes == 0) {
      choice_is_yes = 1;
      DrawChoiceFrame(true, true);
      DrawChoiceFrame(false, false);
    } else {
      choice_is_yes = 0;
      DrawChoiceFrame(false, true);
      DrawChoiceFrame(true, false);
    }
    main_.announcer().Framed(choice_is_yes == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
  } else if (id == 2000) {
    Poll();
  }
}

bool ChoiceDialog::Poll() { return main_.switch_input().PollFor(*window_, error_word, [this] { SelectChoice(); }); }

void ChoiceDialog::OnMessage(int message) {
  // After a name ends, the held step runs at once, and the pace starts counting again from it.
  if (message == NAME_HEARD_MESSAGE) {
    OnTimer(1000);
    pace_.Start(*window_, 1000);
    return;
  }
  if (message == SWITCH_PRESS_MESSAGE) SelectChoice();
  else if (message == CLOSE_DIALOG_MESSAGE && ClosesOnMessage()) window_->EndModal(kResultClosed);
}

// A mouse press counts only when the switch input accepts the button and then hands over a press.
void ChoiceDialog::OnButtonDown(platform::MouseButton button, QPoint) {
  if (main_.switch_input().ButtonDown(button) && main_.switch_input().TakePress()) SelectChoice();
}

void ChoiceDialog::OnKey(const QString& key) { main_.switch_input().Key(key); }

void ChoiceDialog::OnSetCursor(platform::MouseButton button) { main_.switch_input().CoveredButtonDown(button); }

void ChoiceDialog::SelectChoice() {
  // frame_shown_ turns true at the first step. Before that, dialogs whose TakesYesBeforeFirstFrame
  // returns false ignore the press.
  if (!frame_shown_ && !TakesYesBeforeFirstFrame()) return;
  window_->EndModal(choice_is_yes == 1 ? kResultYes : kResultNo);
}

void ChoiceDialog::DrawChoiceFrame(bool yes, bool highlighted) {
  // The corner is in pixels: x is 42 for Yes and 183 for No, at the layout's frame_top. Each frame
  // is frame_width by frame_height, 70 by 70 unless these are changed.
  const QPoint corner(yes ? 42 : 183, layout_.frame_top);
  const ScanFrame& frame = main_.scan_frame();
  // When the scan frame's high() is set, the ScanFrame draws the frame, and unhighlighting erases
  // it with the normal pen's colour.
  if (frame.high()) {
    window_->DrawDirect([&](QPainter& painter) {
      const QSize side(frame_width, frame_height);
      if (highlighted) frame.Draw(painter, corner, side);
      else frame.Erase(painter, corner, side, normal_pen.color());
    });
    return;
  }
  const QColor colour = (highlighted ? highlight_pen : normal_pen).color();
  window_->DrawDirect([&](QPainter& painter) {
    painter.save();
    painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Five points, the last back at the corner, close the square; round caps and joins smooth its
    // corners at a 5-pixel width.
    painter.drawPolyline(QPolygon({corner, corner + QPoint(frame_width, 0), corner + QPoint(frame_width, frame_height),
                                   corner + QPoint(0, frame_height), corner}));
    painter.restore();
  });
}

}  // namespace brindoma
