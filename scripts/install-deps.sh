#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, and only what is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ libgtest-dev
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
      wine wine64 xvfb xdotool x11-utils imagemagick fonts-ipafont-gothic locales time
      clang-14 libclang-rt-14-dev python3 faketime
      python3-jsonschema python3-yaml osslsigncode openssl)  # the manifests' checks; signing
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=(); [ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
