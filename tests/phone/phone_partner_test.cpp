// A partner on a phone, on virtual time: phones pair with the carer's code,
// follow the user's message as it is built, send pictures and questions;
// and everything else is refused: foreign addresses, missing or removed
// tokens, guessed codes, and messages that are malformed, too large or too
// fast, each closing only its own connection.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "dialogs/choice_dialog.h"
#include "app/constants.h"
#include "platform/local_network.h"
#include "phone/phone_dialog.h"
#include "preferences/preferences.h"
#include "profiles/profile_store.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimPhone;

QJsonObject Last(const SimPhone& phone, int socket) {
  const auto& received = phone.Received(socket);
  return received.empty() ? QJsonObject() : QJsonDocument::fromJson(received.back()).object();
}

class PhoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.AddCategory("c", 5);
    QFile ini(a.dir() + "brindoma.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[phone]\nenabled=true\ncode=246810\n");
    ini.close();
    a.Start();
    ASSERT_TRUE(a.platform().page_server());
  }
  SimPhone Phone(const QString& address = QStringLiteral("192.168.1.20")) {
    return SimPhone(world, *a.platform().page_server(), address);
  }
  // The carer opens "Telemóvel" (a code is taken only then), the phone
  // pairs, and the carer closes it.
  bool PairWithCarer(SimPhone& phone, const QString& name = QStringLiteral("Telemóvel")) {
    a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
    const bool paired = phone.Pair("246810", name);
    a.platform().Do([&] { a.dlg().phone().ClosePairing(); });
    return paired;
  }
  // A picture's number, as the page's catalogue gives it.
  static QByteArray Id(SimPhone& phone, const QString& word) {
    const auto catalogue = phone.Request("GET", "/biblioteca");
    if (!catalogue || catalogue->status != 200) return "-1";
    for (const auto category : QJsonDocument::fromJson(catalogue->body)["categorias"].toArray()) {
      for (const auto picture : category.toObject()["imagens"].toArray()) {
        if (picture.toObject()["w"].toString() == word) {
          return QByteArray::number(static_cast<qint64>(picture.toObject()["p"].toDouble()));
        }
      }
    }
    return "-1";
  }
  void Choose(int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().ApplyBoardCell();
    });
  }
  int Status(SimPhone& phone, const QByteArray& method, const QByteArray& path, const QByteArray& body = {}) {
    const auto answer = phone.Request(method, path, body);
    return answer ? answer->status : 0;
  }

  platform::sim::SimWorld world;
  testing::SimProgram a{world, "192.168.1.10"};
};

TEST(LocalNetworkTest, OnlyTheHomeNetworkIsServed) {
  const struct {
    const char* address;
    bool local;
  } cases[] = {
      {"127.0.0.1", true},     {"10.1.2.3", true},           {"172.16.0.1", true},   {"172.31.255.255", true},
      {"192.168.1.20", true},  {"169.254.7.7", true},        {"::1", true},          {"fe80::1%eth0", true},
      {"fd12:3456::1", true},  {"::ffff:192.168.1.20", true}, {"172.32.0.1", false},  {"8.8.8.8", false},
      {"192.169.1.1", false},  {"2001:db8::1", false},        {"::ffff:8.8.8.8", false}, {"fe8::1", false},
      {"", false},             {"192.168.1", false},          {"192.168.1.256", false}, {"localhost", false},
      {"1.2.3.4.5", false},    {"fd12::1::2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLocalNetworkAddress(c.address), c.local) << c.address;
}

TEST_F(PhoneTest, TheMessageReachesAPairedPhoneAsItIsBuilt) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone, "Mãe"));
  const int socket = phone.Open();
  ASSERT_TRUE(phone.IsOpen(socket));
  EXPECT_EQ(Last(phone, socket)["t"], "estado");
  a.OpenCategory(1);
  Choose(3);  // the first picture, p000
  QJsonObject shown = Last(phone, socket);
  EXPECT_EQ(shown["t"], "imagem");
  EXPECT_EQ(shown["w"], "p000");
  // Its number serves its picture to the paired phone.
  EXPECT_EQ(QByteArray::number(static_cast<qint64>(shown["p"].toDouble())), Id(phone, "p000"));
  const auto png = phone.Request("GET", "/imagem/" + Id(phone, "p000"));
  ASSERT_TRUE(png && png->status == 200);
  EXPECT_EQ(QImage::fromData(png->body).pixel(60, 60), QColor::fromHsv(0, 200, 200).rgb());
  Choose(1);  // "Nova linha"
  EXPECT_EQ(Last(phone, socket)["t"], "linha");
  Choose(4);
  Choose(2);  // "Apagar": the whole message again
  EXPECT_EQ(Last(phone, socket)["t"], "estado");
  // A reloaded page gets the message as it stands.
  const int again = phone.Open();
  const QJsonObject state = Last(phone, again);
  ASSERT_EQ(state["linhas"].toArray().size(), 2);
  EXPECT_EQ(state["linhas"].toArray()[0].toArray()[0].toObject()["w"], "p000");
  EXPECT_TRUE(state["linhas"].toArray()[1].toArray().isEmpty());
}

