#!/usr/bin/env bash
# Makes sure the Debian packages that the build and the tests need are installed: as root it
# installs the missing ones; otherwise it prints the exact apt-get line and fails.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  octave liboctave-dev
  liblapack-dev libgsl-dev libmpfr-dev
  libgtest-dev libbenchmark-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing. Install them, then run this command again:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
