/*
 * Routes the simulated network's traffic between the hosts of one SimWorld. Each delivery is
 * scheduled on the receiving host's thread latency_ ms later and looks up its target by id or port
 * when it runs, so an endpoint destroyed in between is skipped. HostAt hides absent hosts, and
 * streams are held by integer id, which is what the two linked ends store of each other.
 */
#include "platform/sim/sim_lan.h"

#include "platform/stream_endpoint.h"

#include "platform/sim/sim_network.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {

void SimLan::AddHost(SimPlatform* host) { hosts_[host->address()] = host; }

// Drops every datagram binding and listener the host had, so later lookups by (host, port) cannot
// reach an endpoint of a removed host; its streams stay registered.
void SimLan::RemoveHost(SimPlatform* host) {
  hosts_.erase(host->address());
  std::erase_if(datagram_ports_, [&](const auto& entry) { return entry.first.first == host; });
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first.first == host; });
}

void SimLan::SetPresent(const QString& address, bool present) {
  if (present) {
    absent_.erase(address);
    return;
  }
  absent_.insert(address);
  // Keepalive: every stream linked to a host gone silent learns, once the
  // probes have gone unanswered, that its peer has vanished.
  for (const auto& [id, stream] : streams_) {
    // Skips streams on the absent host itself and streams whose peer is elsewhere. Each remaining
    // stream gets a timer, kVanishedPeerMs later, that closes it only if the address is still
    // absent and the stream still exists, so a host that comes back in time leaves its streams
    // alone.
    if (stream->host().address() == address || stream->PeerAddress() != address) continue;
    world_.Schedule(&stream->host().thread(), world_.Now() + kVanishedPeerMs, [this, id = id, address] {
      if (!absent_.count(address)) return;
      if (auto* s = Stream(id)) s->PeerClosed();
    });
  }
}

bool SimLan::IsAddress(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return false;
  for (const QString& part : parts) {
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok || value < 0 || value > 255) return false;
  }
  return true;
}

QString SimLan::Resolve(const QString& address_or_name) const {
  if (IsAddress(address_or_name)) return address_or_name;
  auto it = names_.find(address_or_name.toLower());
  return it != names_.end() ? it->second : QString();
}

int SimLan::NameAnswerMs(const QString& name) const {
  auto it = name_answer_ms_.find(name.toLower());
  return it != name_answer_ms_.end() ? it->second : latency_;
}

SimPlatform* SimLan::HostAt(const QString& address) const {
  if (absent_.count(address)) return nullptr;
  auto it = hosts_.find(address);
  return it != hosts_.end() ? it->second : nullptr;
}

bool SimLan::BindDatagram(SimPlatform* host, quint16 port, SimDatagramEndpoint* endpoint) {
  return datagram_ports_.emplace(std::pair{host, port}, endpoint).second;
}

// Erases only if the binding still belongs to this endpoint, so a stale endpoint cannot unbind one
// that replaced it.
void SimLan::UnbindDatagram(SimPlatform* host, quint16 port, SimDatagramEndpoint* endpoint) {
  auto it = datagram_ports_.find({host, port});
  if (it != datagram_ports_.end() && it->second == endpoint) datagram_ports_.erase(it);
}

bool SimLan::SendDatagram(SimPlatform* from, quint16 from_port, const QString& to, quint16 to_port,
                          const QByteArray& bytes) {
  // Only an address can be sent to, as on a real socket.
  if (!IsAddress(to)) return false;
  InjectDatagram(from->address(), from_port, to, to_port, bytes);
  return true;
}

void SimLan::InjectDatagram(const QString& from, quint16 from_port, const QString& to, quint16 to_port,
                            const QByteArray& bytes) {
  // The index is taken before the push, so "datagram N" names sent()[N].
  wire_log_.push_back("datagram " + std::to_string(sent_.size()));
  sent_.push_back({world_.Now(), from, from_port, to, to_port, bytes});
  // A datagram to an absent or unknown host is still recorded but goes no further. The port is
  // looked up only on arrival, so a port bound during the latency still receives it.
  SimPlatform* host = HostAt(to);
  if (!host) return;
  world_.Schedule(&host->thread(), world_.Now() + latency_, [this, host, to_port, from, from_port, bytes] {
    auto it = datagram_ports_.find({host, to_port});
    if (it != datagram_ports_.end()) it->second->Deliver({bytes, from, from_port});
  });
}

