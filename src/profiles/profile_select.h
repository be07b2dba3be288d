// Choosing whom to call, with the switch: a list of big pictures with names,
// a cancel entry first, stepped through once a second. A press takes the
// highlighted entry, and the dialog tells whom it chose.
//
//   ProfileSelect dialog(host);
//   if (dialog.DoModal() == 1) call.Place(dialog.chosen_address);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "scan/scan_pace.h"

namespace brindoma {

class DialogHost;

class ProfileSelect : public platform::WindowDelegate, public platform::ListDelegate {
 public:
  explicit ProfileSelect(DialogHost& main);
  ~ProfileSelect() override;

  int DoModal();
  void ChooseProfile();
  void ScanStep();

  platform::Window* window() const { return window_.get(); }
  platform::ListControl* list() const { return list_.get(); }
  platform::TextBox* text_line() const { return text_line_.get(); }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(int id) override;
  void OnMessage(int message) override;
  void OnMouseActivate(platform::MouseButton button) override;
  // A press on this dialog while another window is open over it.
  void OnSetCursor(platform::MouseButton button) override;
  void OnKey(const QString& key) override;
  void OnCloseRequest() override { window_->EndModal(0); }
  void DrawRow(QPainter& painter, int index, const QRect& rect, platform::RowState state,
               platform::RowAction action) override;

  std::vector<QByteArray> profile_records;
  std::vector<QString> profile_names;
  std::vector<QString> profile_addresses;
  std::vector<QString> profile_pictures;
  // The contact chosen: whom to call, and how the calling panel shows them.
  QString chosen_address;
  QString chosen_name;
  QImage chosen_picture;
  bool scan_started = false;
  uint32_t error_word = 0;

 private:
  bool Poll();

  DialogHost& main_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::ListControl> list_;
  std::unique_ptr<platform::TextBox> text_line_;
  ScanPace pace_;  // this window's own steps, at the carer's pace
};

}  // namespace brindoma
