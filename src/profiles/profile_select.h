// Choosing whom to call, with the switch: a list of big pictures with names,
// a cancel entry first, stepped through once a second. A press takes the
// highlighted entry; the profile's address goes to the main window.
//
//   ProfileSelect dialog(main);
//   if (dialog.DoModal() == 1) main.OnConnect();   // socket_address is set
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "scan/scan_pace.h"

namespace brindoma {

class BrindomaDlg;

class ProfileSelect : public platform::WindowDelegate, public platform::ListDelegate {
 public:
  explicit ProfileSelect(BrindomaDlg& main);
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
  // The contact chosen, for the calling panel.
  QString chosen_name;
  QImage chosen_picture;
  bool scan_started = false;
  bool first_paint_done = false;
  uint32_t error_word = 0;

 private:
  bool Poll();

  BrindomaDlg& main_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::ListControl> list_;
  std::unique_ptr<platform::TextBox> text_line_;
  ScanPace pace_;  // this window's own steps, at the carer's pace
};

}  // namespace brindoma
