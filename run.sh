#!/usr/bin/env bash
# Builds Zelto and runs it against the local peers: installs what is missing,
# builds the program and the peers, starts a local measurement server and the
# local web service (the program's services and the engine's together) on
# loopback, and runs the desktop program zeltoGui against them. Without a
# display (no DISPLAY), the program runs under xvfb-run.
#
#   ./run.sh [zeltoGui arguments]      the desktop program (-t N: N transfer
#                                      threads per direction)
#   ./run.sh --console [arguments]     the console host instead: it drives the
#                                      engine through a speed test (download,
#                                      upload and latency against the
#                                      measurement server the web service
#                                      hands out), printing every event with
#                                      its name and the result; without a
#                                      --config among the arguments, the
#                                      speed test below is added (give
#                                      --config '<test configuration JSON>'
#                                      to run another test series; with
#                                      '{"type":5,"typeAuto":false,
#                                      "repeat":0,"repeatAuto":false}' the
#                                      browsing test loads the pages the
#                                      local web service hands out)
#
# The program keeps its data under build/run/gui-data (not in the user's own
# data folder), so the local peers' accounts never mix with real ones.
set -euo pipefail
cd "$(dirname "$0")"

console=false
if [[ ${1:-} == --console ]]; then
    console=true
    shift
fi

./scripts/install-deps

# Unity batches, as the test builds: a first build compiles a batch of
# neighbouring sources as one file, each shared header once per batch
# (cmake/build_speed.cmake).
build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTO_UNITY_BUILD=ON >/dev/null
if [[ $console == true ]]; then
    cmake --build "$build" -j "$(nproc)" \
        --target zelto_console zelto_web_service_peer zelto_measurement_peer
else
    cmake --build "$build" -j "$(nproc)" \
        --target zeltoGui crashpad_handler zelto_app_service_peer zelto_measurement_peer
fi

run_dir=$(mktemp -d)
peers=()
cleanup() {
    for pid in "${peers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$run_dir"
}
trap cleanup EXIT

# Starts a peer in the background and waits for the settings file it writes
# once it listens.
start_peer() {
    local name=$1 program=$2
    "$program" --env-file "$run_dir/$name.env" >"$run_dir/$name.log" 2>&1 &
    peers+=("$!")
    for _ in $(seq 1 100); do
        [[ -f "$run_dir/$name.env" ]] && return 0
        kill -0 "${peers[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "$name did not start:" >&2
    cat "$run_dir/$name.log" >&2
    return 1
}

# The measurement server first: the web service hands out its addresses in
# getServers (ZELTO_MEASUREMENT_SERVERS; its HTTPS ones, ..._TLS, to a test
# that asks for HTTPS) and names its CA beside its own in ZELTO_EXTRA_CA_FILE.
start_peer measurement "$build/tests/support/zelto_measurement_peer"
# shellcheck disable=SC1091
. "$run_dir/measurement.env"

if [[ $console == false ]]; then
    start_peer app_service "$build/tests/support/zelto_app_service_peer"
    # shellcheck disable=SC1091
    . "$run_dir/app_service.env"
    export XDG_DATA_HOME="$PWD/$build/gui-data"
    mkdir -p "$XDG_DATA_HOME"
    program=("$build/apps/qt/app-zelto-gui/zeltoGui" "$@")
    if [[ -z ${DISPLAY:-} ]]; then
        program=(xvfb-run -a "${program[@]}")
    fi
    "${program[@]}"
    exit
fi

start_peer web_service "$build/tests/support/zelto_web_service_peer"
# shellcheck disable=SC1091
. "$run_dir/web_service.env"

# Type 4 (speed) with shorter phases than the web service's; a setting keeps
# the value given only with its Auto flag cleared.
speed_test='{"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,
  "speed":{"download":{"duration":3000,"durationAuto":false},
           "upload":{"duration":3000,"durationAuto":false}}}'
arguments=("$@")
has_config=false
for argument in "$@"; do
    [[ $argument == --config ]] && has_config=true
done
if [[ $has_config == false ]]; then
    arguments+=(--config "$speed_test")
fi

"$build/examples/console/zelto_console" --storage "$run_dir/engine.db" "${arguments[@]}"
