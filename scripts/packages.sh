# Debian packages the suite needs; sourced by run.sh and test.sh.
# ensure_packages PKG... installs those that are missing (apt-get, as root or
# through sudo), and nothing when all are there.

VELMORA_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite qt6-speech-dev qt6-speech-flite-plugin qt6-speech-speechd-plugin
  qt6-declarative-dev qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libical-dev libbenchmark-dev libxlsxwriter-dev
  xdg-utils adwaita-icon-theme
)
VELMORA_TEST_PACKAGES=(
  xvfb xauth python3-aiosmtpd pulseaudio speech-dispatcher speech-dispatcher-espeak-ng poppler-utils
  desktop-file-utils python3-openpyxl python3-dateutil python3-icalendar python3-recurring-ical-events python3-vobject
)

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_build DIR: configures the build tree DIR. Compiles go through
# ccache with paths taken relative to the checkout, so a fresh clone in
# another folder (CI's) reuses what an earlier build compiled.
configure_build() {
  # The precompiled headers are built just before the files that use them;
  # the sloppiness lets ccache hash them by content instead of refusing.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
}
