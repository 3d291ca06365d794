#!/usr/bin/env bash
# Installs every build, run and test dependency of Mirelo from Debian's packages.
# Safe to run again: it only calls apt when a package is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkgconf ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libgif-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libcurl4 libssl3 binutils   # opened at run time by soname
  fonts-dejavu-core fonts-wqy-microhei
  openjdk-17-jdk-headless
  xvfb xauth xdotool imagemagick python3
  clang libfuzzer-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The JDK's set-up links its manual pages there; slim images leave the folder out.
$SUDO mkdir -p /usr/share/man/man1
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
