#!/usr/bin/env bash
# Checks the installation disc image under Wine, as a lab would use it, from the
# unpacked disc in a Wine prefix of its own, on an X server of its own with Openbox:
#   - Lanzo opens; Esc ends it and starts nothing; Enter starts Setup\Setup.exe and ends it;
#   - Setup.exe /S installs Quenor: the program folder, the Start menu entry, the
#     uninstaller's entry in Apps and Features;
#   - the installed Quenor.exe (with nothing but its own folder's DLLs) finds the
#     emulated instrument (the Linux quenor-emulator, seeded with the demo store) on
#     COM3 and reads program 1 from it into %APPDATA%\Quenor\Quenor.ini, its program
#     folder being closed to writing as Program Files is to a user; at its end its
#     settings are in the registry key where Windows programs of its kind keep theirs;
#   - Uninstall.exe /S removes the program folder and leaves the user's Quenor.ini.
# Screenshots of Lanzo and of Quenor connected to the instrument are left in the work
# folder (when xwd and netpbm are installed).
#
# Usage: scripts/check-disc.sh [BUILD_DIR [PACKAGE_DIR [HOST_BUILD_DIR]]]
#   BUILD_DIR       the Windows build whose tests made the Wine template (build/windows)
#   PACKAGE_DIR     where the disc image lies (build/package)
#   HOST_BUILD_DIR  the Linux build holding quenor-emulator (build/host)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
packages=${2:-build/package}
host=${3:-build/host}

