/*
 * A modal editor for the list of connection profiles. It loads records through ProfileStore and
 * shows their names in a list, with the selected one's address in an editable box and its picture
 * beside it. On OK it saves only when something changed and the store was readable.
 * profile_records, profile_names, profile_addresses, profile_pictures and the list's rows stay
 * index-aligned in every method that changes them. shown_row_ remembers whose address the box
 * holds, and TakeEditedAddress commits that edit before each selection change, add, remove,
 * picture choice and OK, so typed text never lands in another row.
 */
#include "profiles/profile_configure.h"

#include "dialogs/dialog_host.h"
#include "scan/switch_input.h"
#include "speech/announcer.h"
#include "dialogs/dialog_units.h"
#include "profiles/profile_add.h"
#include "platform/windows1252.h"
#include "resources/artwork.h"

namespace brindoma {

namespace {

QFont CellFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);  // a 15-pixel character cell
  return font;
}

}  // namespace

ProfileConfigure::ProfileConfigure(DialogHost& main)
    : main_(main), store_(main.platform().Files(), main.working_directory()) {
  platform::Platform& p = platform();
  platform::WindowOptions options;
  options.caption = QStringLiteral("Configurar Perfis de Ligação");
  options.owner = main_.window();
  options.client_size = dlu::Size(250, 207);
  window_ = p.CreateWindow(this, options);

  auto label = [&](const QString& text, QRect rect, platform::StaticText::Style style) {
    labels_.push_back(p.CreateStaticText(*window_, style));
    labels_.back()->SetGeometry(rect);
    labels_.back()->SetText(text);
  };
  label(QStringLiteral("Lista de Ligações:"), dlu::Rect(5, 5, 58, 8), platform::StaticText::Style::kLabel);
  label(QStringLiteral("Endereço da Ligação:"), dlu::Rect(5, 148, 71, 8), platform::StaticText::Style::kLabel);
  label(QStringLiteral("Imagem Associada"), dlu::Rect(157, 53, 86, 122), platform::StaticText::Style::kGroupBox);

  list_ = p.CreateList(*window_, nullptr);
  list_->SetGeometry(dlu::Rect(5, 16, 146, 127));
  list_->SetFont(CellFont());
  list_->SetRowHeight(24);
  list_->SetOnUserSelect([this] { ShowSelectedProfile(); });
  address_line_ = p.CreateTextBox(*window_);
  address_line_->SetGeometry(dlu::Rect(5, 161, 146, 14));
  address_line_->SetFont(CellFont());
  // The shown contact's address can be edited in place (a computer's
  // address changes when the router gives it another).
  add_ = p.CreatePushButton(*window_, [this] { OnAdd(); });
  add_->SetText(QStringLiteral("Adicionar"));
  add_->SetGeometry(dlu::Rect(157, 16, 86, 14));
  remove_ = p.CreatePushButton(*window_, [this] { OnRemove(); });
  remove_->SetText(QStringLiteral("Remover"));
  remove_->SetGeometry(dlu::Rect(157, 34, 86, 14));
  picture_ = p.CreatePushButton(*window_, [this] { OnChoosePicture(); });
  picture_->SetText(QStringLiteral("Seleccionar\n   Imagem"));
  picture_->SetGeometry(dlu::Rect(164, 65, 71, 34));
  picture_box_ = p.CreateStaticPicture(*window_);
  picture_box_->SetGeometry(QRect(dlu::Point(167, 106), QSize(80, 80)));
  ok_ = p.CreatePushButton(*window_, [this] { OnOk(); });
  ok_->SetText(QStringLiteral("OK"));
  ok_->SetDefault(true);
  ok_->SetGeometry(dlu::Rect(100, 183, 50, 14));

  LoadStore();
  window_->CenterOver(main_.window());
}

ProfileConfigure::~ProfileConfigure() = default;

void ProfileConfigure::LoadStore() {
  list_->Clear();
  profile_records.clear();
  profile_names.clear();
  profile_addresses.clear();
  profile_pictures.clear();
  // profiles_changed and shown_row_ are reset before the new lists are shown, so the
  // ShowSelectedProfile below does not copy the box's old text into the reloaded list.
  profiles_changed = false;
  shown_row_ = -1;
  ProfileStore::Status status;
  profile_records = store_.LoadProfiles(&status, &read_stamp_);
  // A missing file counts as readable, giving an empty list that OK may save; any other status
  // keeps this dialog from saving, and too-large gets its own message.
  store_readable_ = status == ProfileStore::Status::kLoaded || status == ProfileStore::Status::kMissing;
  store_too_large_ = status == ProfileStore::Status::kTooLarge;
  for (const QByteArray& record : profile_records) {
    const ConnectionProfile profile = ProfileStore::SplitProfileRecord(record);
    list_->AddRow(profile.name);
    profile_names.push_back(profile.name);
    profile_addresses.push_back(profile.address);
    profile_pictures.push_back(profile.picture);
  }
  // The first profile is selected so the box and picture show it at once.
  if (list_->RowCount() > 0) list_->SetSelection(0);
  ShowSelectedProfile();
}

