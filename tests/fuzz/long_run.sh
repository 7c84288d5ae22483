#!/usr/bin/env bash
# A long run of one fuzz target from the fuzz build: long_run.sh <target> [seconds].
# What it finds stays in build-fuzz/tests/fuzz/long/<target>; a crash is written to
# build-fuzz/tests/fuzz/artifacts/<target>/ and ends the run.
set -euo pipefail
target=$1
seconds=${2:-600}
source_dir=$(cd "$(dirname "$0")" && pwd)
fuzz_dir="$source_dir/../../build-fuzz/tests/fuzz"
cd "$fuzz_dir"
mkdir -p "long/$target" "artifacts/$target"
dictionary=()
[ -f "$source_dir/$target.dict" ] && dictionary=("-dict=$source_dir/$target.dict")
exec nice -n 10 "./${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="artifacts/$target/" "${dictionary[@]}" "long/$target" "$source_dir/corpus/$target"