bool SimLan::Listen(SimPlatform* host, quint16 port, SimListeningEndpoint* endpoint) {
  if (!listeners_.emplace(std::pair{host, port}, endpoint).second) return false;
  wire_log_.push_back("listen " + host->address().toStdString() + ":" + std::to_string(port));
  return true;
}

bool SimLan::Listening(const QString& address, quint16 port) const {
  SimPlatform* host = HostAt(address);
  return host && listeners_.count({host, port});
}

void SimLan::StopListening(SimPlatform* host, quint16 port, SimListeningEndpoint* endpoint) {
  auto it = listeners_.find({host, port});
  if (it != listeners_.end() && it->second == endpoint) listeners_.erase(it);
}

int SimLan::RegisterStream(SimStreamEndpoint* endpoint) {
  const int id = next_stream_id_++;
  streams_[id] = endpoint;
  return id;
}

void SimLan::UnregisterStream(int id) { streams_.erase(id); }

SimStreamEndpoint* SimLan::Stream(int id) const {
  auto it = streams_.find(id);
  return it != streams_.end() ? it->second : nullptr;
}

void SimLan::Connect(SimStreamEndpoint* client, const QString& to, quint16 port) {
  const int client_id = client->id();
  SimPlatform* from = &client->host();
  SimPlatform* host = HostAt(to);
  // Nothing is scheduled here, so the client stays waiting until its own timeout.
  if (!host) return;  // nobody answers: the connect times out
  // Runs on the server's thread one latency later. If a listener holds the port and the client
  // still exists, a server end is made and linked to the client, and when the backlog takes it the
  // client is linked and told of success one more latency later. Any other outcome is reported as
  // a failure after the same round trip.
  world_.Schedule(&host->thread(), world_.Now() + latency_, [this, host, port, client_id, from] {
    auto listener = listeners_.find({host, port});
    bool accepted = false;
    if (listener != listeners_.end() && Stream(client_id)) {
      auto server = std::make_unique<SimStreamEndpoint>(*host, nullptr);
      server->Link(client_id, from->address());
      const int server_id = server->id();
      if (listener->second->Incoming(std::move(server))) {
        accepted = true;
        world_.Schedule(&from->thread(), world_.Now() + latency_, [this, client_id, server_id, host] {
          if (auto* c = Stream(client_id)) {
            c->Link(server_id, host->address());
            c->ConnectFinished(true);
          }
        });
      }
    }
    if (!accepted) {
      world_.Schedule(&from->thread(), world_.Now() + latency_, [this, client_id] {
        if (auto* c = Stream(client_id)) c->ConnectFinished(false);
      });
    }
  });
}

// Reads the first four bytes of each datagram as a little-endian integer and skips shorter
// datagrams; bytes 01 00 00 00 give id 1.
std::vector<int> SimLan::SentIds(const QString& from) const {
  std::vector<int> ids;
  for (const SentDatagram& d : sent_) {
    if ((from.isEmpty() || d.from == from) && d.bytes.size() >= 4) {
      ids.push_back(static_cast<unsigned char>(d.bytes[0]) | static_cast<unsigned char>(d.bytes[1]) << 8 |
                    static_cast<unsigned char>(d.bytes[2]) << 16 | static_cast<unsigned char>(d.bytes[3]) << 24);
    }
  }
  return ids;
}

void SimLan::SendStream(int from_id, int to_id, const QByteArray& bytes) {
  SimStreamEndpoint* to = Stream(to_id);
  SimStreamEndpoint* from = Stream(from_id);
  if (from) stream_writes_.push_back({from->host().address(), bytes});
  // The write is already logged, even when it is dropped here because either end is gone or either
  // host is absent.
  if (!to || !from || !HostAt(to->host().address()) || !HostAt(from->host().address())) return;
  world_.Schedule(&to->host().thread(), world_.Now() + latency_, [this, to_id, bytes] {
    if (auto* s = Stream(to_id)) s->Receive(bytes);
  });
}

// Only the receiving end is told, and the sender's id is unused; the peer learns of the close one
// latency later, if it still exists.
void SimLan::CloseStream(int /*from_id*/, int to_id) {
  SimStreamEndpoint* to = Stream(to_id);
  if (!to) return;
  world_.Schedule(&to->host().thread(), world_.Now() + latency_, [this, to_id] {
    if (auto* s = Stream(to_id)) s->PeerClosed();
  });
}

}  // namespace brindoma::platform::sim
