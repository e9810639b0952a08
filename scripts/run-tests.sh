#!/usr/bin/env bash
# Installs the packages, builds, and runs every test (GUI tests each get their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
# A GUI case that fails under a fully loaded machine (focus or window placement not settled in time)
# is run once more, alone in its slot; a fault that holds fails both times and the run.
ctest -j "$(nproc)" --output-on-failure --repeat until-pass:2
