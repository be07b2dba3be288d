/*
 * Tests the profile dialogs of a SimProgram. ProfileSelect is the scanned list that picks whom to
 * call; ProfileConfigure and its child ProfileAdd edit and save the profile store in con_data.cfg.
 * Stores are built with ProfileStore's own JoinProfileRecord and Serialize and written before
 * Start. Each dialog runs modally inside a platform Do, so the test reaches it through Top while
 * RunFor advances simulated time. The checks read the list, the scripted message boxes and the
 * store's bytes.
 */
#include <QDir>
#include <QFile>
#include <cerrno>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "profiles/profile_add.h"
#include "profiles/profile_configure.h"
#include "profiles/profile_select.h"
#include "profiles/profile_store.h"
#include "resources/artwork.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::MessageBoxResult;
using platform::sim::SimWorld;
using testing::SimProgram;

// Profile i gets last address part 10 + i, so the first is .11 and the second .12; later
// expectations rest on this.
QByteArray Store(int profiles) {
  std::vector<QByteArray> records;
  for (int i = 1; i <= profiles; ++i) {
    records.push_back(ProfileStore::JoinProfileRecord(QString("Pessoa %1").arg(i), QString("10.0.0.%1").arg(10 + i),
                                                      ProfileStore::kNullImage));
  }
  return ProfileStore::Serialize(records);
}

class ProfileSelectTest : public ::testing::Test {
 protected:
  void Open() {
    a.platform().Do([&] {
      // The dialog lives on the lambda's stack; result and chosen are set only once DoModal
      // returns.
      ProfileSelect dialog(a.dlg());
      result = dialog.DoModal();
      chosen = dialog.chosen_address;
    });
  }
  // Gives the topmost ProfileSelect, or null once none is open.
  ProfileSelect* Dialog() { return a.Top<ProfileSelect>(); }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
  int result = -1;
  QString chosen;
};

TEST_F(ProfileSelectTest, TheScanStartsOnTheCancelEntryAfterOneSecondAndGoesRound) {
  a.WriteStore(Store(2));
  a.Start();
  Open();
  ProfileSelect* dialog = Dialog();
  ASSERT_TRUE(dialog);
  // The cancel entry plus one row per profile.
  EXPECT_EQ(dialog->list()->RowCount(), 3);
  EXPECT_EQ(dialog->list()->RowAt(0).text, "Cancelar Ligação");
  EXPECT_EQ(dialog->list()->RowAt(0).picture, resources::Bitmap(resources::kCancelCall));
  EXPECT_EQ(dialog->list()->RowAt(1).picture, resources::Bitmap(resources::kQuestionMarkLarge));
  EXPECT_EQ(dialog->list()->RowHeight(), 80);
  // The first step comes 1000 after opening; until then nothing is selected or shown.
  world.RunFor(999);
  EXPECT_EQ(dialog->list()->Selection(), -1);
  EXPECT_EQ(dialog->text_line()->Text(), "");
  world.RunFor(1);
  EXPECT_EQ(dialog->list()->Selection(), 0);
  EXPECT_EQ(dialog->text_line()->Text(), "Cancelar Ligação");
  world.RunFor(1000);
  // Each step takes 1000; the second row shows the first profile's address.
  EXPECT_EQ(dialog->text_line()->Text(), "10.0.0.11");
  world.RunFor(2000);
  // Three rows and steps at 1000, 2000, 3000 and 4000: selection 0, 1, 2, then back to 0.
  EXPECT_EQ(dialog->list()->Selection(), 0);  // after the last, the cancel entry again
}

TEST_F(ProfileSelectTest, ChoosingTheThirdEntryTakesTheSecondProfilesAddress) {
  a.WriteStore(Store(3));
  a.Start();
  Open();
  // Steps at 1000, 2000 and 3000 bring the selection to row 2, the second profile.
  world.RunFor(3000);
  ASSERT_EQ(Dialog()->list()->Selection(), 2);
  a.platform().Click(*a.top(), QPoint(100, 100));  // a right press on the list
  // A press on a profile row gives result 1 and that profile's address.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(chosen, "10.0.0.12");
}