TEST_F(PhoneTest, APhonesPicturesAndQuestionReachTheUser) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone));
  const int socket = phone.Open();
  phone.Send(socket, R"({"t":"imagem","p":)" + Id(phone, "p002") + "}");
  // Decoded away from the window's thread first, then shown, in the order sent.
  phone.Send(socket, R"({"t":"linha"})");
  world.RunFor(10);
  EXPECT_EQ(a.dlg().receive_area().cursor(), 6);
  EXPECT_EQ(a.dlg().receive_area().picture().pixel(CellLayout().AreaCell(0) + QPoint(30, 30)),
            QColor::fromHsv(74, 200, 200).rgb());
  EXPECT_EQ(Last(phone, socket)["acao"], "linha");
  // A question opens the user's own yes/no question; the switch answers it.
  phone.Send(socket, R"({"t":"pergunta","p":)" + Id(phone, "p001") + "}");
  world.RunFor(600);
  ASSERT_TRUE(a.Top<PictureQuestionDialog>());
  world.RunFor(1500);  // the frame on "Não" after the first step
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(5);
  EXPECT_FALSE(a.Top<PictureQuestionDialog>());
  EXPECT_EQ(Last(phone, socket)["t"], "resposta");
  EXPECT_EQ(Last(phone, socket)["sim"], false);
  // During a call with another computer the receive area is that partner's,
  // and the phone is told the call is on.
  a.platform().Do([&] { a.dlg().call().EnterStateForTest(CallState::kConnectedAsCaller, "192.168.1.11"); });
  phone.Send(socket, R"({"t":"imagem","p":)" + Id(phone, "p003") + "}");
  world.RunFor(10);
  EXPECT_EQ(a.dlg().receive_area().cursor(), 6);
  // Not kept for later: the page is told plainly that it was not delivered.
  EXPECT_EQ(Last(phone, socket)["t"], "nao_entregue");
  EXPECT_EQ(Last(phone, socket)["porque"], "em chamada");
}

TEST_F(PhoneTest, APhoneIsToldWhenACallWithAComputerBeginsAndEnds) {
  testing::SimProgram b{world, "192.168.1.11"};
  b.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("A", "192.168.1.10", "Null Image")}));
  b.Start();
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone));
  const int socket = phone.Open();
  EXPECT_EQ(Last(phone, socket)["chamada"], false);
  // B calls A, and A's user accepts with the switch.
  for (int i = 0; i < 60 && b.dlg().scanner().menu_index() - 1 != 1; ++i) world.RunFor(100);
  b.RightClick();
  world.RunFor(2000);
  b.RightClick();
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  world.RunFor(300);
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(100);
  ASSERT_TRUE(a.dlg().call().connected());
  EXPECT_EQ(Last(phone, socket)["chamada"], true);
  a.platform().Do([&] { a.dlg().call().HangUp(); });
  world.RunFor(100);
  EXPECT_EQ(Last(phone, socket)["chamada"], false);
}

