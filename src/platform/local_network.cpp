/*
 * Checks and normalizes address text. IsLocalNetworkAddress accepts loopback, private and
 * link-local IPv4, plus IPv6 loopback, unique-local and link-local, including IPv4 inside ::ffff:.
 * NetworkOf turns an address into a key for one device, and AddressInUrl brackets IPv6. Both
 * checks try DottedQuad first, cut off any zone after '%', and refuse text longer than 64
 * characters.
 */
#include "platform/local_network.h"

#include <QStringList>
#include <array>
#include <optional>

namespace brindoma {

namespace {

std::optional<std::array<int, 4>> DottedQuad(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return std::nullopt;
  std::array<int, 4> quad{};
  for (int i = 0; i < 4; ++i) {
    const QString& part = parts[i];
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    for (const QChar c : part) {
      if (c < u'0' || c > u'9') return std::nullopt;
    }
    quad[i] = part.toInt();
    if (quad[i] > 255) return std::nullopt;
  }
  return quad;
}

// 172.16/12 is tested as a second octet from 16 to 31.
bool LocalIPv4(const std::array<int, 4>& q) {
  return q[0] == 127 || q[0] == 10 || (q[0] == 172 && q[1] >= 16 && q[1] <= 31) || (q[0] == 192 && q[1] == 168) ||
         (q[0] == 169 && q[1] == 254);
}

}  // namespace

bool IsLocalNetworkAddress(const QString& address) {
  if (address.size() > 64) return false;
  if (const auto quad = DottedQuad(address)) return LocalIPv4(*quad);
  QString v6 = address.toLower();
  if (const qsizetype zone = v6.indexOf(u'%'); zone >= 0) v6.truncate(zone);  // fe80::1%eth0
  if (!v6.contains(u':')) return false;
  for (const QChar c : v6) {
    if (!(c.isDigit() || (c >= u'a' && c <= u'f') || c == u':' || c == u'.')) return false;
  }
  // An address of eight groups has at most seven colons and one "::".
  if (v6.count(QStringLiteral("::")) > 1 || v6.count(u':') > 7) return false;
  if (v6 == QStringLiteral("::1")) return true;
  if (v6.startsWith(QStringLiteral("::ffff:"))) {
    const auto quad = DottedQuad(v6.mid(7));
    return quad && LocalIPv4(*quad);
  }
  if (v6.contains(u'.')) return false;
  // The first group decides: fc00::/7 (unique-local), fe80::/10 (link-local).
  const QString first = v6.section(u':', 0, 0);
  if (first.isEmpty() || first.size() > 4) return false;
  bool ok = false;
  const int group = first.toInt(&ok, 16);
  // A first group with fewer than four digits is refused; "fd00" gives 0xfd00 & 0xfe00 == 0xfc00,
  // which is accepted.
  if (!ok || first.size() < 4) return false;  // "fe8::" is 0x0fe8, not link-local
  return (group & 0xfe00) == 0xfc00 || (group & 0xffc0) == 0xfe80;
}

QString AddressInUrl(const QString& address) {
  return address.contains(u':') ? QStringLiteral("[%1]").arg(address.section(u'%', 0, 0)) : address;
}

QString NetworkOf(const QString& address) {
  if (address.size() > 64) return {};
  if (DottedQuad(address)) return address;
  QString v6 = address.toLower();
  if (const qsizetype zone = v6.indexOf(u'%'); zone >= 0) v6.truncate(zone);
  if (v6.startsWith(QStringLiteral("::ffff:")) && DottedQuad(v6.mid(7))) return v6.mid(7);
  if (!v6.contains(u':') || v6.count(QStringLiteral("::")) > 1 || v6.contains(u'.')) return {};
  // The eight groups written out, so that every spelling of one network
  // is the same key.
  const qsizetype gap = v6.indexOf(QStringLiteral("::"));
  const QStringList head = (gap < 0 ? v6 : v6.left(gap)).split(u':', Qt::SkipEmptyParts);
  const QStringList tail = gap < 0 ? QStringList() : v6.mid(gap + 2).split(u':', Qt::SkipEmptyParts);
  // "::" stands for at least one group, so at most seven may be written around it; without it, all
  // eight must be written.
  if (head.size() + tail.size() > (gap < 0 ? 8 : 7) || (gap < 0 && head.size() != 8)) return {};
  QStringList groups = head;
  while (groups.size() + tail.size() < 8) groups.append(QStringLiteral("0"));
  groups += tail;
  QStringList network;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const uint value = groups[i].toUInt(&ok, 16);
    if (!ok || groups[i].size() > 4) return {};
    // Leading zeros are dropped, so "00fd" and "fd" give the same key.
    network.append(QString::number(value, 16));
  }
  return network.join(u':') + QStringLiteral("::/64");
}

}  // namespace brindoma
