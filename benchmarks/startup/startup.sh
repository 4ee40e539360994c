#!/usr/bin/env bash
# Start-up cost of a host of the engine, on the console host:
#   start to main   from the process's start to the first byte main() writes
#                   (the usage that --bogus makes it print; /bin/true's whole
#                   run beside it, for the cost of starting any process);
#   start to 20010  from the process's start to the 20010 line (the engine has
#                   started) against the local web service and measurement
#                   server, without tests (the console stops after the
#                   start's flush of the result queue).
# Each figure over RUNS runs: median, first and third quartiles, minimum and
# maximum, in milliseconds, with the load average at the start and the end
# (the machine may be shared: the figures mean little under load).
#
#   benchmarks/startup/startup.sh [BUILD_DIR]   (default build/release)
#
# The build: a Release build with zelto_console, zelto_web_service_peer and
# zelto_measurement_peer, e.g.
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   ninja -C build/release zelto_console zelto_web_service_peer zelto_measurement_peer
# Not run in CI. Environment: RUNS (20), KEEP=1 keeps the work folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build/release}
runs=${RUNS:-20}
cd "$root"
# shellcheck source=../delivery/common.sh
. benchmarks/delivery/common.sh

console=$build_dir/examples/console/zelto_console
[ -x "$console" ] || { echo "no $console: build zelto_console first" >&2; exit 1; }
begin_work startup
start_peers "$build_dir" "$work"

python3 - "$console" "$work" "$runs" <<'PYTHON'
import os
import statistics
import subprocess
import sys
import time

console, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])


def until_first_byte(command):
    """Milliseconds from the start to the first byte on stderr, and to the exit."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    process.stderr.read(1)
    first = time.perf_counter()
    process.stderr.read()
    process.wait()
    end = time.perf_counter()
    return (first - start) * 1e3, (end - start) * 1e3


def until_line(command, marker):
    """Milliseconds from the start to the first stdout line holding `marker`."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    seen = None
    for line in process.stdout:
        if seen is None and marker in line:
            seen = (time.perf_counter() - start) * 1e3
    process.wait()
    if seen is None:
        sys.exit(f"no {marker.strip()} line from {' '.join(command)} (exit {process.returncode})")
    return seen


def summary(name, values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    print(f"{name:<28} median {median:7.1f}  quartiles {q1:7.1f} .. {q3:7.1f}"
          f"  range {min(values):7.1f} .. {max(values):7.1f}  ms  ({len(values)} runs)")


print(f"load average at start: {' '.join(f'{x:.2f}' for x in os.getloadavg())}"
      f" on {os.cpu_count()} processors")
# A first run of each warms the page cache; it is not counted.
until_first_byte([console, "--bogus"])
until_first_byte(["/bin/true"])
main, bogus, true = [], [], []
for _ in range(runs):
    first, whole = until_first_byte([console, "--bogus"])
    main.append(first)
    bogus.append(whole)
    true.append(until_first_byte(["/bin/true"])[1])
engine_start = []
for run in range(runs + 1):
    storage = os.path.join(work, f"engine-{run}.db")
    value = until_line([console, "--storage", storage], "  20010  ")
    if run > 0:
        engine_start.append(value)

summary("start to main", main)
summary("whole run with --bogus", bogus)
summary("/bin/true, whole run", true)
summary("start to 20010", engine_start)
print(f"load average at end:   {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
PYTHON
