// Whom this computer is calling, shown over the receive area from the choice
// of a contact until the call is accepted, refused, cancelled or given up,
// so that the user and the carer see that something is happening. It is only
// drawn: it takes no press and holds up no scan.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace brindoma {

class CallingPanel {
 public:
  static constexpr QSize kPictureSize{80, 80};

  void Show(const QString& name, const QImage& picture) {
    name_ = name;
    picture_ = picture;
    shown_ = true;
  }
  void Hide() { shown_ = false; }
  bool shown() const { return shown_; }
  // Where the panel lies in an area of that size.
  static QRect Frame(const QRect& area);
  void Paint(QPainter& painter, const QRect& area) const;

 private:
  QString name_;
  QImage picture_;
  bool shown_ = false;
};

}  // namespace brindoma
