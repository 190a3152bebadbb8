#!/usr/bin/env bash
# Start-up time of dazur against a bare Qt window of the same size, both started alternately in
# one run on a private X display (Xvfb) with a private JACK server and dazur-device, whose ports
# dazur.ini names. Time is from the fork to the map of the first window; medians are printed.
#
#   bench/startup.sh [--rounds N] [--no-session-bus] [DAZUR ...]
#
# Without DAZUR the build of the bench preset is used (built first). Several DAZURs (for
# instance an older build) are measured in the same run. DAZUR_JACK_PERIOD sets the server's
# period in frames (default 256); a start that waits on JACK grows with it.
#
# Both programs run on a D-Bus session bus of their own, as on any desktop: Qt's accessibility
# support connects to it at the first control. Without a bus (--no-session-bus), libdbus starts
# one through dbus-launch during that connection, some 10 ms that no desktop user waits for.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

rounds=9
session_bus=1
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --no-session-bus) session_bus=0; shift ;;
    *) programs+=("$(realpath "$1")"); shift ;;
  esac
done

cmake --preset bench >/dev/null
cmake --build --preset bench --target dazur dazur-device bare_window window_timer >/dev/null
[ ${#programs[@]} -eq 0 ] && programs=("$PWD/build/bench/src/dazur")

work=$(mktemp -d /tmp/dazur-startup.XXXXXX)
xvfb_pid="" device_pid="" bus_pid=""
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$device_pid" ] && kill "$device_pid" 2>/dev/null && wait "$device_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  dazur_stop_jack
  rm -rf "$work"
}
trap cleanup EXIT

dazur_start_jack "$work/jackd.log"
build/bench/tools/dazur-device >"$work/device.log" 2>&1 &
device_pid=$!
for _ in $(seq 1 100); do grep -q listening "$work/device.log" && break; sleep 0.1; done

# A display of our own: Xvfb picks a free number and writes it down.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
if [ "$session_bus" = 1 ]; then
  DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS
  bus_pid=$(cat "$work/bus.pid")
  echo "session bus: $DBUS_SESSION_BUS_ADDRESS"
else
  echo "no session bus"
fi

# Each dazur runs from a folder of its own with the settings beside it, in data/ for the lists.
targets=()
for i in "${!programs[@]}"; do
  mkdir -p "$work/dazur$i"
  cp "${programs[$i]}" "$work/dazur$i/dazur"
  printf '[Settings]\nMidiIn=dazur-device out:midi\nMidiOut=dazur-device in:midi\n' >"$work/dazur$i/dazur.ini"
  targets+=("$work/dazur$i/dazur")
  echo "dazur$i: ${programs[$i]}"
done
cd data
"$OLDPWD/build/bench/bench/startup/window_timer" --rounds "$rounds" \
  "$OLDPWD/build/bench/bench/startup/bare_window" "${targets[@]}"
