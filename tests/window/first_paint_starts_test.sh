#!/usr/bin/env bash
# scripts/first-paint-starts reads the whole canvas: a window whose canvas is drawn but for a black
# band away from its centre counts as black, one drawn all over as drawn.
# Usage: first_paint_starts_test.sh FIRST_PAINT_STARTS PAINTED_WINDOW
set -uo pipefail
script=$1 window=$2
failed=0
check() {
  local want=$1 output
  shift
  output=$(FIRST_PAINT_WM= "$script" "$@" 1 1 1 2>&1)
  if [[ $(tail -n 1 <<<"$output") != "$want" ]]; then
    echo "FAIL: $* gave, not \"$want\":" >&2
    echo "$output" >&2
    failed=1
  fi
}
band=$(mktemp)
trap 'rm -f "$band"' EXIT
# first-paint-starts takes a program without arguments.
printf '#!/bin/sh\nexec "%s" --black-band\n' "$window" >"$band"
chmod +x "$band"
check "0 black of 1" "$window"
check "1 black of 1" "$band"
exit "$failed"
