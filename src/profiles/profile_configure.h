// The carer's editor of the people to call ("Configurar Perfis de
// Ligação"): a list of names, the address and picture of the one selected,
// "Adicionar", "Remover", a picture chooser, and OK, which writes the store
// only when something changed. Escape or the close control loses every
// change. A store that can't be read is reported and never written over,
// and neither is one that another program wrote while the dialog was open.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "profiles/profile_store.h"

namespace brindoma {

class DialogHost;

class ProfileConfigure : public platform::WindowDelegate {
 public:
  explicit ProfileConfigure(DialogHost& main);
  ~ProfileConfigure() override;

  int DoModal();
  void ShowSelectedProfile();
  void OnAdd();
  void OnRemove();
  void OnChoosePicture();
  void OnOk();

  platform::Platform& platform();
  platform::Window* window() const { return window_.get(); }
  platform::ListControl* list() const { return list_.get(); }
  platform::TextBox* address_line() const { return address_line_.get(); }
  platform::StaticPicture* picture_box() const { return picture_box_.get(); }
  platform::PushButton* add_button() const { return add_.get(); }
  platform::PushButton* remove_button() const { return remove_.get(); }
  platform::PushButton* picture_button() const { return picture_.get(); }
  platform::PushButton* ok_button() const { return ok_.get(); }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override { window_->EndModal(2); }
  // A press on the editor while a picture dialog is open over it.
  void OnSetCursor(platform::MouseButton button) override;

  std::vector<QByteArray> profile_records;
  std::vector<QString> profile_names;
  std::vector<QString> profile_addresses;
  std::vector<QString> profile_pictures;
  bool profiles_changed = false;

 private:
  // Fills the dialog from the store on disk, dropping any change made here.
  void LoadStore();
  int SelectedOrFirst();
  // The address line's text, when edited, becomes the shown contact's
  // address; false (and said) when it is not an address.
  bool TakeEditedAddress();

  DialogHost& main_;
  ProfileStore store_;
  bool store_readable_ = true;
  bool store_too_large_ = false;
  platform::FileStamp read_stamp_;  // the store as it was read
  int shown_row_ = -1;  // the contact whose address the line shows
  std::unique_ptr<platform::Window> window_;
  std::vector<std::unique_ptr<platform::StaticText>> labels_;
  std::unique_ptr<platform::ListControl> list_;
  std::unique_ptr<platform::TextBox> address_line_;
  std::unique_ptr<platform::StaticPicture> picture_box_;
  std::unique_ptr<platform::PushButton> add_, remove_, picture_, ok_;
};

}  // namespace brindoma
