#!/usr/bin/env bash
# The engine's download, upload and latency phases across rate-limited links,
# beside curl and a TCP connect probe on the same link in the same run.
#
# The link is benchmarks/network/shaped_link.sh's pair of network namespaces:
# the measurement peer listens on 127.0.0.1 of the server side, the driver,
# curl and the probe reach it from the client side. Needs root, ip and tc;
# both namespaces are removed on exit. The links are measured one after the
# other on the same pair, the buckets replaced in between.
#
#   benchmarks/speed/speed-shaped.sh [BUILD_DIR]    (default build-speed)
#
# Environment: LINKS the links, each DOWN/UP or one rate for both, in Mbit/s
# ("50/10 500 1000 5000 10000"; DOWN_MBIT and UP_MBIT, when set, make it one
# link), THREADS connection counts ("1 4"), DURATION seconds per phase (10),
# SAMPLES latency samples (20), BURST_KB smallest tbf bucket (64; a faster
# link gets half a millisecond of its rate), QUEUE_MS tbf queue (50), CPUS a
# taskset list for the peer, the driver, curl and the probe (e.g. "2-7";
# unset: any), KEEP=1 keeps the work folder with the raw lines.
# Goals: each speed within 3 % of curl's, latency within 0.2 ms of the probe's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/reference_client.sh"
# shellcheck source=../network/shaped_link.sh
source "$here/../network/shaped_link.sh"

build_dir=${1:-build-speed}
links=${LINKS:-50/10 500 1000 5000 10000}
if [ -n "${DOWN_MBIT:-}${UP_MBIT:-}" ]; then
  links="${DOWN_MBIT:-50}/${UP_MBIT:-10}"
fi
threads_list=${THREADS:-1 4}
duration=${DURATION:-10}
samples=${SAMPLES:-20}

[ "$(id -u)" = 0 ] || { echo "needs root (network namespaces)" >&2; exit 1; }
need_tools ip tc curl python3 /usr/bin/time
ensure_built "$build_dir"
BENCH=$(realpath "$BENCH")
PEER=$(realpath "$PEER")

cleanup_more() { link_remove; }
prepare_run speed-shaped

# Pinned to CPUS when given.
run_client() { ip netns exec "$client_ns" "${pin[@]}" "$@"; }

link_create zelto-speed

# Started without the helper function, so that $! is the peer itself (ip
# and taskset exec it).
ip netns exec "$server_ns" "${pin[@]}" "$PEER" --env-file "$work/peer.env" --no-ipv6 --quiet --download-size 1000000000000 \
  --lenient-upload > "$work/peer.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -f "$work/peer.env" ] && break; sleep 0.1; done
# shellcheck disable=SC1091
source "$work/peer.env"
origin=$ZELTO_MEASUREMENT_HTTP_URL
port=${origin##*:}

# The engine driver with THREADS connections on the current link.
#   engine THREADS ARGS...
engine() {
  local count=$1
  shift
  run_client "$BENCH" --threads "$count" --duration-ms $((duration * 1000)) \
    --samples "$samples" --label "shaped-$link-$count" "$@" 2>> "$work/engine.log" |
    tee -a "$work/engine.lines"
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
#   reference_on_link download|upload THREADS   prints "link_mbps curl_own_mbps"
reference_on_link() {
  local direction=$1 count=$2 first last own
  reference_run "$direction" "$origin/$direction" "$count" "$duration" "$work" \
    ip netns exec "$client_ns" "${pin[@]}" > "$work/reference.summary" &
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

# A cut curl upload leaves its socket buffers draining through the shaper for
# a while; whatever comes next would measure that queue. Waits until no
# connection to the peer is left (20 s at most).
wait_idle() {
  for _ in $(seq 200); do
    in_client ss -tnH "( dport = :$port )" | grep -q . || break
    sleep 0.1
  done
}

# Rows of the speed table: "link conns direction engine reference own".
rows=$work/speed.rows
latency_rows=$work/latency.rows
: > "$rows"
: > "$latency_rows"
for link in $links; do
  down=${link%%/*}
  up=${link##*/}
  link_shape "$down" "$up"
  wait_idle
  for threads in $threads_list; do
    for direction in download upload; do
      wait_idle
      line=$(engine "$threads" "--$direction" "$origin/$direction" | grep "^phase=$direction")
      read -r ref own < <(reference_on_link "$direction" "$threads")
      echo "$link $threads $direction $(field "$line" mbps) $ref $own" >> "$rows"
    done
  done

  # Latency: the engine's samples, then as many plain TCP connects (each a
  # new connection, closed at once), both across the idle link.
  wait_idle
  line=$(engine 1 --latency "$origin/latency" | grep "^phase=latency")
  read -r probe_avg probe_median < <(run_client python3 - "$port" "$samples" <<'PY'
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
  echo "$link $(field "$line" avg_ms) $probe_avg $(field "$line" median_ms) $probe_median" \
    >> "$latency_rows"
done

python3 - "$rows" "$latency_rows" "$duration" "${CPUS:-any}" <<'PY'
import sys
rows, latency_rows, duration, cpus = sys.argv[1:5]
def link_rate(link, direction):
    down, _, up = link.partition("/")
    return down if direction == "download" else (up or down)
print(f"shaped links (Mbit/s, down/up), {duration} s per phase, cores {cpus}")
print(f"{'link':>10} {'conns':>5} {'direction':9} {'rate':>9} {'engine':>9} {'reference':>9} "
      f"{'curl own':>9} {'diff':>11} {'goal':>12} met")
for row in open(rows):
    link, conns, direction, *figures = row.split()
    engine, ref, own = (float(v) if v not in ("", "-") else float("nan") for v in figures)
    diff = (engine - ref) / ref * 100 if ref else float("nan")
    met = "yes" if abs(diff) <= 3 else "NO"
    print(f"{link:>10} {conns:>5} {direction:9} {link_rate(link, direction):>9} {engine:9.2f} "
          f"{ref:9.2f} {own:9.2f} {diff:+9.2f} % {'within 3 %':>12} {met}")
print()
print(f"{'link':>10} {'latency':9} {'engine':>9} {'probe':>9} {'diff':>11} {'goal':>14} met")
for row in open(latency_rows):
    link, ea, pa, em, pm = row.split()
    ea, pa, em, pm = map(float, (ea, pa, em, pm))
    print(f"{link:>10} {'avg ms':9} {ea:9.3f} {pa:9.3f} {ea - pa:+8.3f} ms {'within 0.2 ms':>14} "
          f"{'yes' if abs(ea - pa) <= 0.2 else 'NO'}")
    print(f"{link:>10} {'median ms':9} {em:9.3f} {pm:9.3f} {em - pm:+8.3f} ms")
print("engine: its averages excluding slow start (Mbit/s) and its latency figures; reference: "
      "curl's payload delivered from 1.5 s in (curl own: curl's own count), and a TCP "
      "connect probe")
PY
