#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into the given folder (default
# build-fuzz/) and runs each for the given number of seconds (default 60),
# starting from a copy of its seed corpus in fuzz/corpus, so that the corpus
# kept in the repository does not grow. Fails when a target finds a crash, a
# broken property, a leak or a hang; the input that caused it is kept in
# <build>/artifacts, and <build>/fuzz/fuzz_<target> <input> replays it.
#   scripts/fuzz.sh [seconds] [build folder] [target...]
# KELVA_FUZZ_SEED fixes the mutation sequence (0, the default, picks one at random).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$here/build-fuzz}"
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(caseText commandLine records repair system campaignFile designFile)

if command -v clang++ >/dev/null 2>&1; then "$here/scripts/deps.sh"; else "$here/scripts/deps.sh" clang; fi

# The fuzzer runtime ships separately from the compiler on Debian.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  major="$(clang++ -dumpversion | cut -d. -f1)"
  "$here/scripts/deps.sh" "libclang-rt-$major-dev"
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVA_FUZZ=ON -DKELVA_BUILD_TESTS=OFF -DKELVA_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# Longest input per target: enough for every seed, small enough to stay fast.
declare -A maxLen=([caseText]=1024 [commandLine]=512 [records]=4096 [repair]=2048 [system]=4096 [campaignFile]=2048)

# The targets' scratch folders: a crashed run leaves its own here.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$build/artifacts"
  cp "$here/fuzz/corpus/$target/"* "$corpus/"
  dict=()
  [ -f "$here/fuzz/$target.dict" ] && dict=(-dict="$here/fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len="${maxLen[$target]:-4096}" \
      -timeout=20 -rss_limit_mb=2048 -seed="${KELVA_FUZZ_SEED:-0}" -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2>"$build/fuzz_$target.log"; then
    failed+=("$target")
    tail -n 60 "$build/fuzz_$target.log"
  else
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz_$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts)"
  exit 1
fi
echo "Fuzzing: no findings"
