#!/usr/bin/env bash
# The engine's download and upload phases against a local measurement peer on
# loopback, beside curl with as many connections, in one run. Prints a table
# per direction: threads, both rates, their ratio, both CPU costs per GB and
# their ratio (engine / curl; CPU of the client process only, the peer is
# not counted), the engine phase's wall time beside the time it is due to
# end (slow start + duration), and whether each goal is met: at least 0.8x
# curl's rate, at most 2x its CPU per GB, the phase back within 0.5 s of its
# due end with none of its threads left.
#
#   benchmarks/speed/speed-loopback.sh [BUILD_DIR]     (default build-speed)
#
# Environment: DURATION seconds per phase (10), THREADS ("1 4 8"),
# PEER_ARGS extra options for zelto_measurement_peer, CPUS a taskset list
# that the peer, the driver and curl all run on (e.g. "2-7"; unset: any),
# KEEP=1 keeps the work folder with the raw lines. Builds the Release driver
# and peer when missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/reference_client.sh"

build_dir=${1:-build-speed}
duration=${DURATION:-10}
threads_list=${THREADS:-1 4 8}

need_tools curl python3 /usr/bin/time
ensure_built "$build_dir"
prepare_run speed-loopback

# One download body longer than any phase, so neither client reconnects
# during a phase (it needs a length: the engine does not read a body that
# runs until the connection closes); any upload body with a length is
# accepted, so curl need not lay out parts.
# shellcheck disable=SC2086
"${pin[@]}" "$PEER" --env-file "$work/peer.env" --no-ipv6 --quiet --download-size 1000000000000 \
  --lenient-upload ${PEER_ARGS:-} > "$work/peer.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -f "$work/peer.env" ] && break; sleep 0.1; done
# shellcheck disable=SC1091
source "$work/peer.env"
origin=$ZELTO_MEASUREMENT_HTTP_URL

declare -A rows
for direction in download upload; do
  for threads in $threads_list; do
    line=$("${pin[@]}" "$BENCH" "--$direction" "$origin/$direction" --threads "$threads" \
      --duration-ms $((duration * 1000)) --label "loopback" 2>> "$work/engine.log" |
      grep "^phase=$direction")
    echo "$line" >> "$work/engine.lines"
    engine_mbps=$(field "$line" mbps)
    engine_cpu=$(per_gb "$(field "$line" cpu_s)" "$(field "$line" bytes)")
    read -r ref_bytes ref_mbps ref_cpu < <(reference_run "$direction" "$origin/$direction" \
      "$threads" "$duration" "$work" "${pin[@]}")
    ref_cpu_gb=$(per_gb "$ref_cpu" "$ref_bytes")
    rows[$direction]+=$(python3 - "$threads" "$engine_mbps" "$ref_mbps" "$engine_cpu" \
      "$ref_cpu_gb" "$(field "$line" seconds)" "$(field "$line" due_s)" \
      "$(field "$line" threads_left)" <<'PY'
import sys
threads, em, rm, ec, rc, wall, due, left = sys.argv[1:9]
def num(text):
    try:
        return float(text)
    except ValueError:
        return float("nan")
em, rm, ec, rc, wall, due = map(num, (em, rm, ec, rc, wall, due))
rate = em / rm if rm else float("nan")
cpu = ec / rc if rc else float("nan")
late = wall - due
met = lambda ok: "yes" if ok else "NO"
print(f"{threads:>7} {em:12.2f} {rm:12.2f} {rate:6.2f} {met(rate >= 0.8):>3} "
      f"{ec:11.3f} {rc:10.3f} {cpu:6.2f} {met(cpu <= 2):>3} {wall:8.3f} {due:7.3f} "
      f"{late:+7.3f} {left:>4} {met(abs(late) <= 0.5 and left == '0'):>3}")
PY
)$'\n'
  done
done

echo "loopback, ${duration} s per phase, cores ${CPUS:-any}; engine averages excluding slow start," \
  "curl from first to last byte; CPU of the client process per 10^9 bytes"
echo "goals: rate at least 0.8x curl's, CPU at most 2x curl's, the phase back within 0.5 s of" \
  "its due end (slow start + duration) with no thread left"
for direction in download upload; do
  echo
  echo "$direction"
  printf '%7s %12s %12s %6s %3s %11s %10s %6s %3s %8s %7s %7s %4s %3s\n' threads \
    "engine Mb/s" "curl Mb/s" ratio met "engine s/GB" "curl s/GB" ratio met "wall s" "due s" \
    late left met
  printf '%s' "${rows[$direction]}"
done
