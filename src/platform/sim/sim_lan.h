// A simulated local network joining the program copies of one SimWorld.
//
// Hosts are known by a dotted address and optional names, which only a
// lookup turns into the address: endpoints take addresses. Datagrams and
// stream bytes arrive `latency` ms after they are sent, on the receiving
// copy's thread. A host can be taken off the network (absent: connects time
// out, datagrams vanish). A host that is present but not listening refuses
// connects after one round trip. Every datagram sent is recorded for tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brindoma::platform::sim {

class SimWorld;
class SimPlatform;
class SimDatagramEndpoint;
class SimListeningEndpoint;
class SimStreamEndpoint;

class SimLan {
 public:
  struct SentDatagram {
    int64_t time;
    QString from;
    quint16 from_port;
    QString to;
    quint16 to_port;
    QByteArray bytes;
  };

  explicit SimLan(SimWorld& world) : world_(world) {}

  void AddHost(SimPlatform* host);
  void RemoveHost(SimPlatform* host);
  void AddName(const QString& name, const QString& address) { names_[name.toLower()] = address; }
  // How long the name server takes to answer for `name` (the latency unless
  // set); it never answers when negative.
  void SetNameAnswerMs(const QString& name, int ms) { name_answer_ms_[name.toLower()] = ms; }
  int NameAnswerMs(const QString& name) const;
  // Every name looked up, in order.
  const std::vector<QString>& looked_up() const { return looked_up_; }
  void NoteLookup(const QString& name) { looked_up_.push_back(name); }
  void SetPresent(const QString& address, bool present);
  void SetLatency(int ms) { latency_ = ms; }
  int latency() const { return latency_; }

  const std::vector<SentDatagram>& sent() const { return sent_; }
  // Every chunk written on a stream, by the writer's host address.
  const std::vector<std::pair<QString, QByteArray>>& stream_writes() const { return stream_writes_; }
  // The ids sent from `from` (all hosts when empty), in order.
  std::vector<int> SentIds(const QString& from = {}) const;
  void ClearSent() {
    sent_.clear();
    wire_log_.clear();
  }
  // What reached the wire, in order: "listen 10.0.0.2:31222", and
  // "datagram N" for sent()[N].
  const std::vector<std::string>& wire_log() const { return wire_log_; }
  bool Listening(const QString& address, quint16 port) const;

  // Used by the endpoints.
  bool BindDatagram(SimPlatform* host, quint16 port, SimDatagramEndpoint* endpoint);
  void UnbindDatagram(SimPlatform* host, quint16 port, SimDatagramEndpoint* endpoint);
  bool SendDatagram(SimPlatform* from, quint16 from_port, const QString& to, quint16 to_port, const QByteArray& bytes);
  // Sends from an arbitrary address and port, as a stranger on the network would.
  void InjectDatagram(const QString& from, quint16 from_port, const QString& to, quint16 to_port,
                      const QByteArray& bytes);

  bool Listen(SimPlatform* host, quint16 port, SimListeningEndpoint* endpoint);
  void StopListening(SimPlatform* host, quint16 port, SimListeningEndpoint* endpoint);

  int RegisterStream(SimStreamEndpoint* endpoint);
  void UnregisterStream(int id);
  SimStreamEndpoint* Stream(int id) const;
  // Starts a connect; the outcome reaches the endpoint as an event.
  void Connect(SimStreamEndpoint* client, const QString& to, quint16 port);
  void SendStream(int from_id, int to_id, const QByteArray& bytes);
  void CloseStream(int from_id, int to_id);

  SimPlatform* HostAt(const QString& address) const;
  // The address a name stands for; an address stands for itself; empty for
  // an unknown name.
  QString Resolve(const QString& address_or_name) const;
  static bool IsAddress(const QString& text);

 private:

  SimWorld& world_;
  int latency_ = 1;
  std::map<QString, SimPlatform*> hosts_;
  std::set<QString> absent_;
  std::map<QString, QString> names_;
  std::map<QString, int> name_answer_ms_;
  std::vector<QString> looked_up_;
  std::map<std::pair<SimPlatform*, quint16>, SimDatagramEndpoint*> datagram_ports_;
  std::map<std::pair<SimPlatform*, quint16>, SimListeningEndpoint*> listeners_;
  std::map<int, SimStreamEndpoint*> streams_;
  int next_stream_id_ = 1;
  std::vector<SentDatagram> sent_;
  std::vector<std::string> wire_log_;
  std::vector<std::pair<QString, QByteArray>> stream_writes_;
};

}  // namespace brindoma::platform::sim
