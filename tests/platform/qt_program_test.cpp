// The whole program on the real backend (Qt's offscreen screen, real sockets
// on loopback).
#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "app/brindoma.h"
#include "app/brindoma_dlg.h"
#include "net/control_datagram.h"
#include "net/picture_record.h"
#include "platform/qt/qt_platform.h"

namespace brindoma {
namespace {

class QtProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(dir.path()).mkpath("Directorio Simbolos/Comida");
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    platform = std::make_unique<platform::qt::QtPlatform>();
    QDir::setCurrent(previous);
  }
  void TearDown() override { platform.reset(); }
  static QWidget* Visible(const std::function<bool(QWidget*)>& match) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && match(widget)) return widget;
    }
    return nullptr;
  }
  void WriteIni(const QByteArray& bytes) {
    QFile ini(dir.path() + "/brindoma.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
  }
  static void Spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QTemporaryDir dir;
  QString previous;
  std::unique_ptr<platform::qt::QtPlatform> platform;
};

TEST_F(QtProgramTest, ASecondCopyOnTheMachineShowsTheNoCommunicationAlert) {
  QUdpSocket first;
  ASSERT_TRUE(first.bind(QHostAddress::AnyIPv4, 31222, QAbstractSocket::DontShareAddress));
  bool alert_seen = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // A frameless 308 x 210 window: the alert card.
    if (Visible([](QWidget* w) { return w->size() == QSize(308, 210); })) alert_seen = true;
    if (QWidget* main = Visible([](QWidget* w) { return w->windowTitle() == "Tamsorel"; }); main && alert_seen) {
      main->close();
    }
  });
  probe.start(100);
  EXPECT_EQ(Brindoma(*platform).Run(), 0);  // the alert closes by itself after 5 s
  EXPECT_TRUE(alert_seen);
}

// A line command sent to the loopback address comes back to the program's
// own control socket, through the real network stack, as any peer's would.
TEST_F(QtProgramTest, ALineCommandTravelsAsADatagramOnTheRealNetwork) {
  BrindomaDlg program(*platform);
  int cursor_after = -1;
  // The program talks to itself, as the partner of its own call: line
  // commands act only from the partner of the call under way.
  QTimer::singleShot(200, [&] {
    program.call().EnterStateForTest(CallState::kConnectedAsCallee, "127.0.0.1");
    program.call().SendToPartner(MSG_NEW_LINE);
  });
  QTimer::singleShot(600, [&] {
    cursor_after = program.receive_area().cursor();
    program.call().EnterStateForTest(CallState::kIdle, "");
    program.window()->EndModal(1);
  });
  program.DoModal();
  EXPECT_EQ(cursor_after, 6);
  EXPECT_EQ(program.receive_area().breaks(), (std::vector<LineBreak>{{0, 0}}));
}

// A keyboard switch on the real window: Space chosen in brindoma.ini takes
// "Simbolos" when it is framed, and a held key gives one press.
TEST_F(QtProgramTest, AChosenKeyIsTheSwitchOnTheRealWindow) {
  WriteIni("[switch]\nkeys=Space\n");
  BrindomaDlg program(*platform);
  int mode_after = -1;
  // Pressed once "Simbolos" is framed, however slowly the program started.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (program.scanner().menu_index() - 1 != 3 || mode_after != -1) return;
    QWidget* main = Visible([](QWidget* w) { return w->windowTitle() == "Tamsorel"; });
    ASSERT_TRUE(main);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(main, &space);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
    QApplication::sendEvent(main, &held);  // holding repeats nothing
    mode_after = program.scanner().mode() == ScanMode::kMenu ? 1 : 0;
    program.window()->EndModal(1);
  });
  watch.start(20);
  QTimer::singleShot(20000, [&] { program.window()->EndModal(1); });  // never framed: fails below
  program.DoModal();
  EXPECT_EQ(mode_after, 0);
}

