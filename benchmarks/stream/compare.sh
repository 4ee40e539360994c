#!/usr/bin/env bash
# Runs zelto_bench_stream once (RUNS repetitions of every benchmark, in random
# order, pinned to CPU) and prints, per clip and pixel format, the player's and
# ffmpeg's CPU time (user + system) for the whole clip and per frame, median and
# range over the repetitions, their ratio, and where the player's time goes.
# Each run is charged its CPU time capped at its wall time: on one core it
# cannot use more, yet under load some virtual machines report a child up to
# half a second more than it ran; the runs capped are counted.
# Needs a Release build with benchmarks:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DZELTO_BUILD_BENCHMARKS=ON -DZELTO_BUILD_TESTS=OFF -DZELTO_BUILD_GUI=OFF
#   cmake --build build-bench --target zelto_bench_stream
#   benchmarks/stream/compare.sh build-bench
# Further arguments go to the program (e.g. --benchmark_filter=h264).
# Environment: RUNS (5), CPU (5, a taskset list), LIMIT (1.15, the largest
# player/ffmpeg ratio that passes), KEEP=1 keeps the JSON output.
set -euo pipefail

build_dir=${1:-build-bench}
shift || true
bench="$build_dir/benchmarks/stream/zelto_bench_stream"
runs=${RUNS:-5}
cpu=${CPU:-5}
limit=${LIMIT:-1.15}

[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }

out=$(mktemp --suffix=.json)
log=$(mktemp)
[ "${KEEP:-0}" = 1 ] || trap 'rm -f "$out" "$log"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "$cpu" "$bench" --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json "$@" > "$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
[ "${KEEP:-0}" = 1 ] && echo "raw figures: $out"

python3 - "$out" "$cpu" "$limit" <<'PY'
import collections, json, statistics, sys

path, cpu, limit = sys.argv[1], sys.argv[2], float(sys.argv[3])
runs = collections.defaultdict(list)
for b in json.load(open(path))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    if b.get("error_occurred"):
        sys.exit(f"{b['run_name']}: {b.get('error_message')}")
    runs[b["run_name"].split("/iterations:")[0]].append(b)

def values(name, key):
    return [r[key] for r in runs[name]]

capped = 0
def seconds(name):
    # manual time: CPU, in ms
    global capped
    charged = []
    for r in runs[name]:
        cpu, wall = r["real_time"] / 1e3, r["wall_ms"] / 1e3
        capped += cpu > wall * 1.02
        charged.append(min(cpu, wall))
    return charged

def summary(figures, unit):
    return f"{statistics.median(figures):7.3f} {unit} [{min(figures):.3f}-{max(figures):.3f}]"

repeats = len(next(iter(runs.values())))
print(f"CPU time (user + system) on CPU {cpu}: median [range] of {repeats} runs")
print("per frame: the player's whole clip / frames; ffmpeg's without its start "
      "(whole clip - first frame only) / (frames - 1)")
failed = False
for case in sorted({n.split("/", 1)[1] for n in runs if n.startswith("player/")}):
    player, ffmpeg, first, split = (
        f"{kind}/{case}" for kind in ("player", "ffmpeg", "ffmpeg_first", "split"))
    frames = int(max(values(player, "frames")))
    p_clip, f_clip, f_first = seconds(player), seconds(ffmpeg), seconds(first)
    p_frame = [t * 1e3 / frames for t in p_clip]
    start = statistics.median(f_first)
    f_frame = [(t - start) * 1e3 / (frames - 1) for t in f_clip]
    clip_ratio = statistics.median(p_clip) / statistics.median(f_clip)
    frame_ratio = statistics.median(p_frame) / statistics.median(f_frame)
    # The least disturbed runs: load on the CPU only ever adds time.
    least_ratio = (min(p_clip) / frames) / ((min(f_clip) - min(f_first)) / (frames - 1))
    ok = frame_ratio <= limit
    failed |= not ok
    print(f"\n{case}, {frames} frames")
    if set(values(ffmpeg, "frames")) != {frames}:
        print(f"  frame counts differ: ffmpeg's clip has {set(values(ffmpeg, 'frames'))}")
    print(f"  player  clip {summary(p_clip, 's')}  frame {summary(p_frame, 'ms')}")
    print(f"  ffmpeg  clip {summary(f_clip, 's')}  frame {summary(f_frame, 'ms')}"
          f"  start {summary(f_first, 's')}")
    print(f"  player/ffmpeg: clip {clip_ratio:.3f}, frame {frame_ratio:.3f}: "
          f"{'within' if ok else 'NOT within'} {round((limit - 1) * 100)} %"
          f" (least disturbed runs: frame {least_ratio:.3f})")
    if split in runs:
        stages = "  ".join(
            f"{stage} {statistics.median(values(split, stage + '_ms_per_frame')):.3f}"
            for stage in ("demux", "decode", "scale"))
        print(f"  player's work on one thread, ms per frame: {stages}"
              f"  (open {statistics.median(values(split, 'open_ms')):.1f} ms)")
print(f"\nruns charged their wall time instead of a larger CPU time: {capped}")
sys.exit(1 if failed else 0)
PY
