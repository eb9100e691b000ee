#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the terminal.
# Idempotent and quiet when nothing is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6sql6-odbc
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libgtest-dev libbenchmark-dev
  fonts-nanum
  qt6-translations-l10n
  qt6-virtualkeyboard-plugin qt6-declarative-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qt-labs-folderlistmodel
  xvfb xauth libxcb1-dev libxcb-xtest0-dev
  python3
  libxlsxwriter-dev qt6-charts-dev python3-openpyxl poppler-utils zbar-tools
  qt6-serialport-dev socat
  dpkg-dev file gnupg gpgv
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
