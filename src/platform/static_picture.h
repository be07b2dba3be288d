// A static picture child control: shows one picture at its place.
#pragma once

#include <QImage>
#include <QRect>

namespace brindoma::platform {

class StaticPicture {
 public:
  virtual ~StaticPicture() = default;
  virtual void SetGeometry(const QRect& rect) = 0;
  virtual QRect Geometry() const = 0;
  virtual void SetPicture(const QImage& picture) = 0;
  virtual const QImage& Picture() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
};

}  // namespace brindoma::platform