version=$(sed -n 's/^project(Quenor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
image=$packages/Quenor-$version-disc.iso
work=$packages/disc-check
emulator=$host/emulator/quenor-emulator
[ -f "$image" ] || { echo "check-disc: $image is missing" >&2; exit 1; }
[ -x "$emulator" ] || { echo "check-disc: $emulator is missing" >&2; exit 1; }

fail() {
    echo "check-disc: $*" >&2
    exit 1
}
step() { echo "check-disc: $*"; }

pids=()
prefix=$PWD/$work/wine
program_files=$prefix/drive_c/Program\ Files/Quenor
cleanup() {
    chattr -i "$program_files" 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"
# As Windows reads a disc: its Joliet names.
xorriso -osirrox on -rockridge off -joliet on -indev "$image" -extract / "$work/disc" \
    2>/dev/null
for file in autorun.inf Lanzo/Lanzo.exe Setup/Setup.exe; do
    [ -f "$work/disc/$file" ] || fail "the disc has no $file"
done
grep -q '^open=Lanzo\\Lanzo.exe' "$work/disc/autorun.inf" || fail "autorun.inf does not start Lanzo"

# An X server of its own (the display it picks is written to fd 9), with a window manager.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9> "$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox > /dev/null 2>&1 &
pids+=($!)
unset QT_QPA_PLATFORM # the windows platform, real windows

# A Windows program of the disc or the installation in the prefix; no Qt of the build's.
wine_run() { WINEPREFIX=$prefix scripts/wine-run.sh "" "$PWD/$build/wine-template" "$@"; }
# The first window whose name matches, within a minute.
window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
no_window() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
screenshot() {
    if command -v xwd > /dev/null && command -v xwdtopnm > /dev/null; then
        xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$1" 2>/dev/null || true
    fi
}
# Waits up to a minute for a process to end.
ended() {
    for _ in $(seq 600); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}
# A key typed on the keyboard into a window brought to the front.
press() { # KEY WINDOW
    xdotool windowactivate --sync "$2" > /dev/null 2>&1 || true
    sleep 0.3
    xdotool key "$1"
}

step "Lanzo from the disc: Esc ends it"
(cd "$work/disc/Lanzo" && exec env WINEPREFIX="$prefix" \
    "$OLDPWD/scripts/wine-run.sh" "" "$OLDPWD/$build/wine-template" Lanzo.exe) &
lanzo=$!
lanzo_window=$(window '^Form1$') || fail "Lanzo's window did not open"
sleep 1
screenshot "$work/lanzo.png"
press Escape "$lanzo_window"
ended "$lanzo" || fail "Esc did not end Lanzo"
sleep 2
no_window 'Setup' || fail "Esc started the installer"

step "Lanzo from the disc: Enter starts Setup.exe and ends Lanzo"
(cd "$work/disc/Lanzo" && exec env WINEPREFIX="$prefix" \
    "$OLDPWD/scripts/wine-run.sh" "" "$OLDPWD/$build/wine-template" Lanzo.exe) &
lanzo=$!
lanzo_window=$(window '^Form1$') || fail "Lanzo's window did not open again"
press Return "$lanzo_window"
ended "$lanzo" || fail "Enter did not end Lanzo"
window 'Setup' > /dev/null || fail "Enter did not start Setup.exe"
WINEPREFIX=$prefix wineserver -k
WINEPREFIX=$prefix wineserver -w

step "Setup.exe /S installs Quenor"
wine_run "$work/disc/Setup/Setup.exe" /S
WINEPREFIX=$prefix wineserver -w
for file in Quenor.exe Uninstall.exe Qt6Core.dll Qt6SerialPort.dll libstdc++-6.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll; do
    [ -f "$program_files/$file" ] || fail "the installation has no $file"
done
start_menu=$prefix/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quenor
[ -f "$start_menu/Quenor.lnk" ] || fail "no Start menu entry"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenor'
entry=$(WINEPREFIX=$prefix WINEDEBUG=-all wine reg query "$uninstall_key" 2>/dev/null) ||
    fail "no entry in Apps and Features"
grep -q 'DisplayIcon.*Quenor\\Quenor.exe' <<< "$entry" || fail "the entry has no icon: $entry"

step "the installed Quenor.exe finds the instrument on COM3 and reads program 1"
# Program Files is closed to a user; root under Wine writes anywhere unless told.
if chattr +i "$program_files" 2>/dev/null; then
    store_folder=$prefix/drive_c/users/$(id -un)/AppData/Roaming/Quenor
else
    echo "check-disc: this file system keeps no folder from root: Quenor.ini goes beside Quenor.exe"
    store_folder=$program_files
fi
"$emulator" --seed emulator/demo/Quenor.ini --link "$prefix/ports/com3" > "$work/emulator.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -L "$prefix/ports/com3" ] && break; sleep 0.05; done
wine_run 'C:\Program Files\Quenor\Quenor.exe' > "$work/quenor.log" 2>&1 &
quenor=$!
notice=$(window '^Quenor$') || fail "Quenor showed no safety notice"
press Return "$notice"
main=$(window '^Quenor - ') || fail "Quenor's main window did not open"
sleep 1
title=$(xdotool getwindowname "$main")
[ "$title" = "Quenor - connected on COM3" ] || fail "Quenor's caption is \"$title\""
screenshot "$work/quenor-connected.png"
# Program 1 is shown; "Read from Quenor" lies beside its number box, 180, 59 pixels from
# the window's corner.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 180)) $((Y + 59))
sleep 0.3
xdotool click 1
for _ in $(seq 600); do
    grep -q '^Name=Routine 12h' "$store_folder/Quenor.ini" 2>/dev/null && break
    sleep 0.1
done
grep -q '^Name=Routine 12h' "$store_folder/Quenor.ini" 2>/dev/null ||
    fail "program 1 was not read into $store_folder/Quenor.ini"
sleep 1
screenshot "$work/quenor-read.png"
press alt+F4 "$main" # Openbox asks the window to close, as its close box does
ended "$quenor" || fail "Quenor did not end"
settings=$(WINEPREFIX=$prefix WINEDEBUG=-all \
    wine reg query 'HKCU\Software\VB and VBA Program Settings\Quenor\Settings' 2>/dev/null) ||
    fail "no settings in the registry"
grep -q 'CommPort *REG_SZ *3' <<< "$settings" || fail "CommPort is not \"3\": $settings"
grep -q 'MainTop *REG_SZ' <<< "$settings" || fail "no MainTop: $settings"
chattr -i "$program_files" 2>/dev/null || true

step "Uninstall.exe /S removes the program and leaves Quenor.ini"
wine_run 'C:\Program Files\Quenor\Uninstall.exe' /S
WINEPREFIX=$prefix wineserver -w
if [ "$store_folder" != "$program_files" ]; then
    [ ! -e "$program_files" ] || fail "the program folder is still there"
    [ -f "$store_folder/Quenor.ini" ] || fail "the uninstaller removed Quenor.ini"
fi
[ ! -e "$start_menu/Quenor.lnk" ] || fail "the Start menu entry is still there"
if WINEPREFIX=$prefix WINEDEBUG=-all wine reg query "$uninstall_key" > /dev/null 2>&1; then
    fail "the entry in Apps and Features is still there"
fi
step "the disc image passes"
