#!/usr/bin/env bash
# The engine's download, upload and latency phases across a rate-limited link,
# beside curl and a TCP connect probe on the same link in the same run.
#
# Two network namespaces joined by a veth pair, a token bucket (tbf) on each
# direction. The measurement peer listens on 127.0.0.1 of the server side; the
# client side reaches that address across the link (loopback addresses on the
# veth ends, allowed by route_localnet, static neighbours since ARP ignores
# them), so every packet stays inside the two namespaces. Needs root, ip and
# tc; both namespaces are removed on exit.
#
#   benchmarks/speed/speed-shaped.sh [BUILD_DIR]    (default build-speed)
#
# Environment: DOWN_MBIT (50), UP_MBIT (10), THREADS (4), DURATION seconds
# per phase (10), SAMPLES latency samples (20), BURST_KB tbf bucket (64),
# QUEUE_MS tbf queue (50), KEEP=1 keeps the work folder with the raw lines.
# Goals: each speed within 3 % of curl's, latency within 0.2 ms of the probe's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/reference_client.sh"

build_dir=${1:-build-speed}
down=${DOWN_MBIT:-50}
up=${UP_MBIT:-10}
threads=${THREADS:-4}
duration=${DURATION:-10}
samples=${SAMPLES:-20}
burst=${BURST_KB:-64}
queue=${QUEUE_MS:-50}

[ "$(id -u)" = 0 ] || { echo "needs root (network namespaces)" >&2; exit 1; }
for tool in ip tc curl python3 /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
done
ensure_built "$build_dir"
BENCH=$(realpath "$BENCH")
PEER=$(realpath "$PEER")

server_ns=zelto-speed-s$$
client_ns=zelto-speed-c$$
server_if=zss$$
client_if=zsc$$
server_addr=127.77.0.1
client_addr=127.77.0.2
work=$(mktemp -d /tmp/zelto-speed-shaped.XXXXXX)
peer_pid=

cleanup() {
  set +e
  trap - EXIT INT TERM
  [ -n "$peer_pid" ] && kill "$peer_pid" 2> /dev/null && wait "$peer_pid" 2> /dev/null
  ip netns del "$client_ns" 2> /dev/null || true
  ip netns del "$server_ns" 2> /dev/null || true
  if [ -z "${KEEP:-}" ]; then rm -rf "$work"; else echo "raw lines in $work" >&2; fi
}
trap cleanup EXIT INT TERM

in_server() { ip netns exec "$server_ns" "$@"; }
in_client() { ip netns exec "$client_ns" "$@"; }

ip netns add "$server_ns"
ip netns add "$client_ns"
ip link add "$server_if" type veth peer name "$client_if"
ip link set "$server_if" netns "$server_ns"
ip link set "$client_if" netns "$client_ns"
for ns in "$server_ns" "$client_ns"; do
  ip netns exec "$ns" sysctl -q -w net.ipv4.conf.all.route_localnet=1 \
    net.ipv4.conf.default.route_localnet=1 net.ipv4.conf.all.rp_filter=0 \
    net.ipv4.conf.default.rp_filter=0
done
# The server side keeps 127.0.0.1 on its loopback but no longer takes all of
# 127/8 as its own, so that the client's end is a neighbour, not itself. The
# client side keeps its loopback down: 127.0.0.1 is then the server, across
# the link.
in_server ip link set lo up
in_server ip route del local 127.0.0.0/8 dev lo table local
in_server ip addr add "$server_addr/30" dev "$server_if"
in_client ip addr add "$client_addr/30" dev "$client_if"
in_server ip link set "$server_if" up
in_client ip link set "$client_if" up
in_server ip neigh replace "$client_addr" dev "$server_if" nud permanent \
  lladdr "$(in_client cat "/sys/class/net/$client_if/address")"
in_client ip neigh replace "$server_addr" dev "$client_if" nud permanent \
  lladdr "$(in_server cat "/sys/class/net/$server_if/address")"
in_client ip route add 127.0.0.1/32 via "$server_addr" dev "$client_if" src "$client_addr"
# Each direction shaped where it leaves: the download on the server's end,
# the upload on the client's.
in_server tc qdisc add dev "$server_if" root tbf rate "${down}mbit" burst "${burst}kb" \
  latency "${queue}ms"
in_client tc qdisc add dev "$client_if" root tbf rate "${up}mbit" burst "${burst}kb" \
  latency "${queue}ms"

# Started without the helper function, so that $! is the peer itself.
ip netns exec "$server_ns" "$PEER" --env-file "$work/peer.env" --no-ipv6 --quiet --download-size 1000000000000 \
  --lenient-upload > "$work/peer.log" 2>&1 &
