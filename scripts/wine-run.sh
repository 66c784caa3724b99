#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine. A Windows build made on Linux
# gets it as CTest's emulator (cmake/QuenorWine.cmake), so that `ctest --preset windows`
# runs every test program this way.
#
# Usage: scripts/wine-run.sh QT_BIN TEMPLATE PROGRAM.exe [ARGUMENTS...]
#   QT_BIN    the bin folder of the Qt for Windows (its DLLs and the MinGW runtime), or
#             empty for a program that brings its DLLs along
#   TEMPLATE  where the Wine prefix that new prefixes are copied from is kept
#
# Each run gets the Wine prefix in WINEPREFIX (CTest sets one beside each test's HOME,
# so that every test program has a registry and a user profile of its own, as it has a
# HOME of its own on Linux), or ./wine-prefix. A new prefix is a copy of the template,
# made once by wineboot (about ten seconds) and copied with hard links in a moment.
# In every prefix the ports COM1 to COM16 lead to $WINEPREFIX/ports/comN, which do not
# exist until something is linked there: no test reaches a real serial device, and a
# test links an emulated instrument at $WINEPREFIX/ports/com3 to put it behind COM3.
#
# Wine passes no variable beginning with QT_ to Windows programs (the Linux desktop's
# would confuse them): the ones given here are handed on as Wine expects, under
# WINEQT_. Test output goes to stdout (Qt would send it to the debugger otherwise), and
# the offscreen platform, which has no system fonts on Windows, gets Liberation's.
set -euo pipefail
qt_bin=${1?usage: wine-run.sh QT_BIN TEMPLATE PROGRAM [ARGUMENTS...]}
template=${2:?usage: wine-run.sh QT_BIN TEMPLATE PROGRAM [ARGUMENTS...]}
shift 2

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} # no Mono or Gecko installer
prefix=${WINEPREFIX:-$PWD/wine-prefix}

# What the template holds changes with this number: older templates and prefixes are
# made again.
version=2

# The registry of a prefix: the ports COMn -> <prefix>/ports/comN, set where Wine looks
# for them at its start (Wine would otherwise give COM1 to /dev/ttyS0, whose wait for a
# byte blocks every program that opens it); and the Liberation fonts in place of the
# Windows fonts of the same widths, which Wine lacks.
set_registry() {
    local reg=$1/quenor.reg
    {
        echo 'REGEDIT4'
        echo
        echo '[HKEY_LOCAL_MACHINE\Software\Wine\Ports]'
        for n in $(seq 16); do echo "\"COM$n\"=\"$1/ports/com$n\""; done
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
        echo '"Arial"="Liberation Sans"'
        echo '"Courier New"="Liberation Mono"'
        echo '"Times New Roman"="Liberation Serif"'
    } > "$reg"
    WINEPREFIX=$1 wine regedit "$reg" >/dev/null 2>&1
    WINEPREFIX=$1 wineserver -w
    rm -f "$reg"
}

make_template() {
    local building=$template.building
    rm -rf "$building" "$template"
    mkdir -p "$building"
    WINEPREFIX=$building wineboot -i >/dev/null 2>&1
    WINEPREFIX=$building wineserver -w
    set_registry "$building"
    echo "$version" > "$building/quenor-version"
    mv "$building" "$template"
}

if [ "$(cat "$prefix/quenor-version" 2>/dev/null)" != "$version" ]; then
    mkdir -p "$(dirname "$template")"
    (
        flock 9
        [ "$(cat "$template/quenor-version" 2>/dev/null)" = "$version" ] || make_template
    ) 9> "$template.lock"
    # An older prefix goes, but for the instruments linked in its ports.
    if [ -d "$prefix" ]; then
        find "$prefix" -mindepth 1 -maxdepth 1 ! -name ports -exec rm -rf {} +
    fi
    # Into the folder as it is: an instrument may already be linked in its ports.
    mkdir -p "$prefix"
    # Hard links for the Windows folder, which no test changes; Wine rewrites the
    # registry files by renaming, and they are copied anyway.
    cp -al "$template/." "$prefix/"
    for reg in "$prefix"/*.reg; do
        sed "s|\"[^\"]*/ports/com\([0-9]*\)\"|\"$prefix/ports/com\\1\"|g" \
            "$template/$(basename "$reg")" > "$reg.new"
        mv "$reg.new" "$reg"
    done
    mkdir -p "$prefix/ports"
fi
export WINEPREFIX=$prefix

# An empty QT_BIN runs a program that brings its DLLs along (an installed one).
if [ -n "$qt_bin" ]; then
    export WINEPATH="Z:$qt_bin"
fi
while IFS='=' read -r name value; do
    export "WINE$name=$value"
done < <(env | grep '^QT_' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
    export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\liberation'
fi
# The windows platform draws real windows: on an X server of its own when none is given.
if [ "${QT_QPA_PLATFORM:-}" = windows ] && [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' wine "$@"
fi
exec wine "$@"