TEST_F(PhoneTest, OnlyAPairedPhoneGetsInAndARemovedOneIsOutAtOnce) {
  SimPhone stranger = Phone();
  EXPECT_EQ(Status(stranger, "GET", "/"), 200);  // the page itself, to pair from
  for (const char* path : {"/biblioteca", "/imagem/0"}) EXPECT_EQ(Status(stranger, "GET", path), 401) << path;
  // The code is taken only while the carer has "Telemóvel" open.
  EXPECT_FALSE(stranger.Pair("246810"));
  stranger.cookie = "brindoma=" + QByteArray(64, 'a');
  EXPECT_EQ(Status(stranger, "GET", "/biblioteca"), 401);
  const int refused = stranger.Open();
  EXPECT_FALSE(stranger.IsOpen(refused));
  // Paired: the file keeps the token's digest only, never the token.
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone, "Avó"));
  const QByteArray token = phone.cookie.mid(9);
  EXPECT_EQ(token.size(), 64);
  QFile file(a.dir() + "telemoveis.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray kept = file.readAll();
  EXPECT_FALSE(kept.contains(token));
  EXPECT_TRUE(kept.contains("\tAvó\n"));
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  EXPECT_EQ(Status(phone, "GET", "/biblioteca"), 200);
  for (const char* path : {"/imagem/99999", "/imagem/../../con_data.cfg", "/imagem/-1", "/imagem/1x", "/x",
                           "/imagem/9999999999999999999"}) {
    EXPECT_EQ(Status(phone, "GET", path), 404) << path;
  }
  const int socket = phone.Open();
  ASSERT_TRUE(phone.IsOpen(socket));
  // The carer's "Telemóvel": the address, its QR code, the code, and a
  // button that removes the phone.
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandPhone); });
  PhoneDialog* dialog = a.Top<PhoneDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->address(), "http://192.168.1.10:31280/");
  EXPECT_EQ(dialog->code_shown(), "246 810");
  EXPECT_EQ(dialog->remove_button(0)->Text(), QStringLiteral("Remover «Avó» · ligado"));
  // "Remover" asks first; "Não" keeps the phone.
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kNo);
  a.platform().Do([&] { dialog->remove_button(0)->Click(); });
  EXPECT_TRUE(phone.IsOpen(socket));
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kYes);
  a.platform().Do([&] { dialog->remove_button(0)->Click(); });
  world.RunFor(1);
  EXPECT_FALSE(phone.IsOpen(socket));
  EXPECT_EQ(Last(phone, socket)["porque"], "removido");
  EXPECT_EQ(Status(phone, "GET", "/biblioteca"), 401);
  a.platform().Do([&] { dialog->OnCloseRequest(); });
}

TEST(QrCodeTest, TheAddressBecomesASquareCodeWithItsQuietBorder) {
  const QImage qr = QrCode(QStringLiteral("http://192.168.1.10:31280/"), 4);
  ASSERT_FALSE(qr.isNull());
  EXPECT_EQ(qr.width(), qr.height());
  EXPECT_EQ(qr.width() % 4, 0);
  EXPECT_EQ(qr.pixel(8, 8), QColor(Qt::white).rgb());     // the border
  EXPECT_EQ(qr.pixel(17, 17), QColor(Qt::black).rgb());   // the finder pattern's corner
}

