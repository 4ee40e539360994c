# shellcheck shell=bash
# Sourced by the speed scripts: the reference client (curl) and the helpers
# both scripts share. Needs bash, curl, python3 and GNU time (/usr/bin/time).

# Sets BENCH, PEER and PLAIN to the driver, the peer and the do-nothing client
# of BUILD_DIR; configures and builds them (Release) when one is missing or
# REBUILD is set.
#   ensure_built BUILD_DIR
ensure_built() {
  local build_dir=$1 source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  if [ ! -x "$build_dir/benchmarks/speed/zelto_speed_bench" ] ||
    [ ! -x "$build_dir/benchmarks/speed/zelto_plain_client" ] || [ -n "${REBUILD:-}" ]; then
    if [ ! -f "$build_dir/build.ninja" ]; then
      cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZELTO_BUILD_BENCHMARKS=ON -DZELTO_BUILD_TESTS=OFF > "$build_dir.configure.log" 2>&1 ||
        { echo "configuring $build_dir failed, see $build_dir.configure.log" >&2; return 1; }
    fi
    cmake --build "$build_dir" -j "${JOBS:-3}" --target zelto_speed_bench zelto_measurement_peer \
      zelto_plain_client \
      > "$build_dir.build.log" 2>&1 ||
      { echo "building failed, see $build_dir.build.log" >&2; return 1; }
  fi
  # shellcheck disable=SC2034  # read by the scripts that source this file
  BENCH="$build_dir/benchmarks/speed/zelto_speed_bench"
  # shellcheck disable=SC2034
  PLAIN="$build_dir/benchmarks/speed/zelto_plain_client"
  # Built beside the benchmarks, or with the tests when they are on.
  PEER=$(find "$build_dir" -name zelto_measurement_peer -type f -perm -u+x | head -n 1)
  [ -n "$PEER" ] || { echo "no zelto_measurement_peer in $build_dir" >&2; return 1; }
}

# Exits unless every TOOL is there.
#   need_tools TOOL...
need_tools() {
  local tool
  for tool; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
  done
}

# Sets `pin` to the taskset prefix for CPUS (empty when unset), makes the work
# folder `work` (/tmp/zelto-NAME.XXXXXX) and on exit ends the server whose
# pid is in `server_pid`, calls `cleanup_more` when the script defines it and
# removes the folder (kept, and named, with KEEP=1).
#   prepare_run NAME
prepare_run() {
  # shellcheck disable=SC2034  # read by the scripts
  pin=()
  # shellcheck disable=SC2034
  [ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
  work=$(mktemp -d "/tmp/zelto-$1.XXXXXX")
  server_pid=
  trap finish_run EXIT INT TERM
}

finish_run() {
  set +e
  trap - EXIT INT TERM
  [ -n "$server_pid" ] && kill "$server_pid" 2> /dev/null && wait "$server_pid" 2> /dev/null
  declare -F cleanup_more > /dev/null && cleanup_more
  if [ -z "${KEEP:-}" ]; then rm -rf "$work"; else echo "raw lines in $work" >&2; fi
}

# One "key=value" field of a driver line.
#   field LINE KEY
field() {
  tr ' ' '\n' <<< "$1" | sed -n "s/^$2=//p"
}

# N curl processes at once, each one transfer of SECONDS at most: a download
# to /dev/null, or an upload (POST with a length) read from a sparse file.
# Prints "bytes mbps cpu_s": the bytes of all of them, the sum of their rates
# from first to last byte as curl counts them, and their user + system CPU
# time. (An upload counts what went into the socket, so on a slow link it
# includes what still sat in the socket buffers when curl was cut.) Any
# further arguments come before curl (e.g. "ip netns exec NS").
#   reference_run download|upload URL N SECONDS WORK_DIR [PREFIX...]
reference_run() {
  local mode=$1 url=$2 count=$3 seconds=$4 work=$5
  shift 5
  local i pids=() args
  rm -f "$work"/ref.*
  if [ "$mode" = upload ]; then
    # Longer than any link sends in the time; sparse, so it costs no disk.
    [ -f "$work/upload.body" ] || truncate -s 1T "$work/upload.body"
    args=(-T "$work/upload.body" -X POST -H 'Expect:' -H 'Content-Type: application/octet-stream'
          -w '%{size_upload} %{time_pretransfer} %{time_total}\n')
  else
    args=(-w '%{size_download} %{time_starttransfer} %{time_total}\n')
  fi
  for ((i = 0; i < count; ++i)); do
    "$@" /usr/bin/time -f '%U %S' -o "$work/ref.cpu.$i" \
      curl -s -o /dev/null --max-time "$seconds" "${args[@]}" "$url" \
      > "$work/ref.out.$i" 2> /dev/null &
    pids+=($!)
  done
  # curl ends with 28 (time-out) on purpose.
  for i in "${pids[@]}"; do wait "$i" || true; done
  python3 - "$work" "$count" <<'PY'
import sys
work, count = sys.argv[1], int(sys.argv[2])
total_bytes = rate = cpu = 0.0
for i in range(count):
    bytes_, start, end = map(float, open(f"{work}/ref.out.{i}").read().split()[:3])
    total_bytes += bytes_
    if end > start:
        rate += bytes_ * 8 / (end - start) / 1e6
    # GNU time writes a status line first when the command failed.
    user, system = map(float, open(f"{work}/ref.cpu.{i}").read().split()[-2:])
    cpu += user + system
print(f"{int(total_bytes)} {rate:.2f} {cpu:.3f}")
PY
}

# a / b with two decimals, "-" when b is 0.
ratio() {
  python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); print(f'{a / b:.2f}' if b else '-')" "$1" "$2"
}

# CPU seconds per 10^9 bytes.
per_gb() {
  python3 -c "import sys; c, n = float(sys.argv[1]), float(sys.argv[2]); print(f'{c / (n / 1e9):.3f}' if n else '-')" "$1" "$2"
}
