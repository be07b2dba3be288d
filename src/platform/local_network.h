// Whether an address belongs to the home network: loopback, link-local,
// private IPv4 (10/8, 172.16/12, 192.168/16) or unique-local IPv6 (fc00::/7),
// including IPv4 written inside IPv6 (::ffff:192.168.1.20). Anything else,
// or anything that isn't an address, is not served.
#pragma once

#include <QString>

namespace brindoma {

bool IsLocalNetworkAddress(const QString& address);

// What counts as one household member's device when counting tries and
// connections: an IPv4 address itself, and for IPv6 its /64 network (one
// device may take any number of addresses inside it), in a single written
// form. Empty for anything that isn't an address.
QString NetworkOf(const QString& address);

// An address as it stands in a web address or a Host header: IPv6 in
// brackets, without its zone ("[fe80::1]"), IPv4 as it is.
QString AddressInUrl(const QString& address);

}  // namespace brindoma
