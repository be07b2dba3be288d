/*
 * Tests the simulated LAN between two SimPlatform copies that share one SimWorld. It covers
 * datagrams that arrive with their source address and port, stream connects whose early writes
 * wait in order for the accept, and connects that are refused or time out. Each endpoint is
 * created, used and reset inside its own platform's Do. The test steps simulated time with
 * world.RunFor and checks each delivery and notice at a known point.
 */
#include "platform/sim/sim_lan.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {
namespace {

// Only counts readable notices, so a test can see that a datagram arrived without reading it.
struct DatagramLog : DatagramListener {
  void OnDatagramReadable() override { ++notices; }
  int notices = 0;
};

// Counts readable notices and records whether the peer closed the stream.
struct StreamLog : StreamListener {
  void OnStreamReadable() override { ++notices; }
  void OnStreamClosed() override { closed = true; }
  int notices = 0;
  bool closed = false;
};

struct ListenLog : ListeningListener {
  void OnIncomingConnection() override { ++notices; }
  int notices = 0;
};

// Two hosts with distinct addresses on the same world, so each reaches the other through world's
// LAN.
class SimLanTest : public ::testing::Test {
 protected:
  SimWorld world;
  std::unique_ptr<SimPlatform> a = std::make_unique<SimPlatform>(world, "10.0.0.1", "/tmp");
  std::unique_ptr<SimPlatform> b = std::make_unique<SimPlatform>(world, "10.0.0.2", "/tmp");
};

TEST_F(SimLanTest, DatagramsTravelBetweenCopiesWithTheirSource) {
  DatagramLog a_log, b_log;
  // clash is a second endpoint on the same host, kept alive to the end so it is reset inside a's
  // Do like the others.
  std::unique_ptr<DatagramEndpoint> ua, ub, clash;
  a->Do([&] {
    ua = a->CreateDatagramEndpoint(&a_log);
    // An ASSERT inside the lambda leaves only the lambda, not the whole test.
    ASSERT_TRUE(ua->Bind(31222));
    clash = a->CreateDatagramEndpoint(&a_log);
    EXPECT_FALSE(clash->Bind(31222));  // one owner per port and host
  });
  b->Do([&] {
    ub = b->CreateDatagramEndpoint(&b_log);
    ASSERT_TRUE(ub->Bind(31222));
  });
  a->Do([&] { EXPECT_TRUE(ua->SendTo("hello", "10.0.0.2", 31222)); });
  EXPECT_EQ(b_log.notices, 0);  // not before its latency
  // One time unit is enough for the datagram to be delivered and b to be told.
  world.RunFor(1);
  ASSERT_EQ(b_log.notices, 1);
  b->Do([&] {
    auto datagram = ub->ReceiveFrom(20);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->bytes, "hello");
    EXPECT_EQ(datagram->source_address, "10.0.0.1");
    // Both sides bound 31222, so the source port is the sender's bound port.
    EXPECT_EQ(datagram->source_port, 31222);
    // Thirty bytes: longer than the 20-byte buffer a reads with next.
    ub->SendTo(QByteArray(30, 'x'), "10.0.0.1", 31222);
  });
  world.RunFor(1);
  a->Do([&] { EXPECT_FALSE(ua->ReceiveFrom(20)); });  // too long for the buffer: consumed, read fails
  // The second read finds nothing, so the oversized datagram was not kept for a larger read.
  a->Do([&] { EXPECT_FALSE(ua->ReceiveFrom(20)); });
  // Both datagrams count as sent, including the one that could not be read.
  EXPECT_EQ(world.lan().sent().size(), 2u);
  a->Do([&] { ua.reset(); clash.reset(); });
  b->Do([&] { ub.reset(); });
}

TEST_F(SimLanTest, StreamBytesArriveInOrderAndWaitForTheAccept) {
  ListenLog listen_log;
  StreamLog client_log, server_log;
  std::unique_ptr<ListeningEndpoint> listener;
  std::unique_ptr<StreamEndpoint> client, server;
  b->Do([&] {
    listener = b->CreateListeningEndpoint(&listen_log);
    ASSERT_TRUE(listener->Listen(31222, 5));
  });
  bool connected = false;
  a->Do([&] {
    client = a->CreateStreamEndpoint(&client_log);
    // Returns true although b has not yet called Accept; the listen backlog of 5 holds the
    // connection.
    connected = client->Connect("10.0.0.2", 31222, 3000);
    // Written before the other side accepted.
    client->Write("one ");
    client->Write("two");
  });
  world.RunFor(5);
  EXPECT_TRUE(connected);
  EXPECT_EQ(listen_log.notices, 1);
  b->Do([&] {
    server = listener->Accept(&server_log);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->PeerAddress(), "10.0.0.1");
  });
  world.RunFor(5);
  // At least one notice: the two writes may arrive as one notice or two.
  EXPECT_GE(server_log.notices, 1);
  b->Do([&] { EXPECT_EQ(server->ReadAvailable(), "one two"); });
  a->Do([&] { client.reset(); });
  world.RunFor(5);
  // Resetting the client closes the stream, and the server side is told.
  EXPECT_TRUE(server_log.closed);
  b->Do([&] { server.reset(); listener.reset(); });
}

TEST_F(SimLanTest, ConnectIsRefusedWithoutAListenerAndTimesOutOnAnAbsentHost) {
  StreamLog log;
  std::unique_ptr<StreamEndpoint> client;
  // Start from the opposite of the expected values, so a Connect that never ran fails the checks.
  bool refused = true, absent = true;
  int64_t refused_at = -1, absent_at = -1;
  a->Do([&] {
    client = a->CreateStreamEndpoint(&log);
    refused = client->Connect("10.0.0.2", 31222, 3000);
    refused_at = world.Now();
    // Replacing client destroys the refused endpoint first.
    client = a->CreateStreamEndpoint(&log);
    // No platform holds this address, so no reply comes and Connect waits out its 3000 bound.
    absent = client->Connect("10.0.0.9", 31222, 3000);
    absent_at = world.Now();
  });
  world.RunFor(10000);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused_at, 2);  // one round trip
  EXPECT_FALSE(absent);
  // The absent connect starts at time 2, after the refused one's round trip, and waits 3000 more.
  EXPECT_EQ(absent_at, 3002);  // the bounded wait
  a->Do([&] { client.reset(); });
}

}  // namespace
}  // namespace brindoma::platform::sim
