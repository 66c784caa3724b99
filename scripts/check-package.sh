#!/usr/bin/env bash
# Checks the Debian package made by `cpack --preset deb`: its file name, the
# files it installs, its dependencies, lintian's verdict (any error or warning
# fails, info and pedantic tags are shown), the hardening and stripping of its
# programs, its changelog, its desktop entry and its AppStream file.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Quenor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build/package/quenor_${version}_$(dpkg --print-architecture).deb"
fail() {
    echo "check-package: $*" >&2
    exit 1
}
[ -f "$deb" ] || fail "$deb is missing"

id=org.quenor.Quenor
programs=(quenor quenor-emulator)
expected=(
    ./usr/bin/quenor
    ./usr/bin/quenor-emulator
    ./usr/share/doc/quenor/changelog.gz
    ./usr/share/doc/quenor/copyright
    ./usr/share/man/man1/quenor.1.gz
    ./usr/share/man/man1/quenor-emulator.1.gz
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
if [ "$actual" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
    diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual") >&2 || true
    fail "the package's files differ from the list above (< expected, > found)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 \
    qt6-qpa-plugins; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "Depends lacks $package: $depends"
done

# As a Debian packager checks a package; --fail-on needs lintian 2.105 or newer.
command -v lintian >/dev/null || fail "lintian not found (scripts/setup.sh installs it)"
lintian --info --display-info --pedantic --fail-on error,warning "$deb" ||
    fail "lintian reports an error or a warning"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# The programs are hardened as dpkg-buildflags hardens Debian's own: position-
# independent, full RELRO with -z now, a stack protector, and _FORTIFY_SOURCE,
# whose checked calls (__read_chk ...) a program shows only where a size is not
# known when it is compiled, so the release build's compile commands say it.
# The compiler's .comment section is stripped.
commands=build/release/compile_commands.json
[ -f "$commands" ] || fail "$commands is missing"
compiled=$(grep -c '"command": .* -c ' "$commands")
for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong; do
    [ "$(grep '"command": .* -c ' "$commands" | grep -c -- " $flag")" = "$compiled" ] ||
        fail "the release build compiles without $flag"
done
for program in "${programs[@]}"; do
    elf="$root/usr/bin/$program"
    [ "$(readelf -h "$elf" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')" = DYN ] ||
        fail "$program is not a position-independent executable"
    dynamic=$(readelf -d -W "$elf")
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not marked PIE"
    grep -q 'FLAGS_1.*NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
    # (grep -q on a pipe would end readelf early, which pipefail counts as failing.)
    grep -q GNU_RELRO <<<"$(readelf -l -W "$elf")" || fail "$program has no RELRO segment"
    grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$elf")" ||
        fail "$program is not built with a stack protector"
    ! grep -q ' \.comment ' <<<"$(readelf -S -W "$elf")" ||
        fail "$program keeps its .comment section"
done

# The Debian changelog and the AppStream release notes come from CHANGELOG.md.
changelog="$root/changelog"
zcat "$root/usr/share/doc/quenor/changelog.gz" >"$changelog"
released=$(sed -n 's/^## \[\([0-9.]*\)\] - \([0-9-]*\)$/\1 \2/p' CHANGELOG.md | head -n 1)
[ "${released% *}" = "$version" ] || fail "CHANGELOG.md's newest release is not $version"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
    fail "changelog.gz does not begin with $version"
[ "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" = "${released#* }" ] ||
    fail "changelog.gz does not date $version ${released#* }"
grep -q "<release version=\"$version\" date=\"${released#* }\">" \
    "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "$id.metainfo.xml has no release $version of ${released#* }"

desktop="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon= is not $id"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
        fail "appstreamcli rejects $id.metainfo.xml"
else
    echo "check-package: appstreamcli not found, AppStream file not validated"
fi

# Each PNG icon is as large as its folder says (width and height from the PNG header).
for size in "${sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "${size}x${size} icon is ${w}x${h}"
done

# The programs load their libraries as installed (the emulator needs no display).
"$root/usr/bin/quenor-emulator" --help >/dev/null || fail "quenor-emulator does not start"

echo "check-package: $deb is complete"
