/*
 * Exercises the Qt network endpoints and IPv4 name lookups on loopback ports: datagram binding and
 * reading, lookups answered later or cancelled, stream connect, accept and ordered delivery, and
 * events reaching a handler that waits in a nested modal run. Listener structs only count notices
 * (or gather bytes), and each test spins the event loop until those counts reach what it expects.
 * Several tests bind port 31222, which works because each test's endpoints are locals destroyed
 * when the test ends.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <map>
#include <gtest/gtest.h>

#include "platform/qt/qt_network.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "support/spin.h"

namespace brindoma::platform::qt {
namespace {

using brindoma::testing::SpinUntil;

struct DatagramLog : DatagramListener {
  void OnDatagramReadable() override { ++notices; }
  int notices = 0;
};

struct StreamLog : StreamListener {
  // Reads everything available at each notice, so received grows across notices; notices before
  // endpoint is set are counted but read nothing.
  void OnStreamReadable() override {
    ++notices;
    if (endpoint) received += endpoint->ReadAvailable();
  }
  StreamEndpoint* endpoint = nullptr;
  QByteArray received;
  int notices = 0;
};

struct ListenLog : ListeningListener {
  void OnIncomingConnection() override { ++notices; }
  int notices = 0;
};

TEST(QtNetworkTest, ASecondDatagramEndpointCannotTakeTheControlPort) {
  DatagramLog log;
  QtDatagramEndpoint first(&log), second(&log);
  ASSERT_TRUE(first.Bind(31222));
  // The first endpoint still holds 31222, so this Bind fails.
  EXPECT_FALSE(second.Bind(31222));
}

TEST(QtNetworkTest, DatagramsArriveWithTheirSourceAndLongOnesFailTheRead) {
  DatagramLog log;
  QtDatagramEndpoint receiver(&log), sender(&log);
  ASSERT_TRUE(receiver.Bind(31222));
  ASSERT_TRUE(sender.Bind(31223));
  ASSERT_TRUE(sender.SendTo(QByteArray(20, '\1'), "127.0.0.1", 31222));
  ASSERT_TRUE(sender.SendTo(QByteArray(21, '\2'), "127.0.0.1", 31222));
  // Waiting for both notices first means both datagrams are queued before the reads below.
  ASSERT_TRUE(SpinUntil([&] { return log.notices == 2; }));
  auto first = receiver.ReceiveFrom(20);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->bytes, QByteArray(20, '\1'));
  EXPECT_EQ(first->source_address, "127.0.0.1");
  EXPECT_EQ(first->source_port, 31223);
  // The second datagram has 21 bytes, one more than the 20 asked for, so this read fails.
  EXPECT_FALSE(receiver.ReceiveFrom(20));
  // Names are never looked up here, where a slow name server would hold up
  // the window: they fail at once.
  EXPECT_FALSE(sender.SendTo("x", "localhost", 31222));
  EXPECT_FALSE(sender.SendTo("x", "no-such-host.invalid", 31222));
}

TEST(QtNetworkTest, NamesAreLookedUpLaterAndCancelledLookupsNeverAnswer) {
  QtPlatform platform;
  std::map<QString, QString> answers;
  // The name is captured by value so each callback writes under its own key.
  auto ask = [&](const QString& name) {
    return platform.LookUpIPv4(name, 5000, [&answers, name](const QString& address) { answers[name] = address; });
  };
  ask("localhost");
  ask("127.0.0.1");
  ask("no-such-host.invalid");
  const int cancelled = platform.LookUpIPv4("localhost", 5000, [&answers](const QString& address) {
    answers["cancelled"] = address;
  });
  platform.CancelLookup(cancelled);
  // The answers map is still empty right after the calls, so answers come only from the event
  // loop.
  EXPECT_TRUE(answers.empty());  // never from inside the call
  // The 6000 ms wait exceeds the 5000 ms lookup limit, and only the three uncancelled lookups
  // count.
  ASSERT_TRUE(SpinUntil([&] { return answers.size() == 3; }, 6000));
  EXPECT_EQ(answers["localhost"], "127.0.0.1");
  EXPECT_EQ(answers["127.0.0.1"], "127.0.0.1");
  EXPECT_EQ(answers["no-such-host.invalid"], "");
  // Gives the cancelled lookup 300 ms in which a late answer would show up.
  SpinUntil([] { return false; }, 300);
  EXPECT_FALSE(answers.count("cancelled"));
}

TEST(QtNetworkTest, StreamBytesArriveInOrderAcrossSeveralNotices) {
  ListenLog listen_log;
  StreamLog client_log, server_log;
  QtListeningEndpoint listener(&listen_log);
  ASSERT_TRUE(listener.Listen(31222, 5));
  QtStreamEndpoint client(&client_log);
  ASSERT_TRUE(client.Connect("127.0.0.1", 31222, 3000));
  ASSERT_TRUE(SpinUntil([&] { return listen_log.notices == 1; }));
  auto server = listener.Accept(&server_log);
  ASSERT_TRUE(server);
  server_log.endpoint = server.get();
  EXPECT_EQ(server->PeerAddress(), "127.0.0.1");
  QByteArray expected;
  // 40 chunks of 8194 bytes, 327,760 in all, each filled with its own index, so lost, doubled or
  // reordered bytes break the comparison.
  for (int i = 0; i < 40; ++i) {
    const QByteArray chunk(8194, static_cast<char>(i));
    expected += chunk;
    ASSERT_TRUE(client.Write(chunk));
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(SpinUntil([&] { return server_log.received.size() == expected.size(); }));
  EXPECT_EQ(server_log.received, expected);
  EXPECT_GT(server_log.notices, 1);
}

TEST(QtNetworkTest, ConnectToAClosedPortFailsAtOnce) {
  StreamLog log;
  QtStreamEndpoint client(&log);
  QElapsedTimer timer;
  timer.start();
  // Nothing listens on 31299; finishing under 2000 ms shows Connect did not wait out its 3000 ms
  // limit.
  EXPECT_FALSE(client.Connect("127.0.0.1", 31299, 3000));
  EXPECT_LT(timer.elapsed(), 2000);
}

// A handler that waits in a nested loop still hears of datagrams and timers.
TEST(QtNetworkTest, ANestedModalRunKeepsDeliveringDatagramsAndTimers) {
  QtPlatform platform;
  struct Owner : WindowDelegate {
    void OnPaint(QPainter&, const QRect&) override {}
    void OnTimer(int) override { ++ticks; }
    int ticks = 0;
  } owner_log;
  struct Dialog : WindowDelegate {
    void OnPaint(QPainter&, const QRect&) override {}
  } dialog_log;
  auto owner = platform.CreateWindow(&owner_log, {});
  owner->Show();
  owner->StartTimer(1, 20);

  struct Receiver : DatagramListener {
    void OnDatagramReadable() override {
      endpoint->ReceiveFrom(20);
      ++count;
      // RunModal blocks inside this handler; the second datagram re-enters it through the nested
      // loop with count 2 and ends the dialog with 7.
      if (count == 1) {
        // The first datagram opens a modal dialog; the second closes it.
        WindowOptions options;
        options.owner = owner;
        auto dialog = platform->CreateWindow(delegate, options);
        current = dialog.get();
        result = dialog->RunModal();
        current = nullptr;
      } else if (current) {
        current->EndModal(7);
      }
    }
    QtPlatform* platform = nullptr;
    Window* owner = nullptr;
    WindowDelegate* delegate = nullptr;
    Window* current = nullptr;
    QtDatagramEndpoint* endpoint = nullptr;
    int count = 0;
    int result = -1;
  } receiver;
  receiver.platform = &platform;
  receiver.owner = owner.get();
  receiver.delegate = &dialog_log;

  QtDatagramEndpoint listen(&receiver), send(nullptr);
  ASSERT_TRUE(listen.Bind(31222));
  ASSERT_TRUE(send.Bind(31224));
  receiver.endpoint = &listen;
  send.SendTo("1", "127.0.0.1", 31222);
  // Sent 200 ms later, while the dialog runs; at one tick per 20 ms that leaves room for about ten
  // owner ticks, and five are required.
  QTimer::singleShot(200, [&] { send.SendTo("2", "127.0.0.1", 31222); });
  ASSERT_TRUE(SpinUntil([&] { return receiver.result != -1; }));
  EXPECT_EQ(receiver.result, 7);
  EXPECT_GE(owner_log.ticks, 5);  // the owner's timer ran during the dialog
  // The owner is enabled again once the dialog has ended.
  EXPECT_TRUE(owner->IsEnabled());
}

}  // namespace
}  // namespace brindoma::platform::qt