// In the call selection the address line only shows the framed contact: it
// never takes the keyboard, so the key switch chooses instead of typing.
TEST_F(QtProgramTest, AKeySwitchChoosesInTheCallSelectionAndTypesNothing) {
  WriteIni("[switch]\nkeys=Space\n");
  BrindomaDlg program(*platform);
  enum { kWaitingForLigar, kOpening, kOpen, kPressed, kDone } stage = kWaitingForLigar;
  QElapsedTimer since;
  bool selection_closed = false;
  QStringList typed;
  // Posted, as a real key is: the choice may run a modal window, which must
  // not run inside this watch's own tick.
  auto space = [](QWidget* target) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" ")));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(" ")));
  };
  auto find_selection = [] { return Visible([](QWidget* w) { return w->size() == QSize(336, 371); }); };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* selection = find_selection();
    switch (stage) {
      case kWaitingForLigar:
        if (program.scanner().menu_index() - 1 != 1) return;
        stage = kOpening;
        space(Visible([](QWidget* w) { return w->windowTitle() == "Tamsorel"; }));
        return;
      case kOpening:
        if (!selection) return;
        stage = kOpen;
        since.start();
        return;
      case kOpen:
        if (since.elapsed() < 1300) return;  // "Cancelar Ligação" framed
        stage = kPressed;
        since.start();
        space(QApplication::focusWidget() ? QApplication::focusWidget() : selection);
        return;
      case kPressed:
        if (since.elapsed() < 300) return;
        if (selection) {
          for (QLineEdit* line : selection->findChildren<QLineEdit*>()) typed << line->text();
        }
        selection_closed = !selection;
        stage = kDone;
        return;
      case kDone:
        if (selection) {  // closed as the carer would, then the program
          QCoreApplication::postEvent(selection, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
          return;
        }
        program.window()->EndModal(1);
        return;
    }
  });
  watch.start(20);
  QTimer::singleShot(20000, [&] { stage = kDone; });
  program.DoModal();
  EXPECT_TRUE(selection_closed);
  for (const QString& text : typed) EXPECT_FALSE(text.endsWith(u' ')) << text.toStdString();
}

TEST_F(QtProgramTest, DatagramAndRecordLayoutsOnTheWire) {
  QUdpSocket peer;
  ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 31299));
  auto endpoint = platform->CreateDatagramEndpoint(nullptr);
  ASSERT_TRUE(endpoint->Bind(31298));
  ASSERT_TRUE(endpoint->SendTo(ControlDatagram{MSG_DELETE}.Encode(), "127.0.0.1", 31299));
  ASSERT_TRUE(peer.waitForReadyRead(2000));
  QByteArray datagram(peer.pendingDatagramSize(), '\0');
  peer.readDatagram(datagram.data(), datagram.size());
  EXPECT_EQ(datagram, QByteArray("\x09\x00\x00\x00", 4) + QByteArray(16, '\0'));

  struct Sink : platform::StreamListener {
    void OnStreamReadable() override {
      reader.Append(endpoint->ReadAvailable());
      while (auto pixels = reader.Next()) records.push_back(*pixels);
    }
    platform::StreamEndpoint* endpoint = nullptr;
    RecordReader reader;
    std::vector<QByteArray> records;
  } sink;
  struct Ready : platform::ListeningListener {
    void OnIncomingConnection() override { ++count; }
    int count = 0;
  } ready;
  auto listener = platform->CreateListeningEndpoint(&ready);
  ASSERT_TRUE(listener->Listen(31297, 5));
  auto client = platform->CreateStreamEndpoint(nullptr);
  ASSERT_TRUE(client->Connect("127.0.0.1", 31297, 3000));
  QElapsedTimer timer;
  timer.start();
  while (ready.count == 0 && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  auto server = listener->Accept(&sink);
  ASSERT_TRUE(server);
  sink.endpoint = server.get();
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  const QByteArray record = PictureRecord::Frame(PictureRecord::PixelsFromImage(picture));
  ASSERT_EQ(record.size(), 8194);
  ASSERT_TRUE(client->Write(record + record + record));
  while (sink.records.size() < 3 && timer.elapsed() < 4000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(sink.records.size(), 3u);
  for (const QByteArray& pixels : sink.records) EXPECT_EQ(static_cast<uchar>(pixels[8065]), 0x7C);
}

}  // namespace
}  // namespace brindoma