platform::Platform& ProfileConfigure::platform() { return main_.platform(); }

void ProfileConfigure::OnSetCursor(platform::MouseButton button) { main_.switch_input().CoveredButtonDown(button); }

int ProfileConfigure::DoModal() {
  if (!store_readable_) {
    // Said once the dialog is up, so the carer sees it over the editor.
    const QString why = store_too_large_
                            ? QStringLiteral("A lista de ligações (con_data.cfg) é demasiado grande: "
                                             "mais de 1 MB ou de 1000 ligações.\n")
                            : QStringLiteral("Não foi possivel ler a lista de ligações (con_data.cfg).\n");
    main_.platform().ShowMessageBox(main_.window(), why + QStringLiteral("O ficheiro não será alterado por este diálogo."),
                                    platform::MessageBoxButtons::kOk);
  }
  return window_->RunModal();
}

void ProfileConfigure::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), QColor(212, 208, 200));
}

int ProfileConfigure::SelectedOrFirst() {
  int k = list_->Selection();
  // With no selection, row 0 is selected and returned; callers first check that the list has rows,
  // since the index is then used on the lists unchecked.
  if (k < 0) {
    list_->SetSelection(0);
    k = 0;
  }
  return k;
}

bool ProfileConfigure::TakeEditedAddress() {
  const int k = shown_row_;
  // No row shown, as right after a removal or reload, means there is nothing to take, and that
  // counts as success.
  if (k < 0 || k >= static_cast<int>(profile_addresses.size())) return true;
  const QString edited = address_line_->Text().trimmed();
  if (edited == profile_addresses[k]) return true;
  if (!IsContactAddress(edited)) {
    platform().ShowMessageBox(window_.get(), NotAnAddressMessage(edited), platform::MessageBoxButtons::kOk);
    // A rejected address is reported and the box reset to the stored one, so moving on keeps the
    // old address; only OnOk acts on the false result.
    address_line_->SetText(profile_addresses[k]);
    return false;
  }
  profile_addresses[k] = edited;
  profile_records[k] = ProfileStore::JoinProfileRecord(profile_names[k], edited, profile_pictures[k]);
  profiles_changed = true;
  return true;
}

void ProfileConfigure::ShowSelectedProfile() {
  // The edit is taken for shown_row_, the row the box was filled from, since the list's selection
  // may already point at the row just picked.
  TakeEditedAddress();
  if (list_->RowCount() == 0) {
    shown_row_ = -1;
    return;
  }
  const int k = SelectedOrFirst();
  shown_row_ = k;
  main_.Trace("selection=" + std::to_string(k));
  address_line_->SetText(profile_addresses[k]);
  QImage picture;
  if (profile_pictures[k] != ProfileStore::kNullImage) {
    picture = platform().Files().LoadPicture(profile_pictures[k], QSize(80, 80));
  }
  // Pictures are loaded at 80 by 80; a profile with none, or one that fails to load, shows the
  // large question mark.
  if (picture.isNull()) picture = resources::Bitmap(resources::kQuestionMarkLarge);
  picture_box_->SetPicture(picture);
}

void ProfileConfigure::OnAdd() {
  TakeEditedAddress();
  int result = 0;
  {
    // The add dialog lives in its own scope, so it is destroyed before the list is rebuilt.
    ProfileAdd add(*this);
    result = add.DoModal();
  }
  // Result 1 also comes back when a field was left empty and nothing was added, so the list is
  // rebuilt and marked changed either way.
  if (result == 1) {
    profiles_changed = true;
    list_->Clear();
    for (const QString& name : profile_names) list_->AddRow(name);
  }
  ShowSelectedProfile();
}

