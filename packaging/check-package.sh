#!/usr/bin/env bash
# Builds the Debian package as scripts/package does and looks inside it for what a desktop needs of
# Lumbra: the program, its desktop entry, icons, thumbnailer and AppStream metadata.
set -euo pipefail
source=$1
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
package=$(DEB_BUILD_OPTIONS="parallel=1 nocheck" bash "$source/scripts/package" "$output" | tail -n 1)
case "$(basename "$package")" in
    lumbra_*_*.deb) ;;
    *) echo "not a package name: $package" >&2; exit 1 ;;
esac
contents=$(dpkg-deb --contents "$package" | awk '{print $NF}')
missing=0
for path in ./usr/bin/lumbra ./usr/share/applications/lumbra.desktop \
    ./usr/share/icons/hicolor/16x16/apps/lumbra.png ./usr/share/icons/hicolor/32x32/apps/lumbra.png \
    ./usr/share/thumbnailers/lumbra.thumbnailer ./usr/share/metainfo/org.lumbra.lumbra.metainfo.xml; do
    grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path" >&2; missing=1; }
done
[ "$missing" -eq 0 ]
# The program in the package runs: it says how it is called.
unpacked=$(mktemp -d)
trap 'rm -rf "$output" "$unpacked"' EXIT
dpkg-deb --extract "$package" "$unpacked"
"$unpacked/usr/bin/lumbra" --help | grep -q -- '--thumbnail'
echo "package ok: $(basename "$package")"