TEST_F(PhoneTest, GuessingTheCodeLocksThatNetworkOutAndTenWrongCodesVoidIt) {
  a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
  // Four wrong from one phone, the fifth from another address of its /64.
  SimPhone guesser = Phone(QStringLiteral("fd00:1:2:3::10"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Status(guesser, "POST", "/parear", "codigo=00000" + QByteArray::number(i)), 403);
  SimPhone same_network = Phone(QStringLiteral("fd00:1:2:3:aaaa::77"));
  EXPECT_EQ(Status(same_network, "POST", "/parear", "codigo=111111"), 429);
  EXPECT_FALSE(guesser.Pair("246810"));  // even the right code, while locked out
  // Letters are no try at all.
  EXPECT_EQ(Status(guesser, "POST", "/parear", "codigo=abc"), 429);
  SimPhone typist = Phone(QStringLiteral("192.168.1.30"));
  EXPECT_EQ(Status(typist, "POST", "/parear", "codigo=12a456"), 400);
  // Five more wrong codes from five addresses: ten in all, and the code is
  // void for everyone, the right one too, until the carer opens again.
  for (int i = 0; i < 5; ++i) {
    SimPhone other = Phone(QStringLiteral("192.168.1.%1").arg(100 + i));
    EXPECT_EQ(Status(other, "POST", "/parear", "codigo=99999" + QByteArray::number(i)), 403);
  }
  EXPECT_FALSE(typist.Pair("246810"));
  EXPECT_EQ(a.dlg().phone().pairing().code_state(), PhonePairing::CodeState::kVoid);
  a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
  // Typed as shown, with its space, and sent as a browser's form sends it.
  EXPECT_EQ(Status(typist, "POST", "/parear", "codigo=246+810&nome=Tia+Ana"), 200);
  EXPECT_EQ(a.dlg().phone().pairing().phones().back().name, "Tia Ana");
  world.RunFor(5 * 60 * 1000);
  a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
  EXPECT_TRUE(guesser.Pair("246-810"));
}

TEST_F(PhoneTest, ACodePairsExactlyOnePhoneAndNoneOnceTelemovelIsClosed) {
  // The household's fixed code, and a shown one: each pairs one phone.
  for (const bool fixed : {true, false}) {
    a.platform().Do([&] {
      PreferenceValues values = a.dlg().preferences();
      values.phone_code = fixed ? QStringLiteral("246810") : QString();
      a.dlg().phone().Configure(values);
      a.dlg().phone().OpenPairing();
    });
    const QString code = a.dlg().phone().pairing().code();
    ASSERT_EQ(code.size(), 6);
    SimPhone first = Phone(QStringLiteral("192.168.1.40")), second = Phone(QStringLiteral("192.168.1.41"));
    EXPECT_TRUE(first.Pair(code)) << fixed;
    EXPECT_FALSE(second.Pair(code)) << fixed;
    // A shown code is replaced by a new one at once; the fixed one waits
    // for the carer to open "Telemóvel" again.
    EXPECT_EQ(a.dlg().phone().pairing().code().isEmpty(), fixed);
    const QString next = a.dlg().phone().pairing().code();
    a.platform().Do([&] { a.dlg().phone().ClosePairing(); });
    EXPECT_FALSE(second.Pair(fixed ? code : next)) << fixed;
  }
  // Ten minutes at most, even while it stays open.
  a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
  const QString code = a.dlg().phone().pairing().code();
  world.RunFor(PhonePairing::kCodeLifetimeMs);
  EXPECT_FALSE(Phone(QStringLiteral("192.168.1.42")).Pair(code));
}

TEST_F(PhoneTest, ARequestFromAnotherOriginOrHostIsRefused) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone));
  const QByteArray own = a.platform().page_server()->host();
  const struct {
    QByteArray host, origin, method, path;
    int status;
  } cases[] = {
      {own, "", "GET", "/biblioteca", 200},
      {own, "http://" + own, "POST", "/parear", 403},  // no code open: refused for that, not the origin
      {"evil.example:31280", "", "GET", "/biblioteca", 403},
      {"192.168.1.10", "", "GET", "/biblioteca", 403},
      {"", "", "GET", "/", 403},
      {own, "http://192.168.1.10:8080", "GET", "/biblioteca", 403},
      {own, "http://evil.example", "POST", "/parear", 403},
      {own, "null", "POST", "/parear", 403},
  };
  for (const auto& c : cases) {
    const auto answer = phone.RequestWith(c.host, c.origin, c.method, c.path, "codigo=246810");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.host.toStdString() << " " << c.origin.toStdString();
  }
  // A page of another port drives no socket with the family's cookie.
  const int socket = phone.OpenFrom("http://192.168.1.10:8080");
  world.RunFor(1);
  EXPECT_FALSE(phone.IsOpen(socket));
  EXPECT_TRUE(phone.IsOpen(phone.Open()));
}