void ProfileConfigure::OnRemove() {
  if (list_->RowCount() == 0) return;
  TakeEditedAddress();
  const int k = SelectedOrFirst();
  const QString question = QStringLiteral("Quer remover o endereço:\n") + profile_names[k] + "\nda sua lista?";
  if (platform().ShowMessageBox(window_.get(), question, platform::MessageBoxButtons::kYesNo) !=
      platform::MessageBoxResult::kYes) {
    return;
  }
  address_line_->SetText(QString());
  // shown_row_ is cleared before the erase, so ShowSelectedProfile does not take the emptied box
  // as the address of the profile that moves into row k.
  shown_row_ = -1;
  profiles_changed = true;
  profile_records.erase(profile_records.begin() + k);
  list_->RemoveRow(k);
  profile_names.erase(profile_names.begin() + k);
  profile_addresses.erase(profile_addresses.begin() + k);
  profile_pictures.erase(profile_pictures.begin() + k);
  // With no rows left ShowSelectedProfile returns before touching the picture, so it is blanked
  // here.
  if (list_->RowCount() == 0) picture_box_->SetPicture(QImage());
  ShowSelectedProfile();
}

void ProfileConfigure::OnChoosePicture() {
  const auto path = platform().ChooseFile(window_.get(), QStringLiteral("Imagens (BMP, PNG, JPEG)"),
                                         QStringLiteral("*.bmp *.png *.jpg *.jpeg"));
  // Checked before the edit is taken, so a rejected picture leaves everything as it was; a
  // cancelled chooser gives no path and only the edit is taken.
  if (path && !windows1252::Unencodable(*path).isEmpty()) {
    // Stored as "?" the path would name no file: the picture would be lost.
    platform().ShowMessageBox(window_.get(),
                              QStringLiteral("O nome desta imagem tem caracteres que não podem ser gravados na "
                                             "lista de ligações: %1\nEscolha uma imagem com outro nome.")
                                  .arg(windows1252::Unencodable(*path)),
                              platform::MessageBoxButtons::kOk);
    return;
  }
  TakeEditedAddress();
  if (path && list_->RowCount() > 0) {
    profiles_changed = true;
    const int k = SelectedOrFirst();
    // A picture inside the working directory is kept relative to it, so the
    // list still finds it when the folder is copied to another computer or
    // user. Relative names are read from the working directory, as before.
    QString stored = *path;
    // A plain prefix match: with a working directory of /data/board/, /data/board/img/cat.png is
    // stored as img/cat.png, while the directory itself or a path outside it is stored whole.
    if (stored.startsWith(main_.working_directory()) && stored.size() > main_.working_directory().size()) {
      stored = stored.mid(main_.working_directory().size());
    }
    profile_pictures[k] = stored;
    profile_records[k] = ProfileStore::JoinProfileRecord(profile_names[k], profile_addresses[k], stored);
  }
  ShowSelectedProfile();
}

void ProfileConfigure::OnOk() {
  if (!TakeEditedAddress()) return;  // said; the carer mends it
  if (profiles_changed) {
    // With an unreadable store the changes are not saved, and after the message the dialog still
    // closes with 1.
    if (!store_readable_) {
      platform().ShowMessageBox(window_.get(),
                                QStringLiteral("A lista de ligações não foi gravada: o ficheiro con_data.cfg "
                                               "não pôde ser lido e não será substituído."),
                                platform::MessageBoxButtons::kOk);
    } else if (const platform::WriteOutcome saved = store_.SaveProfiles(profile_records, &read_stamp_);
               !saved.ok()) {
      main_.Trace("con_data.cfg não gravado, erro " + std::to_string(saved.error_number));
      if (saved.problem == platform::WriteOutcome::Problem::kChangedOnDisk) {
        // Someone else's list is never replaced unseen: the carer sees the
        // new one, or goes on editing this one, unsaved.
        const QString question =
            QStringLiteral("A lista de ligações (con_data.cfg) foi alterada por outro programa depois de este "
                           "diálogo abrir, e não foi guardada.\nQuer ver a lista nova? As alterações feitas aqui "
                           "perdem-se.");
        if (platform().ShowMessageBox(window_.get(), question, platform::MessageBoxButtons::kYesNo) ==
            platform::MessageBoxResult::kYes) {
          // Reloading discards every edit made here and shows the list now on disk.
          LoadStore();
        }
      } else {
        // Any other failure is described by the outcome, and the dialog stays open for another
        // try.
        platform().ShowMessageBox(window_.get(), saved.Describe(QStringLiteral("a lista não foi guardada")),
                                  platform::MessageBoxButtons::kOk);
      }
      return;  // the carer's changes stay in the dialog
    }
  }
  window_->EndModal(1);
}

}  // namespace brindoma