peer_pid=$!
for _ in $(seq 100); do [ -f "$work/peer.env" ] && break; sleep 0.1; done
# shellcheck disable=SC1091
source "$work/peer.env"
origin=$ZELTO_MEASUREMENT_HTTP_URL
port=${origin##*:}

engine() {
  in_client "$BENCH" --threads "$threads" --duration-ms $((duration * 1000)) --samples "$samples" \
    --label shaped "$@" 2>> "$work/engine.log" | tee -a "$work/engine.lines"
}

# "bytes seconds": the payload delivered so far on the client's connections
# to the peer, from the kernel's TCP statistics (received bytes of a
# download, acknowledged bytes of an upload).
delivered() {
  local key=bytes_received bytes
  [ "$1" = upload ] && key=bytes_acked
  bytes=$(in_client ss -tinH state established "( dport = :$port )" |
    grep -o "$key:[0-9]*" | awk -F: '{ sum += $2 } END { print sum + 0 }')
  echo "$bytes $(date +%s.%N)"
}

# curl's rate as the link delivered it: the payload its connections got
# through from 1.5 s into the transfer (past slow start, as the engine's
# average) to about 1 s before the end. curl's own count of an upload includes
# what its socket buffers still held when it was cut, a good part of a
# second's worth on a slow link; it is printed beside.
#   reference_on_link download|upload   prints "link_mbps curl_own_mbps"
reference_on_link() {
  local direction=$1 first last own
  reference_run "$direction" "$origin/$direction" "$threads" "$duration" "$work" \
    ip netns exec "$client_ns" > "$work/reference.summary" &
  local pid=$!
  sleep 1.5
  first=$(delivered "$direction")
  # awk, not python3: a slow interpreter start would push the sample past curl's end.
  sleep "$(awk -v d="$duration" 'BEGIN { print (d - 2.5 > 0.5 ? d - 2.5 : 0.5) }')"
  last=$(delivered "$direction")
  wait "$pid"
  read -r _ own _ < "$work/reference.summary"
  python3 - "$first" "$last" "$own" <<'PY'
import sys
b0, t0 = map(float, sys.argv[1].split())
b1, t1 = map(float, sys.argv[2].split())
print(f"{(b1 - b0) * 8 / (t1 - t0) / 1e6:.2f} {sys.argv[3]}")
PY
}

# Speeds.
declare -A engine_mbps ref_mbps own_mbps
for direction in download upload; do
  line=$(engine "--$direction" "$origin/$direction" | grep "^phase=$direction")
  engine_mbps[$direction]=$(field "$line" mbps)
  read -r "ref_mbps[$direction]" "own_mbps[$direction]" < <(reference_on_link "$direction")
done

# Latency: the engine's samples, then as many plain TCP connects (each a new
# connection, closed at once), both across the idle link. A cut curl upload
# leaves its socket buffers draining through the shaper for a while; a
# connect queued behind them would measure the queue.
for _ in $(seq 200); do
  in_client ss -tnH "( dport = :$port )" | grep -q . || break
  sleep 0.1
done
line=$(engine --latency "$origin/latency" | grep "^phase=latency")
engine_avg=$(field "$line" avg_ms)
engine_median=$(field "$line" median_ms)
read -r probe_avg probe_median < <(in_client python3 - "$port" "$samples" <<'PY'
import socket, statistics, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
times = []
for _ in range(count):
    s = socket.socket()
    start = time.perf_counter()
    s.connect(("127.0.0.1", port))
    times.append((time.perf_counter() - start) * 1000)
    s.close()
    time.sleep(0.01)
print(f"{statistics.mean(times):.3f} {statistics.median(times):.3f}")
PY
)

python3 - "$down" "$up" "$threads" "$duration" "${engine_mbps[download]}" \
  "${ref_mbps[download]}" "${own_mbps[download]}" "${engine_mbps[upload]}" \
  "${ref_mbps[upload]}" "${own_mbps[upload]}" "$engine_avg" "$probe_avg" "$engine_median" \
  "$probe_median" <<'PY'
import sys
down, up, threads, duration = sys.argv[1:5]
ed, rd, od, eu, ru, ou, ea, pa, em, pm = map(float, sys.argv[5:15])
def speed(name, rate, engine, ref, own):
    diff = (engine - ref) / ref * 100 if ref else float("nan")
    met = "yes" if abs(diff) <= 3 else "NO"
    print(f"{name:9} {rate:>9} {engine:9.2f} {ref:9.2f} {own:9.2f} {diff:+9.2f} % "
          f"{'within 3 %':>14} {met}")
print(f"shaped link: {down} Mbit/s down, {up} Mbit/s up, {threads} connections, "
      f"{duration} s per phase")
print(f"{'':9} {'link':>9} {'engine':>9} {'reference':>9} {'curl own':>9} {'diff':>11} "
      f"{'goal':>14} met")
speed("download", down + " Mb/s", ed, rd, od)
speed("upload", up + " Mb/s", eu, ru, ou)
diff = ea - pa
print(f"{'latency':9} {'avg ms':>9} {ea:9.3f} {pa:9.3f} {'':>9} {diff:+8.3f} ms "
      f"{'within 0.2 ms':>14} {'yes' if abs(diff) <= 0.2 else 'NO'}")
print(f"{'':9} {'median ms':>9} {em:9.3f} {pm:9.3f} {'':>9} {em - pm:+8.3f} ms")
print("engine: its averages excluding slow start (Mbit/s) and its latency figures; reference: "
      "curl's payload delivered from 1.5 s in (curl own: curl's own count), and a TCP "
      "connect probe")
PY
