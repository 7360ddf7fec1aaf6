#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each (default 60), or only the
# targets named. Each keeps its growing corpus in BUILD/fuzz-corpus/<target>
# between runs; crashes, leaks, timeouts and sanitizer reports are written to
# BUILD/fuzz-artifacts/ and make the run fail.
#
#   fuzz/run.sh BUILD [SECONDS] [TARGET...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(turtle music read_line script player_files replay net_message)

seeds="$(mktemp -d)"
trap 'rm -rf "$seeds"' EXIT
"$here/seeds.sh" "$seeds" || exit 1
mkdir -p "$build/fuzz-artifacts"

failed=()
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/fuzz-artifacts/$target-")
  [[ -f "$here/$target.dict" ]] && options+=(-dict="$here/$target.dict")
  echo "== fuzz_$target for $seconds s"
  if ! "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$seeds/$target" "$here/corpus/$target" \
      >"$build/fuzz-$target.log" 2>&1; then
    failed+=("$target")
  fi
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ +DONE)' "$build/fuzz-$target.log" || true
  grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$build/fuzz-$target.log" || true
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing found faults in: ${failed[*]} (see $build/fuzz-<target>.log and $build/fuzz-artifacts/)" >&2
  exit 1
fi
echo "every fuzz target ran its $seconds s without a fault"