TEST_F(PhoneTest, ConnectionsAndAddressTablesStayBounded) {
  // Idle connections from one address: eight at most, and each dropped
  // after five seconds of nothing.
  SimPhone idle = Phone(QStringLiteral("192.168.1.50"));
  std::vector<int> held;
  for (int i = 0; i < 10; ++i) held.push_back(idle.Hold());
  EXPECT_EQ(std::count(held.begin(), held.end(), 0), 2);
  // From many addresses: 32 in all, and the family still gets in once the
  // idle ones are dropped.
  for (int i = 0; i < 40; ++i) Phone(QStringLiteral("192.168.2.%1").arg(i)).Hold();
  EXPECT_EQ(a.platform().page_server()->connections_open(), PhonePartner::kMaxConnections);
  SimPhone family = Phone();
  EXPECT_FALSE(family.Request("GET", "/"));
  world.RunFor(platform::PageLimits{}.idle_ms + 1);
  EXPECT_EQ(a.platform().page_server()->connections_open(), 0);
  EXPECT_TRUE(PairWithCarer(family));
  // 100,000 addresses guessing and asking: every table keyed by address
  // stays bounded.
  a.platform().Do([&] { a.dlg().phone().OpenPairing(); });
  for (int i = 0; i < 100000; ++i) {
    Phone(QStringLiteral("10.%1.%2.%3").arg(i >> 16).arg((i >> 8) & 255).arg(i & 255))
        .Request("POST", "/parear", "codigo=000000");
  }
  EXPECT_LE(a.dlg().phone().tracked_addresses(), 3000u);
  EXPECT_EQ(a.platform().page_server()->connections_open(), 0);
}

TEST_F(PhoneTest, PictureNumbersSurviveANewReadingOfTheLibrary) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone));
  const QByteArray before = Id(phone, "p003");
  a.AddCategory("a", 3);  // a category that sorts first
  world.RunFor(10);
  EXPECT_EQ(Id(phone, "p003"), before);
  // The catalogue was read again: two categories now.
  const auto catalogue = phone.Request("GET", "/biblioteca");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(QJsonDocument::fromJson(catalogue->body)["categorias"].toArray().size(), 2);
  EXPECT_EQ(Status(phone, "GET", "/imagem/" + before), 200);
}

TEST_F(PhoneTest, QuestionsWaitTheirTurnAndAPressBeforeTheFirstFrameAnswersNothing) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone));
  const int socket = phone.Open();
  phone.Send(socket, R"({"t":"pergunta","p":)" + Id(phone, "p001") + "}");
  phone.Send(socket, R"({"t":"pergunta","p":)" + Id(phone, "p002") + "}");
  for (int i = 0; i < 100 && !a.Top<PictureQuestionDialog>(); ++i) world.RunFor(10);
  ASSERT_TRUE(a.Top<PictureQuestionDialog>());
  // A switch press latched as it opens (meant for the board), and a click
  // right after: neither answers it.
  a.PressSwitch();
  world.RunFor(1);
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(300);
  EXPECT_TRUE(a.Top<PictureQuestionDialog>());
  EXPECT_NE(Last(phone, socket)["t"], "resposta");
  world.RunFor(1200);  // "Não" framed
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(10);
  EXPECT_EQ(Last(phone, socket)["sim"], false);
  // The second opens only after the first has gone, never over it.
  world.RunFor(600);
  ASSERT_TRUE(a.Top<PictureQuestionDialog>());
  // Closed without an answer (the program ending, say): "sem resposta".
  a.platform().Do([&] { a.top()->EndModal(0); });
  world.RunFor(10);
  EXPECT_EQ(Last(phone, socket)["sem_resposta"], true);
  // A carer's window open: the question waits until it closes.
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandPhone); });
  phone.Send(socket, R"({"t":"pergunta","p":)" + Id(phone, "p003") + "}");
  world.RunFor(2000);
  EXPECT_TRUE(a.Top<PhoneDialog>());
  a.platform().Do([&] { a.Top<PhoneDialog>()->OnCloseRequest(); });
  world.RunFor(600);
  EXPECT_TRUE(a.Top<PictureQuestionDialog>());
}

