#!/usr/bin/env bash
# The kill-at-eight-moments ledger: a console-host speed test is killed with
# SIGKILL at one of eight moments of its run, then the console is started
# again without tests (it sends what is queued, then stops) until a start
# sends nothing more. Per moment: whether the run had produced its result (stored
# before the upload step begins, 37100), the results the local web service accepted, and
# how many uploads it took; at the end, produced against accepted.
#
#   benchmarks/delivery/kill-ledger.sh [BUILD_DIR]   (default build/k)
#
# Not run in CI. KEEP=1 keeps the work folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build/k}
cd "$root"
# shellcheck source=common.sh
. benchmarks/delivery/common.sh

console=$build_dir/examples/console/zelto_console
begin_work kill-ledger
start_peers "$build_dir" "$work"

# The moments, by the console line (event code) after which the kill comes;
# "saveResult" waits for the upload to reach the web service instead.
moments=("20010" "30000" "32100" "33000" "34000" "37100" "saveResult" "30300")
produced_total=0
accepted_total=0
for moment in "${moments[@]}"; do
  db=$work/engine-$moment.db
  log=$work/console-$moment.log
  mark=$(wc -l < "$work/web_service.log")
  "$console" --storage "$db" --config "$SPEED_TEST" > "$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2> /dev/null; do
    if [ "$moment" = saveResult ]; then
      tail -n +"$((mark + 1))" "$work/web_service.log" | grep -q "POST saveResult" && break
    elif grep -q "  $moment  " "$log"; then
      break
    fi
    sleep 0.01
  done
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  produced=0
  grep -q "  37100  " "$log" && produced=1
  # Starts without tests until one sends nothing.
  restarts=0
  while [ $restarts -lt 5 ]; do
    before=$(grep -c "POST saveResult" "$work/web_service.log" || true)
    "$console" --storage "$db" > "$work/restart-$moment-$restarts.log" 2>&1 || true
    restarts=$((restarts + 1))
    after=$(grep -c "POST saveResult" "$work/web_service.log" || true)
    [ "$after" = "$before" ] && break
  done
  lines=$(tail -n +"$((mark + 1))" "$work/web_service.log" | grep "POST saveResult" || true)
  uploads=$(printf '%s' "$lines" | grep -c . || true)
  accepted=$(printf '%s\n' "$lines" | grep -- "-> 200" | awk '{print $NF}' | sort -u | grep -c . || true)
  printf 'kill after %-10s produced %d accepted %d uploads %d restarts %d\n' "$moment" \
    "$produced" "$accepted" "$uploads" "$restarts"
  produced_total=$((produced_total + produced))
  accepted_total=$((accepted_total + accepted))
done
echo "produced $produced_total, accepted $accepted_total"
