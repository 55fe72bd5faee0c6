#!/usr/bin/env bash
# Installs the Debian packages that Norquill needs to build, test and run.
# Installs only what is missing; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  libcsv-dev
  nlohmann-json3-dev
  libxxhash-dev
  libminizip-dev zlib1g-dev libpugixml-dev
  libzip-dev  # the tests read the exported packages back with it
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  fonts-wqy-microhei
  xvfb xauth x11-utils
  libxml2-utils desktop-file-utils shared-mime-info
  libreoffice-writer
  poppler-utils
  python3-jsonschema
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