TEST_F(PhoneTest, RemovingAPhoneNeverCrashesWhateverItsPlaceAndASaveThatFailsIsShown) {
  std::vector<SimPhone> phones;
  for (int i = 0; i < 20; ++i) {
    phones.push_back(Phone(QStringLiteral("192.168.3.%1").arg(i)));
    ASSERT_TRUE(PairWithCarer(phones.back(), QStringLiteral("T%1").arg(i)));
  }
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandPhone); });
  PhoneDialog* dialog = a.Top<PhoneDialog>();
  ASSERT_TRUE(dialog);
  // Live: a phone that connects shows at once.
  const int first = phones[0].Open(), second = phones[0].Open();
  EXPECT_EQ(dialog->remove_button(0)->Text(), QStringLiteral("Remover «T0» · ligado"));
  // The first (with two sockets open), the ninth and the twentieth, each
  // reached through "Mais telemóveis".
  const struct {
    int phone;
    std::optional<int> write_error;
  } removals[] = {{0, std::nullopt}, {8, std::nullopt}, {19, ENOSPC}};
  int removed = 0;
  for (const auto& r : removals) {
    const int socket = phones[r.phone].Open();
    const QString name = QStringLiteral("T%1").arg(r.phone);
    int slot = -1;
    for (int page = 0; page < 5 && slot < 0; ++page) {
      for (int i = 0; i < PhoneDialog::kPhonesShown; ++i) {
        if (dialog->remove_button(i)->Text().startsWith(QStringLiteral("Remover «%1»").arg(name))) slot = i;
      }
      if (slot < 0) a.platform().Do([&] { dialog->more_button()->Click(); });
    }
    ASSERT_GE(slot, 0) << name.toStdString();
    a.platform().Files().SetWriteErrorForTest(r.write_error);
    a.platform().ScriptMessageBox(platform::MessageBoxResult::kYes);
    a.platform().Do([&] { dialog->remove_button(slot)->Click(); });
    world.RunFor(1);
    ++removed;
    EXPECT_FALSE(phones[r.phone].IsOpen(socket)) << name.toStdString();
    EXPECT_EQ(Status(phones[r.phone], "GET", "/biblioteca"), 401) << name.toStdString();
  }
  EXPECT_FALSE(phones[0].IsOpen(first));
  EXPECT_FALSE(phones[0].IsOpen(second));
  // The failed save: still listed, marked, and the carer told.
  const auto& listed = a.dlg().phone().pairing().phones();
  EXPECT_EQ(listed.size(), 18u);
  EXPECT_TRUE(listed.back().removal_unsaved);
  EXPECT_TRUE(a.Traced("telemóveis: não guardado (28)"));
  a.platform().Files().SetWriteErrorForTest(std::nullopt);
  a.platform().Do([&] { dialog->OnCloseRequest(); });
  // The file, read again, holds the seventeen left (the unsaved removal
  // was written with the next change or not at all: never a lost phone).
  QFile file(a.dir() + "telemoveis.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count('\n'), 18);
}

TEST_F(PhoneTest, AFileOfPhonesThatIsHugeCutOrBrieflyUnreadableLosesNothing) {
  SimPhone phone = Phone();
  ASSERT_TRUE(PairWithCarer(phone, "Mãe"));
  const QString path = a.dir() + "telemoveis.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray good = file.readAll();
  file.close();
  // Briefly out of file descriptors: read again later, and still paired.
  a.platform().Files().SetOutOfDescriptorsForTest(true);
  a.platform().Do([&] { a.dlg().phone().Configure(PreferenceValues{}); });
  a.platform().Do([&] {
    PreferenceValues values = a.dlg().preferences();
    a.dlg().phone().Configure(values);
  });
  a.platform().Files().SetOutOfDescriptorsForTest(false);
  // The same phone (its cookie) at the page started again.
  auto again = [&] {
    SimPhone same = Phone();
    same.cookie = phone.cookie;
    return same;
  };
  SimPhone same = again();
  EXPECT_EQ(Status(same, "GET", "/biblioteca"), 200);
  // Larger than it may be: kept as .bak before anything replaces it.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(good + QByteArray(PhonePairing::kMaxFileBytes, '#'));
  file.close();
  a.platform().Do([&] { a.dlg().phone().Configure(PreferenceValues{}); });
  a.platform().Do([&] { a.dlg().phone().Configure(a.dlg().preferences()); });
  SimPhone another = Phone(QStringLiteral("192.168.1.21"));
  ASSERT_TRUE(PairWithCarer(another));
  QFile kept(path + ".bak");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_TRUE(kept.readAll().startsWith(good));
  // Cut in the middle of a line: the whole lines stand.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(good + good.left(30));
  file.close();
  a.platform().Do([&] { a.dlg().phone().Configure(PreferenceValues{}); });
  a.platform().Do([&] { a.dlg().phone().Configure(a.dlg().preferences()); });
  SimPhone after_cut = again();
  EXPECT_EQ(Status(after_cut, "GET", "/biblioteca"), 200);
}

