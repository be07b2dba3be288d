#include "platform/qt/qt_name_lookup.h"

#include <QHostAddress>
#include <QHostInfo>
#include <algorithm>

namespace brindoma::platform::qt {

namespace {

QString FirstIPv4(const QHostInfo& info) {
  if (info.error() != QHostInfo::NoError) return {};
  for (const QHostAddress& candidate : info.addresses()) {
    if (candidate.protocol() == QAbstractSocket::IPv4Protocol) return candidate.toString();
  }
  return {};
}

}  // namespace

QtNameLookups::~QtNameLookups() = default;

int QtNameLookups::Start(const QString& name, int timeout_ms, Done done, bool background) {
  const int id = next_id_++;
  Pending& pending = pending_[id];
  pending.done = std::move(done);
  pending.bound = std::make_unique<QTimer>();
  pending.bound->setSingleShot(true);
  QObject::connect(pending.bound.get(), &QTimer::timeout, &context_, [this, id] { Finish(id, {}); });
  pending.bound->start(timeout_ms);
  const QHostAddress literal(name);
  if (!literal.isNull()) {
    // An address stands for itself; Qt would look up its name instead.
    const QString answer = literal.protocol() == QAbstractSocket::IPv4Protocol ? literal.toString() : QString();
    QMetaObject::invokeMethod(&context_, [this, id, answer] { Finish(id, answer); }, Qt::QueuedConnection);
    return id;
  }
  if (background && background_running_ >= kBackgroundThreads) {
    waiting_.emplace_back(id, name);
  } else {
    Submit(id, name, background);
  }
  return id;
}

void QtNameLookups::Submit(int id, const QString& name, bool background) {
  if (background) ++background_running_;
  // A lookup given up or cancelled is left to end on its own, its answer
  // dropped: Qt's abort would leak the answer's receiver.
  QHostInfo::lookupHost(name, &context_, [this, id, background](const QHostInfo& info) {
    if (background) {
      --background_running_;
      SubmitWaiting();
    }
    Finish(id, FirstIPv4(info));
  });
}

void QtNameLookups::SubmitWaiting() {
  while (!waiting_.empty() && background_running_ < kBackgroundThreads) {
    const auto [id, name] = waiting_.front();
    waiting_.pop_front();
    // Given up while it waited: nobody needs the answer.
    if (pending_.count(id)) Submit(id, name, true);
  }
}

void QtNameLookups::Cancel(int id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [id](const auto& w) { return w.first == id; }),
                 waiting_.end());
  // The bound may be the one whose timeout is being handled right now.
  it->second.bound->stop();
  it->second.bound.release()->deleteLater();
  pending_.erase(it);
}

void QtNameLookups::Finish(int id, const QString& address) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  Done done = std::move(it->second.done);
  Cancel(id);  // the bound; a lookup still running ends unheard
  done(address);
}

}  // namespace brindoma::platform::qt
