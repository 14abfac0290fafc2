#!/bin/sh
# Builds the libFuzzer targets with clang 14 (build/fuzz) and runs each one for a short while
# from its committed seeds. Any crash, leak or broken property fails the run; the input that
# did it is kept in build/fuzz/artifacts/<target>/.
#   FUZZ_SECONDS  seconds per target (default 20)
#   FUZZ_ONLY     run only these targets (space separated names, e.g. "map progress")
# Skips itself (successfully) when clang 14 is not installed.
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang++-14 >/dev/null 2>&1; then
    echo "fuzz: clang++-14 not found, fuzz run skipped"
    exit 0
fi

SECS=${FUZZ_SECONDS:-20}
JOBS=$(nproc 2>/dev/null || echo 2)
BUILD=build/fuzz
TARGETS=${FUZZ_ONLY:-"map board progress promo_version promo_list promo_panels remote_config picture settings_store settings_values url_policy sim_script"}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF \
    -DVELMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD.configure.log" 2>&1 ||
    { cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" --target velmora_fuzzers --parallel "$JOBS"

failed=0
for t in $TARGETS; do
    bin="$BUILD/fuzz/fuzz_$t"
    if [ ! -x "$bin" ]; then
        echo "fuzz $t: not built here (needs the tools), skipped"
        continue
    fi
    work="$BUILD/corpus/$t"
    art="$BUILD/artifacts/$t"
    mkdir -p "$work" "$art"
    dict=""
    case $t in promo_*|remote_config) dict="-dict=fuzz/json.dict" ;; esac
    log="$BUILD/fuzz_$t.log"
    # Leaks count: an input that leaks is a crash like any other.
    if ASAN_OPTIONS=detect_leaks=1 "$bin" $dict -max_total_time="$SECS" -timeout=10 \
        -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$art/" \
        "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1)
    echo "fuzz $t: $status, ${runs:-0} executions in ${SECS}s, $cov"
    if [ "$status" = FAILED ]; then
        grep -E 'ERROR|property broken|SUMMARY|#[0-9]+ 0x' "$log" | head -40
        ls "$art"
    fi
done
exit $failed
