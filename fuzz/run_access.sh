#!/bin/sh
# Fuzzes the reading of Access files for a given time (seconds, default 1200), at low priority,
# with the committed Access fixtures as seeds. Run from the repository root after building
# build-fuzz (fuzz/README.md). Findings go to build-fuzz/access-findings.
set -e
temps=${1:-1200}
corpus=build-fuzz/access-corpus
mkdir -p "$corpus" build-fuzz/access-findings
cp -n tests/files/jet/*.mdb "$corpus"/ 2>/dev/null || true
exec nice -n 15 build-fuzz/bin/fuzz_access -max_total_time="$temps" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=2 -artifact_prefix=build-fuzz/access-findings/ "$corpus"
