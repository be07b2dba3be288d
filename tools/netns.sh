# Two hosts of our own on one machine: two network namespaces joined by a
# veth pair, and the clean-up that removes them with whatever ran there.
# Source it, then call netns_pair NAME NET (NET like 10.77.0: the hosts get
# .1 and .2). It sets ns_a, ns_b, work (a scratch folder) and pids (add the
# processes to stop), or prints SKIP and exits when it can't be done here.

netns_pair() {
  local name=$1 net=$2 suffix=$$
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: $name: needs root to make network namespaces"; exit 0; }
  command -v ip >/dev/null || { echo "SKIP: $name: no ip command (iproute2)"; exit 0; }
  ns_a=$name-a-$suffix
  ns_b=$name-b-$suffix
  ip netns add "$ns_a" 2>/dev/null || { echo "SKIP: $name: this machine does not allow network namespaces"; exit 0; }
  work=$(mktemp -d)
  pids=()
  trap netns_cleanup EXIT
  ip netns add "$ns_b"
  ip link add "xa$suffix" type veth peer name "xb$suffix"
  ip link set "xa$suffix" netns "$ns_a"
  ip link set "xb$suffix" netns "$ns_b"
  ip -n "$ns_a" addr add "$net.1/24" dev "xa$suffix"
  ip -n "$ns_b" addr add "$net.2/24" dev "xb$suffix"
  for ns in "$ns_a" "$ns_b"; do ip -n "$ns" link set lo up; done
  ip -n "$ns_a" link set "xa$suffix" up
  ip -n "$ns_b" link set "xb$suffix" up
}

netns_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  ip netns del "$ns_a" 2>/dev/null || true
  ip netns del "$ns_b" 2>/dev/null || true
  rm -rf "$work"
}
