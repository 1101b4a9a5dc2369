#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: packages already present
# are not touched, and nothing is fetched when all are there.
#   scripts/deps.sh        what building and running the program needs (./run)
#   scripts/deps.sh test   that, and what the tests and benchmarks need (./test)
#   --list                 prints the packages instead of installing them
set -euo pipefail

tests=0
list=0
for arg in "$@"; do
  case "$arg" in
    test) tests=1 ;;
    --list) list=1 ;;
    *) echo "usage: $0 [test] [--list]" >&2; exit 2 ;;
  esac
done

# Building and running: the compiler, the libraries the program links, the sqlcipher
# shell that makes the sample databases, groff that makes its PDF data sheets, and the
# window's fonts.
PACKAGES=(cmake g++ pkg-config python3 libcli11-dev libicu-dev libsqlcipher-dev sqlcipher groff libcpp-httplib-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev fonts-liberation)
# The tests: unit tests and benchmarks, the fuzzing compiler and runtime, the window
# test's display and mouse.
if [ $tests = 1 ]; then
  PACKAGES+=(libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev xvfb xdotool dpkg-dev desktop-file-utils)
fi
if [ $list = 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