TEST_F(ProfileSelectTest, ARightClickBeforeTheFirstStepCancels) {
  a.WriteStore(Store(3));
  a.Start();
  Open();
  // Still before the first step at 1000.
  world.RunFor(500);
  a.RightClick();  // over the main window: forwarded to the dialog
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ProfileSelectTest, ThePortIsReadOnlyOnceTheScanHasStarted) {
  a.WriteStore(Store(1));
  a.Start();
  // "Ligar" chosen with the port switch: the main window stops polling.
  while (a.dlg().scanner().menu_index() != 2) world.RunFor(100);
  a.PressSwitch();
  world.RunFor(100);
  ASSERT_TRUE(Dialog());
  const int queries = a.platform().switch_port().queries();
  a.PressSwitch();  // pressed at once: nobody reads it during the first second
  world.RunFor(950);
  // Within the first second the port is never queried, so the early press is not taken.
  EXPECT_EQ(a.platform().switch_port().queries(), queries);
  // The pending press is read after the first step, when the cancel entry is selected: the dialog
  // closes and no call is placed or sent.
  world.RunFor(1000);  // after the first step the poll takes it: the cancel entry
  EXPECT_FALSE(Dialog());
  EXPECT_TRUE(a.Traced("No OnConnect()"));
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  EXPECT_TRUE(world.lan().sent().empty());
}

TEST_F(ProfileSelectTest, TenProfilesScrollToKeepTheHighlightInView) {
  a.WriteStore(Store(10));
  a.Start();
  Open();
  auto* list = Dialog()->list();
  // Eleven steps cover the cancel entry and all ten profiles; each must lie in the visible rows.
  for (int step = 0; step < 11; ++step) {
    world.RunFor(1000);
    const int selected = list->Selection();
    EXPECT_GE(selected, list->TopIndex());
    EXPECT_LT(selected, list->TopIndex() + list->VisibleRowCount());
  }
  EXPECT_GT(list->TopIndex(), 0);
}

TEST_F(ProfileSelectTest, EscapeOrTheCloseControlPlacesNoCall) {
  a.WriteStore(Store(2));
  a.Start();
  for (bool escape : {true, false}) {
    Open();
    // At 2500 the first profile is selected, yet closing still gives result 0 and no address.
    world.RunFor(2500);
    a.platform().Do([&] {
      if (escape) a.top()->delegate()->OnEscape();
      else a.top()->delegate()->OnCloseRequest();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(chosen.isEmpty());
  }
}

TEST_F(ProfileSelectTest, AMissingPictureShowsTheQuestionMark) {
  QImage photo(100, 100, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  photo.save(a.dir() + "foto.bmp", "BMP");
  // The second profile's picture file does not exist.
  a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("A", "1.1.1.1", a.dir() + "foto.bmp"),
                                        ProfileStore::JoinProfileRecord("B", "1.1.1.2", a.dir() + "gone.bmp")}));
  a.Start();
  Open();
  auto* list = Dialog()->list();
  // The 100x100 photo is scaled to the 80x80 row picture.
  EXPECT_EQ(list->RowAt(1).picture.size(), QSize(80, 80));
  EXPECT_EQ(list->RowAt(1).picture.pixelColor(40, 40), QColor(Qt::darkGreen));
  EXPECT_EQ(list->RowAt(2).picture, resources::Bitmap(resources::kQuestionMarkLarge));
  // Rows: the picture at (1, 1), the name from x = 84.
  EXPECT_EQ(list->Surface().copy(1, 81, 80, 80), list->RowAt(1).picture);
}

