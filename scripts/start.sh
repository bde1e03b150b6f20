#!/usr/bin/env bash
# Sets everything up and builds the program alone (the test command builds the tests and the
# benchmark), then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh quorrelin
exec ./build/quorrelin
