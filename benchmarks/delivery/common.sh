# shellcheck shell=bash
# Shared by the delivery scripts.
#   begin_work NAME            a work folder in $work, removed at exit (KEEP=1
#                              keeps it) with the peers stopped
#   start_peers BUILD_DIR WORK starts the local measurement server and web
#                              service, exports their settings and sets
#                              MEASUREMENT_PID, WEB_SERVICE_PID
start_peer() {
  local name=$1 program=$2 work=$3
  "$program" --env-file "$work/$name.env" > "$work/$name.log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 100); do
    [ -f "$work/$name.env" ] && { echo "$pid"; return 0; }
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  echo "$name did not start" >&2
  cat "$work/$name.log" >&2
  return 1
}

start_peers() {
  local build_dir=$1 work=$2
  MEASUREMENT_PID=$(start_peer measurement "$build_dir/tests/support/zelto_measurement_peer" "$work")
  set -a
  # shellcheck disable=SC1091
  . "$work/measurement.env"
  set +a
  WEB_SERVICE_PID=$(start_peer web_service "$build_dir/tests/support/zelto_web_service_peer" "$work")
  set -a
  # shellcheck disable=SC1091
  . "$work/web_service.env"
  set +a
}

# One speed test with short phases.
# shellcheck disable=SC2034  # used by the scripts that source this file
SPEED_TEST='{"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,
  "speed":{"download":{"duration":3000,"durationAuto":false},
           "upload":{"duration":3000,"durationAuto":false}}}'

end_work() {
  for pid in ${WEB_SERVICE_PID:-} ${MEASUREMENT_PID:-}; do
    kill -CONT "$pid" 2> /dev/null || true
    kill "$pid" 2> /dev/null || true
  done
  wait 2> /dev/null || true
  if [ "${KEEP:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}

begin_work() {
  work=$(mktemp -d "/tmp/zelto-$1.XXXXXX")
  trap end_work EXIT
}
