// "Adicionar Perfil de Ligação": a name and an address for a new profile,
// appended to the editor's lists when both are given.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace brindoma {

class ProfileConfigure;

class ProfileAdd : public platform::WindowDelegate {
 public:
  explicit ProfileAdd(ProfileConfigure& parent);
  ~ProfileAdd() override;

  // 1 when closed with OK, 2 otherwise.
  int DoModal();
  void OnOk();

  platform::TextBox* name_box() const { return name_.get(); }
  platform::TextBox* address_box() const { return address_.get(); }
  platform::PushButton* ok_button() const { return ok_.get(); }
  platform::PushButton* cancel_button() const { return cancel_.get(); }
  platform::Window* window() const { return window_.get(); }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override { window_->EndModal(2); }

 private:
  ProfileConfigure& parent_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::StaticText> name_label_, address_label_;
  std::unique_ptr<platform::TextBox> name_, address_;
  std::unique_ptr<platform::PushButton> ok_, cancel_;
};

}  // namespace brindoma
