#!/bin/sh
# Fuzzes the reading of Access files for SECONDS of CPU (default 1200), at low priority, with the
# committed Access fixtures as seeds (see run-all.sh). Findings go to build-fuzz/findings/access.
exec "$(dirname "$0")/run-all.sh" "${1:-1200}" fuzz_access
