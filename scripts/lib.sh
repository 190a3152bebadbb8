# Shared by scripts/run and scripts/test: what a fresh Debian 12 machine needs, installed once.
# shellcheck shell=bash

DAZUR_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev librtmidi-dev libsqlite3-dev
  # The English translation: lupdate and lrelease, and the CMake package that finds them.
  qt6-l10n-tools qt6-tools-dev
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

# The tests that passed only when run again (ctest --repeat until-pass), one name a line, read
# from what CTest printed: a test with a failed attempt whose last attempt passed.
dazur_retried_tests() {
  awk '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
      split(substr($0, RSTART, RLENGTH), parts, ": ")
      name = parts[2]; sub(/ +$/, "", name)
      if (!(name in seen)) { seen[name] = 1; order[++n] = name }
      if ($0 ~ /\*\*\*|Not Run/) failed[name]++
      last[name] = ($0 ~ / Passed /) ? "passed" : "failed"
    }
    END { for (i = 1; i <= n; i++) if (failed[order[i]] > 0 && last[order[i]] == "passed") print order[i] }
  ' "$1"
}

# Says every test that needed a retry, with the end of what its failed attempt printed, so that
# a loss a rerun covered is never silent. $1: CTest's printed output, $2: its LastTest.log.
dazur_report_retries() {
  local summary=$1 log=$2 name
  local retried
  retried=$(dazur_retried_tests "$summary")
  [ -z "$retried" ] && return 0
  while IFS= read -r name; do
    echo "dazur: $name passed only on a retry; its failed attempt ended with:"
    awk -v name="$name" '
      $0 ~ "^[0-9]+/[0-9]+ Test: " { current = substr($0, index($0, "Test: ") + 6); collecting = 0; n = 0 }
      current == name && /^<end of output>/ { collecting = 0 }
      current == name && collecting { lines[++n] = $0 }
      current == name && /^Output:/ { collecting = 1; getline; n = 0 }
      current == name && /^Test Failed/ { start = n > 12 ? n - 11 : 1; for (i = start; i <= n; i++) print "    " lines[i] }
    ' "$log"
  done <<<"$retried"
}
