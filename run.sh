#!/usr/bin/env bash
# Installs what Velmora needs, builds its programs (not the tests: those are
# test.sh's, in the same build tree), installs them into dist/, puts them in
# the desktop's menu and starts the suite's programs that exist.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${VELMORA_BUILD_PACKAGES[@]}"

configure_build build
cmake --build build -j "$(nproc)" --target velmora_programs
cmake --install build --prefix "$PWD/dist" >/dev/null
echo "Velmora is installed in $PWD/dist"
scripts/install_desktop_entries.sh "$PWD/dist/bin"
if [ ! -e dist/Data/VelmoraV2.mdb ]; then
  # A first install gets a database with a sample set to look at.
  dist/bin/velmora_dbtool --create dist/Data/VelmoraV2.mdb --demo
fi

# A first run points the agent's first slot at the character we ship, so a
# reminder that asks for the agent shows it; a user's own choice is kept.
agents_key='Software\Quorvane\Agents Information'
if ! dist/bin/velmora_reg get "$agents_key" Character1 >/dev/null 2>&1; then
  dist/bin/velmora_reg set "$agents_key" Character1 sz Tock >/dev/null
fi

started=0
if [ -x dist/bin/velmora_bar ]; then
  # The bar starts Velmora itself ("AutoLoadVelmora"), and the alert program.
  echo "Starting velmora_bar"
  dist/bin/velmora_bar &
  started=1
elif [ -x dist/bin/Velmora ]; then
  echo "Starting Velmora"
  dist/bin/Velmora &
  started=1
fi
if [ "$started" -eq 0 ]; then
  echo "No windowed program is built yet; the tools are in dist/bin:"
  ls dist/bin
  exit 0
fi
wait
