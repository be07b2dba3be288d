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
#include "phone/local_network.h"
#include "phone/phone_dialog.h"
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
  ASSERT_TRUE(phone.Pair("246810", "Mãe"));
  const int socket = phone.Open();
  ASSERT_TRUE(phone.IsOpen(socket));
  EXPECT_EQ(Last(phone, socket)["t"], "estado");
  a.OpenCategory(1);
  Choose(3);  // the first picture, p000
  QJsonObject shown = Last(phone, socket);
  EXPECT_EQ(shown["t"], "imagem");
  EXPECT_EQ(shown["w"], "p000");
  // Its number serves its picture to the paired phone.
  const auto png = phone.Request("GET", "/imagem/" + QByteArray::number(shown["p"].toInt()));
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
  ASSERT_TRUE(phone.Pair("246810"));
  const int socket = phone.Open();
  phone.Send(socket, R"({"t":"imagem","p":2})");
  EXPECT_EQ(a.dlg().receive_area().cursor(), 1);
  EXPECT_EQ(a.dlg().receive_area().picture().pixel(CellLayout().AreaCell(0) + QPoint(30, 30)),
            QColor::fromHsv(74, 200, 200).rgb());
  EXPECT_EQ(Last(phone, socket)["t"], "enviada");
  phone.Send(socket, R"({"t":"linha"})");
  EXPECT_EQ(a.dlg().receive_area().cursor(), 6);
  // A question opens the user's own yes/no question; the switch answers it.
  phone.Send(socket, R"({"t":"pergunta","p":1})");
  world.RunFor(5);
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
  phone.Send(socket, R"({"t":"imagem","p":3})");
  EXPECT_EQ(a.dlg().receive_area().cursor(), 6);
  EXPECT_EQ(Last(phone, socket)["porque"], "em chamada");
}

TEST_F(PhoneTest, APhoneIsToldWhenACallWithAComputerBeginsAndEnds) {
  testing::SimProgram b{world, "192.168.1.11"};
  b.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("A", "192.168.1.10", "Null Image")}));
  b.Start();
  SimPhone phone = Phone();
  ASSERT_TRUE(phone.Pair("246810"));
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
  stranger.cookie = "brindoma=" + QByteArray(64, 'a');
  EXPECT_EQ(Status(stranger, "GET", "/biblioteca"), 401);
  const int refused = stranger.Open();
  EXPECT_FALSE(stranger.IsOpen(refused));
  // Paired: the file keeps the token's digest only, never the token.
  SimPhone phone = Phone();
  ASSERT_TRUE(phone.Pair("246810", "Avó"));
  const QByteArray token = phone.cookie.mid(9);
  EXPECT_EQ(token.size(), 64);
  QFile file(a.dir() + "telemoveis.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray kept = file.readAll();
  EXPECT_FALSE(kept.contains(token));
  EXPECT_TRUE(kept.contains("\tAvó\n"));
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  EXPECT_EQ(Status(phone, "GET", "/biblioteca"), 200);
  for (const char* path : {"/imagem/99999", "/imagem/../../con_data.cfg", "/imagem/-1", "/imagem/1x", "/x"}) {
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
  EXPECT_EQ(dialog->code(), "246810");
  EXPECT_EQ(dialog->remove_button(0)->Text(), QStringLiteral("Remover «Avó»"));
  a.platform().Do([&] { dialog->remove_button(0)->Click(); });
  EXPECT_FALSE(phone.IsOpen(socket));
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

TEST_F(PhoneTest, GuessingTheCodeLocksThatAddressOutForFiveMinutes) {
  SimPhone guesser = Phone(QStringLiteral("192.168.1.66"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Status(guesser, "POST", "/parear", "codigo=00000" + QByteArray::number(i)), 403);
  EXPECT_EQ(Status(guesser, "POST", "/parear", "codigo=111111"), 429);
  EXPECT_FALSE(guesser.Pair("246810"));  // even the right code, while locked out
  EXPECT_TRUE(Phone().Pair("246810"));  // another address is not
  world.RunFor(5 * 60 * 1000);
  EXPECT_TRUE(guesser.Pair("246810"));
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
  ASSERT_TRUE(phone.Pair("246810"));
  ASSERT_TRUE(other.Pair("246810"));
  const int watching = other.Open();
  const QByteArray bad[] = {
      "not json",
      "[1,2]",
      R"({"t":"sair"})",
      R"({"t":"imagem"})",
      R"({"t":"imagem","p":5000})",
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
  const int fast = phone.Open();
  for (int i = 0; i < 11; ++i) phone.Send(fast, R"({"t":"imagem","p":0})");
  world.RunFor(1);
  EXPECT_FALSE(phone.IsOpen(fast));
  EXPECT_EQ(a.dlg().receive_area().cursor(), 10);
  EXPECT_TRUE(other.IsOpen(watching));
  // At most eight phones at once: a ninth is told so.
  std::vector<int> open;
  for (int i = 0; i < 8; ++i) open.push_back(other.Open());
  EXPECT_EQ(Last(other, open.back())["porque"], "cheio");
  EXPECT_FALSE(other.IsOpen(open.back()));
}

}  // namespace
}  // namespace brindoma
