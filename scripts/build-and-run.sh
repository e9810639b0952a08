#!/usr/bin/env bash
# Installs the packages, builds the program alone, optimised and without debugging data (the tests
# and benchmarks are built by scripts/build.sh), and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF
cmake --build build-release -j "$(nproc)" --target quendrix
exec ./build-release/quendrix