TEST_F(PhoneTest, ForeignAddressesAreRefusedBeforeAnythingIsRead) {
  for (const char* address : {"8.8.8.8", "2001:db8::5", "100.64.0.1"}) {
    SimPhone far = Phone(address);
    EXPECT_FALSE(far.Request("GET", "/")) << address;
    EXPECT_FALSE(far.Pair("246810")) << address;
    EXPECT_EQ(far.Open(), 0) << address;
  }
}

TEST_F(PhoneTest, ABadMessageClosesOnlyItsOwnConnectionAndChangesNothing) {
  SimPhone phone = Phone(), other = Phone(QStringLiteral("192.168.1.21"));
  ASSERT_TRUE(PairWithCarer(phone));
  ASSERT_TRUE(PairWithCarer(other));
  const int watching = other.Open();
  const QByteArray bad[] = {
      "not json",
      "[1,2]",
      R"({"t":"sair"})",
      R"({"t":"imagem"})",
      R"({"t":"imagem","p":5000})",
      R"({"t":"imagem","p":1e300})",
      R"({"t":"imagem","p":"1"})",
      R"({"t":"imagem","p":1.5})",
      R"({"t":"linha","extra":1})",
      "{\"t\":\"imagem\",\"p\":1,\"w\":\"" + QByteArray(2000, 'x') + "\"}",
      QByteArray(5000, '{'),
  };
  for (const QByteArray& message : bad) {
    const int socket = phone.Open();
    phone.Send(socket, message);
    world.RunFor(1);
    EXPECT_FALSE(phone.IsOpen(socket)) << message.left(40).toStdString();
  }
  EXPECT_EQ(a.dlg().receive_area().cursor(), 0);
  // Faster than a person taps: the eleventh in a second ends it too.
  const QByteArray p0 = Id(phone, "p000");
  const int fast = phone.Open();
  for (int i = 0; i < 11; ++i) phone.Send(fast, R"({"t":"imagem","p":)" + p0 + "}");
  world.RunFor(20);
  EXPECT_FALSE(phone.IsOpen(fast));
  EXPECT_EQ(a.dlg().receive_area().cursor(), 10);
  EXPECT_TRUE(other.IsOpen(watching));
  // One phone holds two sockets at most: a third replaces its oldest, which
  // is told so and not retried.
  const int second = other.Open(), third = other.Open();
  world.RunFor(1);
  EXPECT_FALSE(other.IsOpen(watching));
  EXPECT_EQ(Last(other, watching)["porque"], "substituída");
  EXPECT_TRUE(other.IsOpen(second) && other.IsOpen(third));
  // At most eight phones at once: a ninth is told so.
  std::vector<SimPhone> many;
  for (int i = 0; i < 8; ++i) {
    many.push_back(Phone(QStringLiteral("192.168.4.%1").arg(i)));
    ASSERT_TRUE(PairWithCarer(many.back()));
  }
  std::vector<int> open;
  for (SimPhone& each : many) open.push_back(each.Open());
  EXPECT_EQ(Last(many.back(), open.back())["porque"], "cheio");
  EXPECT_FALSE(many.back().IsOpen(open.back()));
}

}  // namespace
}  // namespace brindoma
