#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Extra package names may be given as arguments (benchmark-only peers).
set -euo pipefail
packages=(cmake g++ libboost-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev libfreetype-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
