#!/usr/bin/env bash
# A speed test with 4 transfer threads from the desktop program's speed page
# (offscreen, zelto_gui_speed_bench), beside the console host (zelto_console)
# in the same run, against one local measurement server and one local web
# service. Prints, per run, both hosts' download and upload averages and their
# ratio, the program's longest GUI-thread stall, and both hosts' CPU time per
# test and their ratio (the console's is its whole process's); then the
# program's GUI thread's own CPU time.
#
#   benchmarks/gui_speed/gui-speed.sh [BUILD_DIR]   (default build-gui-speed)
#
# On loopback by default, where the rate is whatever the processor gives and
# varies widely from run to run. LINK=DOWN/UP (Mbit/s) runs both hosts across
# a rate-limited link instead (benchmarks/network/shaped_link.sh: the peers on
# the server side, the hosts on the client side; needs root), where both
# should reach the link's rate.
#
# Environment: DURATION milliseconds per phase (10000), THREADS (4), RUNS (3),
# LINK (unset), STALL_METER (on; below), KEEP=1 keeps the work folder, PAINT_PROFILE=1 prints where
# the program's painting went (per widget: CPU time, paint events, area), PERF=FILE records a perf profile
# of the program with DWARF stacks to FILE-RUN-METER. Builds the Release programs when missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build-gui-speed}
duration=${DURATION:-10000}
threads=${THREADS:-4}
runs=${RUNS:-3}
cd "$root"

bench=$build_dir/benchmarks/gui_speed/zelto_gui_speed_bench
console=$build_dir/examples/console/zelto_console
if [ ! -x "$bench" ] || [ ! -x "$console" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTO_BUILD_BENCHMARKS=ON \
    -DZELTO_BUILD_EXAMPLES=ON -DZELTO_BUILD_TESTS=OFF > /dev/null
  cmake --build "$build_dir" -j "${JOBS:-4}" --target zelto_gui_speed_bench zelto_console \
    zelto_measurement_peer zelto_app_service_peer
fi
peers_dir=$(dirname "$(find "$build_dir" -name zelto_measurement_peer -type f | head -1)")

work=$(mktemp -d /tmp/zelto-gui-speed.XXXXXX)
pids=()
cleanup() {
  set +e
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null; done
  [ -n "${LINK:-}" ] && link_remove
  if [ -z "${KEEP:-}" ]; then rm -rf "$work"; else echo "raw output in $work" >&2; fi
}
trap cleanup EXIT INT TERM

# Where the peers and the hosts run: here, or on either side of the link.
on_server=()
on_client=()
if [ -n "${LINK:-}" ]; then
  [ "$(id -u)" = 0 ] || { echo "LINK needs root (network namespaces)" >&2; exit 1; }
  # shellcheck source=../network/shaped_link.sh
  source "$root/benchmarks/network/shaped_link.sh"
  link_create zelto-gui-speed
  link_shape "${LINK%%/*}" "${LINK##*/}"
  on_server=(ip netns exec "$server_ns")
  on_client=(ip netns exec "$client_ns")
fi

start_peer() {
  local name=$1
  shift
  "${on_server[@]}" "$peers_dir/zelto_${name}_peer" --env-file "$work/$name.env" "$@" \
    > "$work/$name.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do [ -f "$work/$name.env" ] && break; sleep 0.1; done
  # shellcheck disable=SC1090
  source "$work/$name.env"
}
# The link carries IPv4 alone: a server list with the peer's IPv6 address
# would send every other connection of a test to an address the client side
# cannot reach, and the test would run on half its connections.
if [ -n "${LINK:-}" ]; then
  start_peer measurement --no-ipv6
else
  start_peer measurement
fi
start_peer app_service
export ZELTO_PROBE_HOST_IPV4=127.0.0.1
[ -z "${LINK:-}" ] && export ZELTO_PROBE_HOST_IPV6=::1

config=$(printf '{"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,"speed":{%s,%s}}' \
  "$(printf '"download":{"duration":%d,"durationAuto":false,"threads":%d,"threadsAuto":false}' "$duration" "$threads")" \
  "$(printf '"upload":{"duration":%d,"durationAuto":false,"threads":%d,"threadsAuto":false}' "$duration" "$threads")")

# The stall meter (a 1 ms timer on the GUI thread) costs CPU of its own:
# STALL_METER=off runs the program without it ("gui-nm" rows, no stall
# figure), both runs it each way in every run.
case ${STALL_METER:-on} in
  on) meters=(on) ;;
  off) meters=(off) ;;
  both) meters=(on off) ;;
  *) echo "STALL_METER must be on, off or both" >&2; exit 1 ;;
esac

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.3f", a/b}'; }
# bash's time gives the console's user and system CPU seconds.
TIMEFORMAT='%U %S'
row='%-4s %-8s %10s %10s %7s   %10s %10s %7s   %9s %7s %7s %7s\n'
# shellcheck disable=SC2059
printf "$row" run host "down Mb/s" "cons" ratio "up Mb/s" "cons" ratio "stall ms" "cpu s" \
  "cons" ratio
for run in $(seq "$runs"); do
  { time "${on_client[@]}" "$console" --storage "$work/engine-$run.db" \
    --config "$config" > "$work/console-$run.log" 2>&1; } 2> "$work/console-$run.time"
  console_cpu=$(awk '{printf "%.2f", $1 + $2}' "$work/console-$run.time")
  console_down=$(awk '/^download /{print $2}' "$work/console-$run.log" | tail -1)
  console_up=$(awk '/^upload /{print $2}' "$work/console-$run.log" | tail -1)
  for meter in "${meters[@]}"; do
    mkdir -p "$work/gui-$run-$meter"
    XDG_DATA_HOME="$work/gui-$run-$meter" QT_QPA_PLATFORM=offscreen \
      "${on_client[@]}" ${PERF:+perf record -F 1000 --call-graph dwarf,16384 -o "$PERF-$run-$meter"} \
      "$bench" --threads "$threads" --duration "$duration" \
      ${PAINT_PROFILE:+--paint-profile} $([ "$meter" = off ] && echo --no-stall-meter) \
      > "$work/gui-$run-$meter.log" 2>&1
    read -r _ _ gui_down _ gui_up _ stall _ cpu _ _ < <(grep '^gui ' "$work/gui-$run-$meter.log")
    # shellcheck disable=SC2059
    printf "$row" "$run" "gui$([ "$meter" = off ] && echo -nm)" "$gui_down" "$console_down" \
      "$(ratio "$gui_down" "$console_down")" "$gui_up" "$console_up" \
      "$(ratio "$gui_up" "$console_up")" "$stall" "$cpu" "$console_cpu" \
      "$(ratio "$cpu" "$console_cpu")"
    grep -E '^(gui thread|stalls) ' "$work/gui-$run-$meter.log" || true
    if [ -n "${PAINT_PROFILE:-}" ]; then sed -n '/^paint /,$p' "$work/gui-$run-$meter.log"; fi
  done
done
