#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: returns at once when everything is already present.
#   --skin-fonts  also installs the icon fonts that only tools/make_skin_images reads.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git python3
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcairo2-dev libpixman-1-dev libpango1.0-dev fontconfig fonts-wqy-microhei fonts-dejavu-core
  fonts-noto-color-emoji
  zlib1g-dev libminizip-dev libmxml-dev libxml2-dev libplist-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libturbojpeg0-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libcpp-httplib-dev
  libsdl2-dev libnotify-dev libglib2.0-dev libgtk-3-dev
  libwebkit2gtk-4.1-dev
  xvfb xdotool imagemagick
)

# The skin artwork is committed; its generator alone needs these.
SKIN_FONT_PACKAGES=(fonts-material-design-icons-iconfont fonts-font-awesome)
if [ "${1:-}" = "--skin-fonts" ]; then PACKAGES+=("${SKIN_FONT_PACKAGES[@]}"); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
