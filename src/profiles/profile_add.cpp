/*
 * A modal dialog that collects a name and an address and, on OK, appends a new profile to the four
 * parallel lists of the ProfileConfigure that owns it. The constructor lays out labels, two text
 * boxes and OK and Cancel buttons in dialog units and centres the window over the editor. DoModal
 * returns what EndModal was given: 1 from OnOk, 2 from Cancel or closing the window. OnOk checks
 * the text before changing anything, so a rejected entry leaves the lists untouched and the dialog
 * open.
 */
#include "profiles/profile_add.h"

#include "dialogs/dialog_units.h"
#include "profiles/profile_configure.h"
#include "profiles/profile_store.h"
#include "platform/windows1252.h"

namespace brindoma {

ProfileAdd::ProfileAdd(ProfileConfigure& parent) : parent_(parent) {
  platform::Platform& platform = parent.platform();
  platform::WindowOptions options;
  options.caption = QStringLiteral("Adicionar Perfil de Ligação");
  options.owner = parent.window();
  options.client_size = dlu::Size(160, 90);
  window_ = platform.CreateWindow(this, options);
  name_label_ = platform.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  name_label_->SetGeometry(dlu::Rect(5, 5, 59, 8));
  name_label_->SetText(QStringLiteral("Nome da Ligação:"));
  name_ = platform.CreateTextBox(*window_);
  name_->SetGeometry(dlu::Rect(5, 15, 146, 14));
  address_label_ = platform.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  address_label_->SetGeometry(dlu::Rect(5, 35, 71, 8));
  address_label_->SetText(QStringLiteral("Endereço da Ligação:"));
  address_ = platform.CreateTextBox(*window_);
  address_->SetGeometry(dlu::Rect(5, 46, 146, 14));
  ok_ = platform.CreatePushButton(*window_, [this] { OnOk(); });
  ok_->SetText(QStringLiteral("OK"));
  ok_->SetDefault(true);
  ok_->SetGeometry(dlu::Rect(29, 69, 50, 14));
  cancel_ = platform.CreatePushButton(*window_, [this] { window_->EndModal(2); });
  cancel_->SetText(QStringLiteral("Cancelar"));
  cancel_->SetGeometry(dlu::Rect(81, 69, 50, 14));
  window_->CenterOver(parent.window());
}

ProfileAdd::~ProfileAdd() = default;

int ProfileAdd::DoModal() { return window_->RunModal(); }

void ProfileAdd::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), QColor(212, 208, 200));
}

void ProfileAdd::OnOk() {
  const QString name = name_->Text();
  const QString address = address_->Text();
  // The list is stored in Windows-1252; what it can't hold would be saved
  // as "?", a name changed without a word. Say so, and let the carer mend it.
  if (const QString missing = windows1252::Unencodable(name + address); !missing.isEmpty()) {
    parent_.platform().ShowMessageBox(window_.get(),
                                      QStringLiteral("Estes caracteres não podem ser gravados na lista de "
                                                     "ligações: %1\nUse letras, algarismos e sinais do português.")
                                          .arg(missing),
                                      platform::MessageBoxButtons::kOk);
    return;
  }
  // The checks after the encoding one apply only when both fields are filled; with either empty
  // the dialog closes with 1 and nothing is added.
  if (!name.isEmpty() && !address.isEmpty() && !IsContactAddress(address.trimmed())) {
    parent_.platform().ShowMessageBox(window_.get(), NotAnAddressMessage(address), platform::MessageBoxButtons::kOk);
    return;
  }
  // The limit counts the records already in the editor, so adding is refused once kMaxProfiles are
  // listed.
  if (!name.isEmpty() && !address.isEmpty() && parent_.profile_records.size() >= ProfileStore::kMaxProfiles) {
    parent_.platform().ShowMessageBox(window_.get(),
                                      QStringLiteral("A lista de ligações já tem %1 ligações, o máximo.")
                                          .arg(ProfileStore::kMaxProfiles),
                                      platform::MessageBoxButtons::kOk);
    return;
  }
  if (!name.isEmpty() && !address.isEmpty()) {
    // All four lists grow together so one index names the same profile in each; the name is kept
    // as typed, the address trimmed, and the picture starts as kNullImage.
    parent_.profile_names.push_back(name);
    parent_.profile_addresses.push_back(address.trimmed());
    parent_.profile_pictures.push_back(ProfileStore::kNullImage);
    parent_.profile_records.push_back(
        ProfileStore::JoinProfileRecord(name, address.trimmed(), ProfileStore::kNullImage));
  }
  window_->EndModal(1);
}

}  // namespace brindoma
