#!/usr/bin/env bash
# Installs the packages, builds, and runs every test (GUI tests each get their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
# Each case runs once: a case that fails once fails the run.
ctest -j "$(nproc)" --output-on-failure
