#!/usr/bin/env bash
# The engine's upload and download phases against a private stock nginx on
# loopback, beside the do-nothing client (zelto_plain_client) with as many
# connections, alternating in one run. nginx answers each POST with 200 only
# once it has read the whole body (a mirror that needs the body holds the
# answer back) and discards it; it serves downloads from one large file.
# Prints per direction: build, connections, round, both rates and their
# ratio, both CPU costs per 10^9 bytes and their ratio (client process only,
# nginx not counted), whether the goals are met (rate at least 0.9x, CPU at
# most 1.2x the do-nothing client's), and for uploads what nginx's access
# log says it read: the POSTs it answered 200, their body bytes, and the head
# (request length - content length) range, which would fall short if a body
# were not read whole; each pair with the load after it, and per build and
# connection count the medians of both ratios over the rounds.
#
#   benchmarks/speed/speed-nginx.sh [BUILD_DIR...]     (default build-speed)
#
# With several build folders each one's driver runs in turn beside the same
# do-nothing client (of the first), e.g. a build before and after a change.
# Environment: DURATION seconds per phase (10; an upload phase adds its 1.5 s
# slow start, which the rates leave out, and so does the do-nothing client),
# THREADS ("1 4 8"), ROUNDS (1), DIRECTIONS ("upload download"), WORKERS nginx
# worker processes (8), DOWNLOAD_MB the served file (256, sparse), CPUS a
# taskset list for nginx and the clients, NGINX (/usr/sbin/nginx), KEEP=1
# keeps the work folder. Builds the Release programs when missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/reference_client.sh"

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build-speed)
duration=${DURATION:-10}
threads_list=${THREADS:-1 4 8}
rounds=${ROUNDS:-1}
directions=${DIRECTIONS:-upload download}
nginx=${NGINX:-/usr/sbin/nginx}
upload_slow_start_ms=1500

need_tools "$nginx" python3 curl
benches=()
for build in "${builds[@]}"; do
  ensure_built "$build"
  benches+=("$BENCH")
done
ensure_built "${builds[0]}"
prepare_run speed-nginx

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/www" "$work/logs" "$work/temp"
truncate -s "${DOWNLOAD_MB:-256}M" "$work/www/download"
# The static handler answers a POST to an existing file with 405, which
# becomes the 200; the mirror's body read comes first.
: > "$work/www/upload"
# Under root the workers would run as nobody, who cannot read the work folder.
user_line=
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$work/nginx.conf" << EOF
daemon off;
$user_line
worker_processes ${WORKERS:-8};
pid $work/nginx.pid;
error_log $work/logs/error.log warn;
events { worker_connections 1024; }
http {
  log_format lengths '\$request_method \$status \$request_length \$content_length';
  access_log $work/logs/access.log lengths;
  client_body_temp_path $work/temp/body;
  proxy_temp_path $work/temp/proxy;
  fastcgi_temp_path $work/temp/fastcgi;
  uwsgi_temp_path $work/temp/uwsgi;
  scgi_temp_path $work/temp/scgi;
  sendfile on;
  keepalive_requests 100000000;
  keepalive_timeout 60s;
  server {
    # One listening socket per worker: the connections spread over them.
    listen 127.0.0.1:$port reuseport;
    root $work/www;
    location = /download { }
    location = /upload {
      client_max_body_size 0;
      # Room for a whole part, so no body goes to a temporary file.
      client_body_buffer_size 4m;
      mirror /discard;
      mirror_request_body on;
      error_page 405 =200 @answer;
    }
    location @answer { return 200; }
    location = /discard { internal; return 204; }
  }
}
EOF
"${pin[@]}" "$nginx" -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log" \
  > "$work/logs/nginx.out" 2>&1 &
server_pid=$!
origin="http://127.0.0.1:$port"
for _ in $(seq 100); do
  curl -s -o /dev/null "$origin/upload" -X POST -d x 2> /dev/null && break
  sleep 0.1
done

# The POSTs nginx answered 200 since the log was last emptied: "count bytes
# head_min head_max head_mode body_mode" (bytes: their bodies).
read_posts() {
  python3 - "$work/logs/access.log" << 'PY'
import collections, sys
heads, bodies, total = collections.Counter(), collections.Counter(), 0
for line in open(sys.argv[1]):
    method, status, length, content = line.split()
    if method != "POST" or status != "200" or content == "-":
        continue
    heads[int(length) - int(content)] += 1
    bodies[int(content)] += 1
    total += int(content)
if not heads:
    print("0 0 0 0 0 0")
else:
    print(sum(heads.values()), total, min(heads), max(heads), heads.most_common(1)[0][0],
          bodies.most_common(1)[0][0])
PY
}

