#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only when one
# is missing, so a second run costs almost nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format ccache
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  qt6-translations-l10n
  libcurl4-openssl-dev libarchive-dev libssl-dev libcsv-dev libexpat1-dev libfreexl-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-zenhei xvfb xauth
  dpkg-dev file help2man appstream desktop-file-utils binutils
)

# Further packages a caller needs (scripts/windows.sh) come as arguments.
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