// Open goes through the main window's configure command. Add fills and confirms a ProfileAdd; its
// ASSERT leaves only Add when no ProfileAdd opened.
class ProfileConfigureTest : public ::testing::Test {
 protected:
  void Open() {
    a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandConfigure); });
  }
  ProfileConfigure* Dialog() { return a.Top<ProfileConfigure>(); }
  void Do(const std::function<void()>& action) { a.platform().Do(action); }
  void Add(const QString& name, const QString& address) {
    Do([&] { Dialog()->add_button()->Click(); });
    ProfileAdd* add = a.Top<ProfileAdd>();
    ASSERT_TRUE(add);
    Do([&] {
      add->name_box()->SetText(name);
      add->address_box()->SetText(address);
      add->ok_button()->Click();
    });
  }
  QByteArray File() {
    QFile file(a.dir() + "con_data.cfg");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

TEST_F(ProfileConfigureTest, AnEmptyStoreOpensEmptyAndRemoveDoesNothing) {
  a.Start();
  Open();
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->list()->RowCount(), 0);
  EXPECT_EQ(Dialog()->address_line()->Text(), "");
  EXPECT_TRUE(Dialog()->picture_box()->Picture().isNull());
  Do([&] { Dialog()->remove_button()->Click(); });
  EXPECT_TRUE(a.platform().message_boxes().empty());
  Do([&] { Dialog()->ok_button()->Click(); });
  // OK with no change writes no file.
  EXPECT_FALSE(QFileInfo::exists(a.dir() + "con_data.cfg"));  // nothing changed, nothing written
}

TEST_F(ProfileConfigureTest, AddingKeepsTheFirstSelectedAndSavesOnOk) {
  a.WriteStore(Store(2));
  a.Start();
  Open();
  // A bare host name is accepted as an address.
  Add("Avó", "sala");
  auto* list = Dialog()->list();
  EXPECT_EQ(list->RowCount(), 3);
  // The new row is appended and the selection stays on the first row.
  EXPECT_EQ(list->Selection(), 0);
  EXPECT_EQ(list->RowAt(2).text, "Avó");
  EXPECT_EQ(Dialog()->address_line()->Text(), "10.0.0.11");
  EXPECT_EQ(Dialog()->profile_pictures[2], "Null Image");
  EXPECT_TRUE(Dialog()->profiles_changed);
  Add("", "vazio");  // nothing added, but counts as a change
  EXPECT_EQ(Dialog()->list()->RowCount(), 3);
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_FALSE(Dialog());
  const auto records = ProfileStore::Parse(File());
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 3u);
  EXPECT_EQ((*records)[2], ProfileStore::JoinProfileRecord("Avó", "sala", "Null Image"));
}

TEST_F(ProfileConfigureTest, RemovingAsksByNameAndSelectsTheFirstRemaining) {
  a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Avó", "1.1.1.1", "Null Image"),
                                        ProfileStore::JoinProfileRecord("Pai", "1.1.1.2", "Null Image"),
                                        ProfileStore::JoinProfileRecord("Mãe", "1.1.1.3", "Null Image")}));
  a.Start();
  Open();
  // The scripted answer is used by the next message box.
  a.platform().ScriptMessageBox(MessageBoxResult::kNo);
  Do([&] { Dialog()->remove_button()->Click(); });
  // The question names the selected row, the first one.
  EXPECT_EQ(a.platform().message_boxes().back().text, "Quer remover o endereço:\nAvó\nda sua lista?");
  EXPECT_EQ(Dialog()->list()->RowCount(), 3);
  Do([&] { Dialog()->list()->UserSelect(1); });
  EXPECT_EQ(Dialog()->address_line()->Text(), "1.1.1.2");
  a.platform().ScriptMessageBox(MessageBoxResult::kYes);
  Do([&] { Dialog()->remove_button()->Click(); });
  EXPECT_EQ(Dialog()->list()->RowCount(), 2);
  // After the removal the first remaining row is selected and shown.
  EXPECT_EQ(Dialog()->list()->Selection(), 0);
  EXPECT_EQ(Dialog()->address_line()->Text(), "1.1.1.1");
  EXPECT_EQ(Dialog()->profile_names, (std::vector<QString>{"Avó", "Mãe"}));
}

