#!/usr/bin/env bash
# The stop of the console host against a web service that freezes: the local
# web service is SIGSTOPped during the download of a speed test, so the
# result's upload times out; the console stops the engine when the series
# ends. Prints the seconds from the stop asked for (the 30300 line) to 20020,
# and the whole run's seconds.
#
#   benchmarks/delivery/frozen-stop.sh [BUILD_DIR]   (default build/k)
#
# Not run in CI. Environment: RUNS (1), KEEP=1 keeps the work folder,
# INFRA_URL replaces the infrastructure-status address (by default the local
# web service's own, which freezes with it).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build/k}
runs=${RUNS:-1}
cd "$root"
# shellcheck source=common.sh
. benchmarks/delivery/common.sh

console=$build_dir/examples/console/zelto_console
begin_work frozen-stop
start_peers "$build_dir" "$work"
if [ -n "${INFRA_URL:-}" ]; then
  export ZELTO_INFRA_CHECK_URL=$INFRA_URL
fi

stamp() { date +%s.%N; }
for run in $(seq 1 "$runs"); do
  rm -f "$work/engine.db"
  log=$work/console-$run.log
  : > "$log"
  begin=$(stamp)
  "$console" --storage "$work/engine.db" --config "$SPEED_TEST" 2>&1 |
    while IFS= read -r line; do
      printf '%s %s\n' "$(stamp)" "$line"
    done > "$log" &
  frozen=0
  while kill -0 $! 2> /dev/null; do
    if [ $frozen = 0 ] && grep -q "  32100  " "$log"; then
      kill -STOP "$WEB_SERVICE_PID"
      frozen=1
    fi
    sleep 0.05
  done
  end=$(stamp)
  kill -CONT "$WEB_SERVICE_PID"
  asked=$(grep -m1 "  30300  " "$log" | cut -d' ' -f1)
  stopped=$(grep -m1 "  20020  " "$log" | cut -d' ' -f1)
  if [ -z "$asked" ] || [ -z "$stopped" ]; then
    echo "run $run: no 30300 or no 20020 in the console's output ($log)"
    KEEP=1
    continue
  fi
  printf 'run %d: stop asked to 20020 %.1f s, whole run %.1f s\n' "$run" \
    "$(echo "$stopped - $asked" | bc)" "$(echo "$end - $begin" | bc)"
done
