// What the main window's surface shows now, as its paint left it: which
// picture each panel last copied (by cache key) onto which surface, where
// the board's frame stands, whether the menu strip shows a frame, whether
// the minimized icon covers it. The paint reads it to copy only what
// changed (at full screen the two message areas alone are megabytes a
// step), and writes it as it draws; nothing else moves a frame.
#pragma once

#include <QImage>
#include <QRect>
#include <optional>

namespace brindoma {

enum class Panel { kBoard, kCompose, kReceive };

class SurfaceRecord {
 public:
  // Whether `surface` already shows `picture` as `panel`; from now on it
  // does either way.
  bool AlreadyShows(Panel panel, const QImage& picture, const uchar* surface) {
    qint64& key = keys_[static_cast<int>(panel)];
    const bool shown = surface == surface_ && picture.cacheKey() == key;
    key = picture.cacheKey();
    return shown;
  }
  // The panel must be copied again at the next paint.
  void Forget(Panel panel) { keys_[static_cast<int>(panel)] = 0; }
  // Nothing the surface shows can be trusted (an icon, a new layout).
  void ForgetSurface() { surface_ = nullptr; }
  void Painted(const uchar* surface) { surface_ = surface; }

  // The square or row the surface shows framed on the board.
  const std::optional<QRect>& board_frame() const { return board_frame_; }
  void set_board_frame(std::optional<QRect> frame) { board_frame_ = frame; }
  // The partner's tag stands over the receive area.
  bool partner_tag() const { return partner_tag_; }
  void set_partner_tag(bool shown) { partner_tag_ = shown; }
  bool menu_framed() const { return menu_framed_; }
  void set_menu_framed(bool framed) { menu_framed_ = framed; }
  // A paint while minimized left the icon over the panels.
  bool icon_drawn() const { return icon_drawn_; }
  void set_icon_drawn(bool drawn) { icon_drawn_ = drawn; }
  // The cells changed size since the last paint: everything stands elsewhere.
  bool relayout_pending() const { return relayout_pending_; }
  void set_relayout_pending(bool pending) { relayout_pending_ = pending; }
  // The first paint lays the window out and starts the scan.
  bool first_paint_done() const { return first_paint_done_; }
  void set_first_paint_done() { first_paint_done_ = true; }

 private:
  const uchar* surface_ = nullptr;
  qint64 keys_[3] = {0, 0, 0};
  std::optional<QRect> board_frame_;
  bool menu_framed_ = false;
  bool partner_tag_ = false;
  bool icon_drawn_ = false;
  bool relayout_pending_ = false;
  bool first_paint_done_ = false;
};

}  // namespace brindoma
