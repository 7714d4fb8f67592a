#!/usr/bin/env bash
# Installs the Debian packages that Lumbra needs to build, run and test. Safe to run again: when every
# package is already there it only checks and returns.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    googletest libgtest-dev libbenchmark-dev
    # the quick-start bench watches the screen through the X DAMAGE extension
    libxcb-damage0-dev
    # PNG pictures, decoded by our own reader straight into the canvas's pixels
    libpng-dev
    # JPEG photos, decoded by libjpeg-turbo in stripes straight into the canvas's pixels, and JPEG files
    # saved by name, written by it from the canvas's rows
    libjpeg62-turbo-dev
    # printing: the CUPS client library's header, to hear whether CUPS took a job
    libcups2-dev
    # start-up: fontconfig's header, to have it read its configuration while the window is built
    libfontconfig-dev
    # desktop integration checks: the desktop entry, the AppStream metadata, the Debian package
    desktop-file-utils appstream debhelper lintian dpkg-dev
    # end-to-end tests: a real X server, a window manager, X event and screenshot tools
    xvfb openbox x11-utils xdotool imagemagick fonts-dejavu-core
    # the clipboard: zlib for the PNG written for other programs, xcb to hold their requests meanwhile
    # (the end-to-end tests watch X events through xcb too)
    zlib1g-dev libxcb1-dev
    # end-to-end tests of the clipboard and of printing: another program on the clipboard, a private
    # print server, and tools that read the printed PDF back
    xclip cups poppler-utils
    # metafile text: fonts metric-compatible with the ones old documents name
    fonts-liberation
    # fuzzing: clang with libFuzzer and the sanitizers' runtime, and the symbolizer for their reports
    clang libclang-rt-14-dev llvm-14
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
