#!/usr/bin/env bash
# What ./run installs and builds: only what running the program needs. The packages of
# the tests (GoogleTest, Google Benchmark, clang and its fuzzing runtime, the window
# test's display) are left to ./test, and the build ./run configures has no test target.
#
# usage: run_script_test.sh SOURCE_DIR
set -u
src=$(cd "$1" && pwd)
fail=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}

run_packages=$("$src/scripts/deps.sh" --list)
test_packages=$("$src/scripts/deps.sh" test --list)
for p in libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev xvfb xdotool; do
  check "./run does not install $p" bash -c "! grep -qx '$p' <<< '$run_packages'"
  check "./test installs $p" grep -qx "$p" <<< "$test_packages"
done
for p in libsqlcipher-dev sqlcipher libwebkit2gtk-4.1-dev; do
  check "./run installs $p" grep -qx "$p" <<< "$run_packages"
done
check "./run installs through deps.sh without the test set" grep -qx 'scripts/deps.sh' "$src/run"

# The build ./run configures, in a scratch folder: the program and the sample
# databases are its targets, no test is.
configure=$(grep -E '^cmake -S \. -B build ' "$src/run")
build=$(grep -E '^cmake --build build ' "$src/run")
check "./run configures without the tests" grep -q -- '-DBUILD_TESTING=OFF' <<< "$configure"
check "./run builds only the program and the sample databases" \
  grep -qE -- '--target vantrel demo_databases$' <<< "$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$src" && eval "${configure/-B build/-B $work/build}") > "$work/configure.log" 2>&1 ||
  { echo "FAILED: configure as ./run does"; cat "$work/configure.log"; exit 1; }
targets=$(cmake --build "$work/build" --target help)
check "the program is a target" grep -q '\.\.\. vantrel$' <<< "$targets"
check "no unit test target" bash -c "! grep -q 'vantrel_unit_tests' <<< '$targets'"
check "no test is registered" bash -c "! [ -f '$work/build/CTestTestfile.cmake' ] || ! grep -q add_test '$work/build/CTestTestfile.cmake'"

[ $fail = 0 ] && echo "run script: all checks passed"
exit $fail