TEST_F(ProfileConfigureTest, TheListMovesWithUpDownHomeAndEnd) {
  a.WriteStore(Store(4));
  a.Start();
  Open();
  auto* list = Dialog()->list();
  using Key = platform::ListControl::Key;
  std::vector<QString> shown;
  // With four profiles: Down to 1, Down to 2, End to 3, Down stays at 3, Up to 2, Home to 0, Up
  // stays at 0; each key is reported handled.
  for (Key key : {Key::kDown, Key::kDown, Key::kEnd, Key::kDown, Key::kUp, Key::kHome, Key::kUp}) {
    Do([&] { EXPECT_TRUE(list->UserKey(key)); });
    shown.push_back(Dialog()->address_line()->Text());
  }
  EXPECT_EQ(shown, (std::vector<QString>{"10.0.0.12", "10.0.0.13", "10.0.0.14", "10.0.0.14", "10.0.0.13",
                                         "10.0.0.11", "10.0.0.11"}));
  // The main window's category list is the switch's, not the keyboard's.
  EXPECT_FALSE(a.dlg().category_list()->UserKey(Key::kDown));
}

TEST_F(ProfileConfigureTest, ANameTheStoreCantHoldIsRefusedWithAMessage) {
  a.Start();
  Open();
  Do([&] { Dialog()->add_button()->Click(); });
  ProfileAdd* add = a.Top<ProfileAdd>();
  ASSERT_TRUE(add);
  Do([&] {
    add->name_box()->SetText(QStringLiteral("José ✓ 中"));
    add->address_box()->SetText("10.0.0.5");
    add->ok_button()->Click();
  });
  ASSERT_EQ(a.platform().message_boxes().size(), 1u);
  // The message names the characters the store can't hold.
  EXPECT_TRUE(a.platform().message_boxes()[0].text.contains(QStringLiteral("✓中")));
  ASSERT_EQ(a.Top<ProfileAdd>(), add);  // still open, to mend the name
  Do([&] {
    add->name_box()->SetText(QStringLiteral("José"));
    add->ok_button()->Click();
  });
  EXPECT_EQ(Dialog()->profile_names, (std::vector<QString>{QStringLiteral("José")}));
}

TEST_F(ProfileConfigureTest, AnAddressThatIsNeitherIPv4NorAHostNameIsRefused) {
  a.Start();
  Open();
  // The last part is over 255, so it is neither IPv4 nor a host name.
  Add("Avó", "192.168.1.300");
  ASSERT_EQ(a.platform().message_boxes().size(), 1u);
  EXPECT_TRUE(a.platform().message_boxes()[0].text.contains(QStringLiteral("não é um endereço válido")));
  ASSERT_TRUE(a.Top<ProfileAdd>());
  Do([&] {
    // Surrounding spaces are trimmed before the check.
    a.Top<ProfileAdd>()->address_box()->SetText(" casa-avo.local ");
    a.Top<ProfileAdd>()->ok_button()->Click();
  });
  EXPECT_EQ(Dialog()->profile_addresses, (std::vector<QString>{"casa-avo.local"}));
}

TEST_F(ProfileConfigureTest, AContactsAddressIsEditedInPlace) {
  a.WriteStore(Store(2));
  a.Start();
  Open();
  Do([&] { Dialog()->list()->UserSelect(1); });
  Do([&] { Dialog()->address_line()->SetText("casa-avo.local"); });
  Do([&] { Dialog()->list()->UserSelect(0); });  // moving on takes the edit
  EXPECT_EQ(Dialog()->profile_addresses, (std::vector<QString>{"10.0.0.11", "casa-avo.local"}));
  Do([&] { Dialog()->address_line()->SetText("10.0.0.999"); });
  Do([&] { Dialog()->ok_button()->Click(); });
  ASSERT_TRUE(Dialog());  // not an address: said, and the editor stays
  EXPECT_EQ(a.platform().message_boxes().size(), 1u);
  // The refused edit is dropped and the line shows the selected row's stored address again, so the
  // next OK saves.
  EXPECT_EQ(Dialog()->address_line()->Text(), "10.0.0.11");
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_FALSE(Dialog());
  const auto records = *ProfileStore::Parse(File());
  EXPECT_EQ(ProfileStore::SplitProfileRecord(records[1]).address, "casa-avo.local");
  EXPECT_EQ(ProfileStore::SplitProfileRecord(records[0]).address, "10.0.0.11");
}

