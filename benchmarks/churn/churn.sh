#!/usr/bin/env bash
# The C host's churn against the local web service and measurement server:
# zelto_bench_churn's cycles of start, speed test and stop at a seeded random
# moment, one line of memory, descriptors and threads per cycle, then the
# growth from the first cycle to the last.
#
#   benchmarks/churn/churn.sh [BUILD_DIR] [CYCLES] [SEED] [LONGEST_STOP_MS] [CONFIG_JSON] [LOOP]
#     (default build/rel 200 1 4000, a speed test of short phases, the full
#     loop; an empty CONFIG_JSON keeps the default, LOOP socket-less the other)
#
# A build without sanitizers gives the figures (RelWithDebInfo: heaptrack and
# valgrind read its symbols). HEAPTRACK=1 runs the program under heaptrack and
# keeps its record in the work folder (KEEP=1 keeps the folder).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build/rel}
cycles=${2:-200}
seed=${3:-1}
shift $(($# < 3 ? $# : 3))
cd "$root"
# shellcheck source=benchmarks/delivery/common.sh
. benchmarks/delivery/common.sh

begin_work churn
start_peers "$build_dir" "$work"
program=$build_dir/benchmarks/churn/zelto_bench_churn
if [ "${HEAPTRACK:-0}" = 1 ]; then
  heaptrack -o "$work/heaptrack" "$program" "$work/engine.db" "$cycles" "$seed" "$@"
  KEEP=1  # read by end_work at exit
  export KEEP
else
  "$program" "$work/engine.db" "$cycles" "$seed" "$@"
fi
