// A list child control whose rows the core may draw itself (owner-drawn).
//
// Rows hold a text and an optional picture. The control keeps its own surface
// (the size of its geometry); it fills it with the window colour and asks the
// delegate to draw each visible row: first the whole row, then, for the
// selected row, a selection-change draw with the selected state. Without a
// delegate the rows are drawn as plain text.
//
// The surface is drawn when it is looked at, not at every change: filling a
// list with hundreds of rows draws nothing until the list is shown.
//
// The backends share this class and only present it.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "platform/window.h"

namespace brindoma::platform {

enum class RowAction { kDrawEntire, kSelectionChanged };

struct RowState {
  bool selected = false;
  bool focused = false;
};

class ListDelegate {
 public:
  virtual ~ListDelegate() = default;
  // `rect` is in the list's own coordinates: left, top, right (exclusive)
  // and bottom (exclusive) of the row.
  virtual void DrawRow(QPainter& painter, int index, const QRect& rect,
                       RowState state, RowAction action) = 0;
};

class ListControl {
 public:
  struct Row {
    QString text;
    QImage picture;
  };

  explicit ListControl(ListDelegate* delegate) : delegate_(delegate) {}
  virtual ~ListControl() = default;

  void SetGeometry(const QRect& rect);
  QRect Geometry() const { return geometry_; }
  void SetVisible(bool visible);
  bool IsVisible() const { return visible_; }
  void SetRowHeight(int height);
  int RowHeight() const { return row_height_; }
  void SetFont(const QFont& font);
  const QFont& Font() const { return font_; }

  void Clear();
  int AddRow(const QString& text, const QImage& picture = {});
  void RemoveRow(int index);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const Row& RowAt(int index) const { return rows_.at(index); }

  // -1 clears the selection. The list scrolls so that the row is visible.
  void SetSelection(int index);
  int Selection() const { return selection_; }
  void SetTopIndex(int index);
  int TopIndex() const { return top_; }
  // Rows that fit wholly in the control's height (at least one).
  int VisibleRowCount() const;

  // A row picked by the user (mouse or keys), as opposed to SetSelection.
  void UserSelect(int index);
  void SetOnUserSelect(std::function<void()> callback) { on_user_select_ = std::move(callback); }
  // Keys move the selection of a list the user picks from (one with a
  // user-select callback); false when the list takes no keys.
  enum class Key { kUp, kDown, kHome, kEnd };
  bool UserKey(Key key);

  const QImage& Surface() const;
  int RowAtPoint(QPoint where) const;

 protected:
  // Backends present the surface when it changes.
  virtual void SurfaceChanged() {}
  virtual void GeometryChanged() {}
  virtual void VisibilityChanged() {}

 private:
  // Marks the surface as out of date and tells the backend.
  void Redraw();
  void Render() const;
  void DrawRow(QPainter& painter, int index, RowAction action) const;
  QRect RowRect(int index) const;
  void DrawPlainRow(QPainter& painter, int index, const QRect& rect, RowState state) const;

  ListDelegate* delegate_;
  std::vector<Row> rows_;
  QRect geometry_;
  mutable QImage surface_;
  mutable bool stale_ = true;
  QFont font_;
  int row_height_ = 16;
  int selection_ = -1;
  int top_ = 0;
  bool visible_ = true;
  std::function<void()> on_user_select_;
};

}  // namespace brindoma::platform