# The do-nothing client's request sizes, taken from the engine's first upload.
head_bytes=
body_bytes=
for round in $(seq "$rounds"); do
  for direction in $directions; do
    for threads in $threads_list; do
      skip_ms=0
      run_ms=$((duration * 1000))
      if [ "$direction" = upload ]; then
        skip_ms=$upload_slow_start_ms
        run_ms=$((run_ms + skip_ms))
      fi
      for index in "${!benches[@]}"; do
        : > "$work/logs/access.log"
        line=$("${pin[@]}" "${benches[$index]}" "--$direction" "$origin/$direction" \
          --threads "$threads" --duration-ms $((duration * 1000)) \
          --upload-slow-start-ms "$upload_slow_start_ms" --label "${builds[$index]}" \
          2>> "$work/engine.log" | grep "^phase=$direction") || line="phase=$direction failed"
        echo "$line" >> "$work/engine.lines"
        posts="- - - - - -"
        if [ "$direction" = upload ]; then
          posts=$(read_posts)
          read -r _ _ _ _ mode_head mode_body <<< "$posts"
          [ -n "$head_bytes" ] || { head_bytes=$mode_head; body_bytes=$mode_body; }
        fi

        : > "$work/logs/access.log"
        plain=$("${pin[@]}" "$PLAIN" "--$direction" "$origin/$direction" --connections "$threads" \
          --duration-ms "$run_ms" --skip-ms "$skip_ms" --body-bytes "${body_bytes:-1048804}" \
          --head-bytes "${head_bytes:-293}" 2>> "$work/plain.log") || true
        echo "$plain" >> "$work/plain.lines"
        plain_posts="- - - - - -"
        [ "$direction" = upload ] && plain_posts=$(read_posts)

        # One raw row per pair: the table is printed at the end.
        echo "$direction ${builds[$index]} $threads $round $(field "$line" mbps)" \
          "$(field "$line" cpu_s) $(field "$line" bytes) $(field "$plain" mbps)" \
          "$(field "$plain" cpu_s) $(field "$plain" bytes) $(cut -d ' ' -f 1 /proc/loadavg)" \
          "$posts $plain_posts" >> "$work/rows"
      done
    done
  done
done

echo "stock nginx ($("$nginx" -v 2>&1 | sed 's/.*version: //'), ${WORKERS:-8} workers) on" \
  "loopback, ${duration} s per phase, cores ${CPUS:-any}, load at the end: $(uptime | sed 's/.*average: //')"
echo "rates exclude the upload's 1.5 s slow start; CPU of the client process per 10^9 bytes;" \
  "goals: rate at least 0.9x, CPU at most 1.2x the do-nothing client's; load: 1-minute average" \
  "after the pair"
python3 - "$work/rows" "$directions" << 'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def num(text):
    try:
        return float(text)
    except ValueError:
        return float("nan")
def per_gb(cpu, count):
    return cpu / (count / 1e9) if count > 0 else float("nan")
def ratio(a, b):
    return a / b if b else float("nan")
met = lambda ok: "yes" if ok else "NO"
def nginx(fields):
    count, total, low, high = fields[:4]
    return "" if count == "-" else f"{count:>6} {float(total) / 1e9:7.2f} {low:>4}-{high:<4}"
for direction in sys.argv[2].split():
    print(f"\n{direction}")
    head = (f"{'build':>14} {'conns':>5} {'round':>5} {'engine Mb/s':>11} {'plain Mb/s':>11} "
            f"{'ratio':>6} {'met':>3} {'engine s/GB':>11} {'plain s/GB':>10} {'ratio':>6} "
            f"{'met':>3} {'load':>5}")
    if direction == "upload":
        head += f"  {'e 200s':>6} {'e GB':>7} {'e head':>9}  {'p 200s':>6} {'p GB':>7} {'p head':>9}"
    print(head)
    groups = {}
    for row in rows:
        if row[0] != direction:
            continue
        build, threads, round_ = row[1:4]
        em, ec, eb, pm, pc, pb, load = map(num, row[4:11])
        rate = ratio(em, pm)
        cpu = ratio(per_gb(ec, eb), per_gb(pc, pb))
        groups.setdefault((build, int(threads)), []).append((rate, cpu))
        line = (f"{build:>14} {threads:>5} {round_:>5} {em:11.2f} {pm:11.2f} {rate:6.2f} "
                f"{met(rate >= 0.9):>3} {per_gb(ec, eb):11.3f} {per_gb(pc, pb):10.3f} {cpu:6.2f} "
                f"{met(cpu <= 1.2):>3} {load:5.1f}")
        if direction == "upload":
            line += f"  {nginx(row[11:17])}  {nginx(row[17:23])}"
        print(line)
    print("median over the rounds:")
    for (build, threads), pairs in sorted(groups.items(), key=lambda item: (item[0][1], item[0][0])):
        rate = statistics.median(pair[0] for pair in pairs)
        cpu = statistics.median(pair[1] for pair in pairs)
        print(f"{build:>14} {threads:>5} {len(pairs):>5} rounds: rate ratio {rate:5.2f} "
              f"{met(rate >= 0.9):>3}, CPU ratio {cpu:5.2f} {met(cpu <= 1.2):>3}")
PY
