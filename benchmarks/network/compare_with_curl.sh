#!/usr/bin/env bash
# Downloads the same 100 MB loopback response with the engine's HTTP client
# (the Google Benchmark in zelto_bench_network) and with curl, and prints both
# rates (first byte to last, so the peer composing its reply counts for
# neither) and their ratio. Needs curl and a Release build with benchmarks:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DZELTO_BUILD_BENCHMARKS=ON -DZELTO_BUILD_TESTS=OFF
#   cmake --build build-bench --target zelto_bench_network
#   benchmarks/network/compare_with_curl.sh build-bench
set -euo pipefail

build_dir=${1:-build-bench}
bench="$build_dir/benchmarks/network/zelto_bench_network"
size=$((100 * 1000 * 1000))
runs=${RUNS:-5}

command -v curl > /dev/null || { echo "curl is not installed" >&2; exit 1; }
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }

# The engine's client.
engine_rate=$("$bench" --benchmark_format=json 2> /dev/null |
  python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["bytes_per_second"])')

# curl against an identical peer, kept alive across its runs.
coproc PEER { "$bench" --serve "$size"; }
read -r url <&"${PEER[0]}"
best=0
for _ in $(seq "$runs"); do
  # From the first byte to the last, as the benchmark measures.
  rate=$(curl -s -o /dev/null -w '%{size_download} %{time_starttransfer} %{time_total}' "$url" |
    python3 -c 'import sys; n,s,t=map(float,sys.stdin.read().split()); print(n/(t-s))')
  best=$(python3 -c "print(max($best, $rate))")
done
exec {PEER[1]}>&-
wait "$PEER_PID" 2> /dev/null || true

python3 - "$engine_rate" "$best" <<'PY'
import sys
engine, curl = float(sys.argv[1]), float(sys.argv[2])
print(f"engine client: {engine / 1e6:9.1f} MB/s (mean of the benchmark's iterations)")
print(f"curl:          {curl / 1e6:9.1f} MB/s (best of its runs)")
print(f"ratio engine/curl: {engine / curl:.2f}")
PY
