#!/bin/sh
# Builds the fuzz targets (build-fuzz/, clang with libFuzzer, ASan and UBSan), makes their seeds
# from the repository's fixtures, then runs each target in turn until it has used SECONDS of CPU
# (default 480) at low priority, keeping its corpus between runs. Prints per target: CPU seconds,
# executions, coverage, findings; each run is added to build-fuzz/logs/ledger.txt, so the CPU time
# a target has had over several runs on the same corpus can be summed (fuzz/ledger.sh).
#   fuzz/run-all.sh [SECONDS] [TARGET...]
# CPU time, not wall time, is the budget: on a busy machine a low-priority fuzzer gets only what
# is left, and a wall-clock bound would count time it never ran. FUZZ_NICE sets the priority (15).
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-480}
[ $# -gt 0 ] && shift
TARGETS=${*:-"fuzz_pages fuzz_office fuzz_bankref fuzz_reglages fuzz_ouverture fuzz_package fuzz_access"}
NICE=${FUZZ_NICE:-15}
B=build-fuzz

if [ ! -f $B/build.ninja ]; then
  cmake -S . -B $B -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQORDA_BUILD_FUZZ=ON -DQORDA_BUILD_TESTS=OFF >/dev/null
fi
# Two runs started side by side (one per core) build and make the seeds one after the other:
# two ninja in one build folder at once would race.
exec 9>$B/.prepare-lock
flock 9
# shellcheck disable=SC2086
nice -n "$NICE" ninja -C $B -j2 $TARGETS database_template installation_data

python3 fuzz/make_reader_seeds.py $B/bin $B/seeds
python3 fuzz/make_seeds.py $B/seeds/package >/dev/null
mkdir -p $B/seeds/access
cp tests/files/jet/*.mdb tests/files/jet/access/*.mdb $B/seeds/access/ 2>/dev/null || true
flock -u 9
exec 9>&-

ticks=$(getconf CLK_TCK)
for t in $TARGETS; do
  court=${t#fuzz_}
  mkdir -p $B/corpus/$court $B/findings/$court $B/logs
  # one log per run: two runs of a target side by side must not write into one file
  log=$B/logs/$court-$$.log
  case $court in
    package) max=8192 ;; reglages) max=4096 ;; bankref) max=16384 ;; pages) max=65536 ;;
    access) max=1048576 ;; *) max=262144 ;;
  esac
  # libmdb's own faults stop the import in its child process, as a message, in the program; the
  # access run keeps going past them (one process per job) and every finding is triaged after.
  fork=""
  [ "$court" = access ] && fork="-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1"
  # Leaks at exit belong to Qt's caches, not to a reader: only memory errors and UB count.
  # The time limit is wall time: at low priority beside a build, an input of one second of CPU
  # waited minutes for it and was reported as a hang. A real hang still stops within the limit.
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
    nice -n "$NICE" $B/bin/$t $fork -timeout=300 -rss_limit_mb=2048 -close_fd_mask=2 \
    -max_len=$max -print_final_stats=1 -artifact_prefix=$B/findings/$court/ \
    $B/corpus/$court $B/seeds/$court >"$log" 2>&1 &
  pid=$!
  cpu=0
  while kill -0 $pid 2>/dev/null; do
    sleep 5
    # utime + stime of the fuzzer and of its finished jobs (fork mode)
    stat=$(cat /proc/$pid/stat 2>/dev/null) || break
    cpu=$(echo "$stat" | sed 's/.*) //' | awk -v t="$ticks" '{print int(($12 + $13 + $14 + $15) / t)}')
    if [ "$cpu" -ge "$SECONDS_EACH" ]; then
      # the fork-mode parent goes on past SIGINT: its job and itself are ended
      if [ -n "$fork" ]; then
        # its job only (by parent id): a run beside it on the same target goes on
        pkill -INT -P $pid 2>/dev/null
        kill -TERM $pid 2>/dev/null
      else
        kill -INT $pid 2>/dev/null
      fi
    fi
  done
  wait $pid || true
  execs=$(grep -a 'stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -n1)
  # fork mode: the parent's own statistics count nothing; its last progress line counts all jobs
  [ -n "$fork" ] && execs=$(grep -a -E '^#[0-9]+:' "$log" | tail -n1 | sed 's/^#\([0-9]*\):.*/\1/')
  cov=$(grep -a -E '^#[0-9]+' "$log" | tail -n1 | sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1 ft \2/p')
  found=$(find $B/findings/$court -type f | wc -l)
  echo "$(date -u +%FT%TZ) $t cpu_s=$cpu execs=${execs:-?} ${cov:-cov ?} findings=$found" >>$B/logs/ledger.txt
  echo "$t: $cpu CPU seconds, ${execs:-?} executions, ${cov:-coverage ?}, $found finding(s) (log $log)"
done