TEST_F(ProfileConfigureTest, AStoreTooLargeIsToldAsSuchAndLeftAlone) {
  // Two MiB of one byte: too large, so it is reported on open and never written over.
  a.WriteStore(QByteArray(2 * 1024 * 1024, 'x'));
  a.Start();
  Open();
  ASSERT_EQ(a.platform().message_boxes().size(), 1u);
  EXPECT_TRUE(a.platform().message_boxes()[0].text.contains("demasiado grande"));
  Add("Avó", "10.0.0.7");
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_EQ(File().size(), 2 * 1024 * 1024);
}

TEST_F(ProfileConfigureTest, AFullDiskKeepsTheOldListAndTheDialogWithItsChanges) {
  a.WriteStore(Store(2));
  const QByteArray before = File();
  a.Start();
  Open();
  Add("Avó", "10.0.0.7");
  // Writes fail with ENOSPC until the error is cleared.
  a.platform().Files().SetWriteErrorForTest(ENOSPC);
  Do([&] { Dialog()->ok_button()->Click(); });
  ASSERT_TRUE(Dialog());  // nothing typed is lost
  EXPECT_EQ(Dialog()->list()->RowCount(), 3);
  ASSERT_EQ(a.platform().message_boxes().size(), 1u);
  EXPECT_EQ(a.platform().message_boxes()[0].text, "O disco está cheio: a lista não foi guardada.");
  EXPECT_EQ(File(), before);
  // Only the store itself is left, with no other file matching its name.
  EXPECT_EQ(QDir(a.dir()).entryList({"con_data.cfg*"}, QDir::Files), QStringList{"con_data.cfg"});
  // Room again: the same OK saves.
  a.platform().Files().SetWriteErrorForTest(std::nullopt);
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_FALSE(Dialog());
  EXPECT_EQ(ProfileStore::Parse(File())->size(), 3u);
}

TEST_F(ProfileConfigureTest, AListWrittenByAnotherProgramMeanwhileIsNeverReplacedUnseen) {
  a.WriteStore(Store(2));
  a.Start();
  Open();
  Add("Avó", "10.0.0.7");
  // A setup script writes its own list while the dialog is open.
  const QByteArray theirs = ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Tio", "10.0.0.9", "Null Image")});
  // The file changes after the dialog has loaded its list.
  a.WriteStore(theirs);
  // No keeps the dialog's own list and leaves the file as the other program wrote it.
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kNo);  // keep editing
  Do([&] { Dialog()->ok_button()->Click(); });
  ASSERT_TRUE(Dialog());
  EXPECT_TRUE(a.platform().message_boxes().back().text.contains("alterada por outro programa"));
  EXPECT_EQ(File(), theirs);
  EXPECT_EQ(Dialog()->list()->RowCount(), 3);
  // Yes replaces the dialog's list with the file's, dropping the unsaved add.
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kYes);  // see theirs
  Do([&] { Dialog()->ok_button()->Click(); });
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(File(), theirs);
  ASSERT_EQ(Dialog()->list()->RowCount(), 1);
  EXPECT_EQ(Dialog()->list()->RowAt(0).text, "Tio");
  // Edited from theirs, it saves.
  Add("Avó", "10.0.0.7");
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_FALSE(Dialog());
  // Their one record plus the new one.
  EXPECT_EQ(ProfileStore::Parse(File())->size(), 2u);
}

