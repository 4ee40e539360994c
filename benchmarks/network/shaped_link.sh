# shellcheck shell=bash
# A rate-limited link between two network namespaces, for the benchmarks that
# measure across one. Sourced, not run.
#
# Two namespaces joined by a veth pair, a token bucket (tbf) on each
# direction. A server listening on 127.0.0.1 of the server side is reached
# from the client side at that same address across the link (loopback
# addresses on the veth ends, allowed by route_localnet, static neighbours
# since ARP ignores them), so every packet stays inside the two namespaces.
# Needs root, ip and tc.
#
#   link_create NAME           makes the pair; sets server_ns, client_ns,
#                              server_if and client_if
#   link_shape DOWN UP         replaces both buckets (Mbit/s): the download
#                              leaves the server's end, the upload the client's
#   link_remove                removes both namespaces (safe to call twice)
#   in_server CMD..., in_client CMD...   run a command on either side
#
# Environment read by link_shape: BURST_KB smallest bucket (64; a faster link
# gets half a millisecond of its rate), QUEUE_MS queue (50).

link_server_addr=127.77.0.1
link_client_addr=127.77.0.2

in_server() { ip netns exec "$server_ns" "$@"; }
in_client() { ip netns exec "$client_ns" "$@"; }

link_create() {
  server_ns=$1-s$$
  client_ns=$1-c$$
  server_if=zls$$
  client_if=zlc$$
  ip netns add "$server_ns"
  ip netns add "$client_ns"
  ip link add "$server_if" type veth peer name "$client_if"
  ip link set "$server_if" netns "$server_ns"
  ip link set "$client_if" netns "$client_ns"
  local ns
  for ns in "$server_ns" "$client_ns"; do
    ip netns exec "$ns" sysctl -q -w net.ipv4.conf.all.route_localnet=1 \
      net.ipv4.conf.default.route_localnet=1 net.ipv4.conf.all.rp_filter=0 \
      net.ipv4.conf.default.rp_filter=0
  done
  # The server side keeps 127.0.0.1 on its loopback but no longer takes all
  # of 127/8 as its own, so that the client's end is a neighbour, not itself.
  # The client side keeps its loopback down: 127.0.0.1 is then the server,
  # across the link.
  in_server ip link set lo up
  in_server ip route del local 127.0.0.0/8 dev lo table local
  in_server ip addr add "$link_server_addr/30" dev "$server_if"
  in_client ip addr add "$link_client_addr/30" dev "$client_if"
  in_server ip link set "$server_if" up
  in_client ip link set "$client_if" up
  in_server ip neigh replace "$link_client_addr" dev "$server_if" nud permanent \
    lladdr "$(in_client cat "/sys/class/net/$client_if/address")"
  in_client ip neigh replace "$link_server_addr" dev "$client_if" nud permanent \
    lladdr "$(in_server cat "/sys/class/net/$server_if/address")"
  in_client ip route add 127.0.0.1/32 via "$link_server_addr" dev "$client_if" \
    src "$link_client_addr"
  # A default route through an ordinary private pair of addresses (loopback
  # ones are never a source towards the internet), so that a host looking for
  # its active network finds one; what goes out by it ends at the server side.
  in_server ip addr add 10.77.0.1/30 dev "$server_if"
  in_client ip addr add 10.77.0.2/30 dev "$client_if"
  in_client ip route add default via 10.77.0.1 dev "$client_if" src 10.77.0.2
}

# The bucket holds at least half a millisecond of the rate, so that a fast
# link is not held below its rate by the timer.
link_bucket_kb() {
  local burst=${BURST_KB:-64}
  echo $(($1 / 16 > burst ? $1 / 16 : burst))
}

link_shape() {
  local queue=${QUEUE_MS:-50}
  in_server tc qdisc replace dev "$server_if" root tbf rate "${1}mbit" \
    burst "$(link_bucket_kb "$1")kb" latency "${queue}ms"
  in_client tc qdisc replace dev "$client_if" root tbf rate "${2}mbit" \
    burst "$(link_bucket_kb "$2")kb" latency "${queue}ms"
}

link_remove() {
  [ -n "${client_ns:-}" ] && ip netns del "$client_ns" 2> /dev/null
  [ -n "${server_ns:-}" ] && ip netns del "$server_ns" 2> /dev/null
  return 0
}
