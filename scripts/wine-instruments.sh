#!/usr/bin/env bash
# The instruments behind the serial ports of a Wine prefix, for the Windows build's
# tests of its serial path: quenor-emulator (the Linux program) on a pseudo-terminal
# linked at PREFIX/ports/com3, seeded from SEED, and a silent one at PREFIX/ports/com4.
# In the prefix COMn leads to PREFIX/ports/comN (see wine-run.sh), so the Windows
# program reaches them through its real serial port code as COM3 and COM4.
#
# Usage: scripts/wine-instruments.sh start PREFIX EMULATOR SEED
#        scripts/wine-instruments.sh stop PREFIX
set -euo pipefail
action=${1:?usage: wine-instruments.sh start PREFIX EMULATOR SEED | stop PREFIX}
prefix=${2:?usage: wine-instruments.sh start PREFIX EMULATOR SEED | stop PREFIX}
pids=$prefix/ports/instruments.pid

stop() {
    [ -f "$pids" ] || return 0
    while read -r pid; do
        kill "$pid" 2>/dev/null || true
    done < "$pids"
    rm -f "$pids"
}

case $action in
start)
    emulator=${3:?the emulator program}
    seed=${4:?the store file to seed the instrument from}
    stop
    mkdir -p "$prefix/ports"
    start_one() { # LINK ARGUMENTS...
        local link=$1
        shift
        rm -f "$link"
        "$emulator" "$@" --link "$link" > "$link.log" 2>&1 &
        echo $! >> "$pids"
        for _ in $(seq 100); do
            [ -L "$link" ] && return 0
            sleep 0.05
        done
        echo "wine-instruments.sh: no instrument at $link" >&2
        cat "$link.log" >&2
        return 1
    }
    start_one "$prefix/ports/com3" --seed "$seed"
    start_one "$prefix/ports/com4" --silent
    echo "COM3: $(readlink "$prefix/ports/com3") (seeded from $seed), COM4: silent"
    ;;
stop)
    stop
    ;;
*)
    echo "wine-instruments.sh: unknown action $action" >&2
    exit 2
    ;;
esac
