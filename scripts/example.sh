#!/usr/bin/env bash
# Builds the MEX functions and runs the example: both maps trained and used in Octave.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/dependencies.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/examples"
octave-cli --norc --no-history --no-window-system --quiet \
  --eval "addpath('$root/build/mex'); train_maps_example();"
