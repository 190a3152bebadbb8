# Shared by scripts/run and scripts/test: what a fresh Debian 12 machine needs, installed once.
# shellcheck shell=bash

DAZUR_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev librtmidi-dev
  jackd2 libjack-jackd2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

dazur_install() {
  local missing=() p
  for p in "${DAZUR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "dazur: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

dazur_build() {
  cmake --preset release >/dev/null
  cmake --build --preset release
}

# The libFuzzer targets, built with clang: this also shows that the code builds with clang.
dazur_build_fuzz() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
}

# Starts a JACK server with the dummy driver under a name of its own and exports it, so the
# MIDI clients of this shell find it and nothing else running on the machine is touched.
dazur_start_jack() {
  local log=$1
  DAZUR_JACK_NAME="dazur-$$-$RANDOM"
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$DAZUR_JACK_NAME" --no-realtime -d dummy -r 48000 -p "${DAZUR_JACK_PERIOD:-256}" >"$log" 2>&1 &
  DAZUR_JACK_PID=$!
  export JACK_DEFAULT_SERVER="$DAZUR_JACK_NAME"
  local i
  for i in $(seq 1 100); do
    if jack_lsp >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$DAZUR_JACK_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "dazur: the JACK server did not start; see $log" >&2
  return 1
}

dazur_stop_jack() {
  if [ -n "${DAZUR_JACK_PID:-}" ]; then
    kill "$DAZUR_JACK_PID" 2>/dev/null || true
    wait "$DAZUR_JACK_PID" 2>/dev/null || true
    DAZUR_JACK_PID=""
  fi
}