TEST_F(ProfileConfigureTest, PicturesOutsideTheFolderStayAbsoluteAndBothKindsLoad) {
  QTemporaryDir elsewhere;
  QImage photo(64, 64, QImage::Format_RGB32);
  photo.fill(Qt::darkMagenta);
  ASSERT_TRUE(photo.save(elsewhere.path() + "/mae.bmp", "BMP"));
  ASSERT_TRUE(photo.save(a.dir() + "pai.bmp", "BMP"));
  a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Mãe", "1.1.1.1", "Null Image"),
                                        ProfileStore::JoinProfileRecord("Pai", "1.1.1.2", "pai.bmp"),
                                        ProfileStore::JoinProfileRecord("Tio", "1.1.1.3", "sumiu.bmp")}));
  a.Start();
  Open();
  // The scripted path answers the next picture chooser.
  a.platform().ScriptChooser(elsewhere.path() + "/mae.bmp");
  Do([&] { Dialog()->picture_button()->Click(); });
  // A picture outside the working directory is kept as an absolute path.
  EXPECT_EQ(Dialog()->profile_pictures[0], elsewhere.path() + "/mae.bmp");
  // Row 0 loads from an absolute path and row 1 from one relative to the working directory.
  for (int row : {0, 1}) {
    Do([&] { Dialog()->list()->UserSelect(row); });
    EXPECT_EQ(Dialog()->picture_box()->Picture().pixelColor(40, 40), QColor(Qt::darkMagenta)) << row;
  }
  Do([&] { Dialog()->list()->UserSelect(2); });  // a picture that is gone: the question mark
  EXPECT_EQ(Dialog()->picture_box()->Picture(), resources::Bitmap(resources::kQuestionMarkLarge));
}

TEST_F(ProfileConfigureTest, APictureForTheThirdChangesOnlyItsRecord) {
  const QByteArray original = Store(3);
  a.WriteStore(original);
  QImage photo(120, 90, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  // The directory, 250 characters and the extension together pass 254 bytes.
  const QString path = a.dir() + "fotos/" + QString(250, 'x') + ".bmp";  // a path over 254 bytes
  QDir(a.dir()).mkpath("fotos");
  ASSERT_TRUE(photo.save(path, "BMP"));
  a.Start();
  Open();
  Do([&] { Dialog()->list()->UserSelect(2); });
  a.platform().ScriptChooser(path);
  Do([&] { Dialog()->picture_button()->Click(); });
  // The 120x90 photo is shown scaled to 80x80.
  EXPECT_EQ(Dialog()->picture_box()->Picture().size(), QSize(80, 80));
  EXPECT_EQ(Dialog()->picture_box()->Picture().pixelColor(40, 40), QColor(Qt::darkCyan));
  Do([&] { Dialog()->ok_button()->Click(); });
  const auto before = *ProfileStore::Parse(original);
  const auto after = *ProfileStore::Parse(File());
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  // Inside the working directory: kept relative to it, to travel with it.
  EXPECT_EQ(ProfileStore::SplitProfileRecord(after[2]).picture, path.mid(a.dir().size()));
  const QByteArray file = File();
  // Offset of the third record's first byte, from the first two records' sizes plus the fixed
  // bytes the sum adds.
  const int third = 2 + 1 + before[0].size() + 1 + before[1].size();
  EXPECT_EQ(static_cast<uchar>(file[third]), 0xFF);  // the three-byte prefix
}

TEST_F(ProfileConfigureTest, EscapeLosesTheChangesAndOkWithoutChangesWritesNothing) {
  const QByteArray original = Store(2);
  a.WriteStore(original);
  // The modification time is kept so a rewrite on the later OK would show.
  const QDateTime written = QFileInfo(a.dir() + "con_data.cfg").lastModified();
  a.Start();
  Open();
  Add("Novo", "1.2.3.4");
  // Escape closes the dialog and drops the add, leaving the file as written.
  Do([&] { a.top()->delegate()->OnEscape(); });
  EXPECT_EQ(File(), original);
  // A pause so that any rewrite would carry a later modification time.
  QThread::msleep(20);
  Open();
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_EQ(QFileInfo(a.dir() + "con_data.cfg").lastModified(), written);
}

TEST_F(ProfileConfigureTest, AStoreThatCannotBeReadIsReportedAndNeverOverwritten) {
  // Six bytes that Parse can't read: reported on open, and a later OK leaves them as they are.
  const QByteArray broken("\x09\x00\x05" "abc", 6);
  a.WriteStore(broken);
  a.Start();
  Open();
  ASSERT_EQ(a.platform().message_boxes().size(), 1u);
  EXPECT_TRUE(a.platform().message_boxes()[0].text.startsWith("Não foi possivel ler a lista de ligações"));
  Add("Novo", "1.2.3.4");
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_EQ(File(), broken);
}

}  // namespace
}  // namespace brindoma
