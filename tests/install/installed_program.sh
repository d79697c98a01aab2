#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the desktop entry, then starts the installed program
# on the display and closes its window as a window manager would; the program must exit with 0.
# Usage: installed_program.sh CMAKE BUILD_DIR RUN_AND_CLOSE DESKTOP_FILE_VALIDATE
set -euo pipefail
cmake=$1 build=$2 run_and_close=$3 validate=$4
title="Uniform B-spline refinement"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/bspline-refine"
entry="$prefix/share/applications/bspline-refine.desktop"
[[ -x "$program" ]] || fail "no executable at bin/bspline-refine"
[[ -f "$entry" ]] || fail "no desktop entry at share/applications/bspline-refine.desktop"

# Errors and warnings fail; hints (such as two main categories) are advice only.
[[ -x "$validate" ]] || fail "desktop-file-validate not found (package desktop-file-utils)"
report=$("$validate" "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -E ': (error|warning):' <<<"$report"; then fail "desktop-file-validate complains"; fi

key() { sed -n "s/^$1=//p" "$entry"; }
[[ "$(key Name)" == "$title" ]] || fail "Name is '$(key Name)'"
[[ -n "$(key Comment)" ]] || fail "no Comment"
[[ "$(key Type)" == Application ]] || fail "Type is '$(key Type)'"
[[ "$(key Exec)" == bspline-refine ]] || fail "Exec is '$(key Exec)'"
for category in Graphics Education; do
  [[ ";$(key Categories)" == *";$category;"* ]] || fail "Categories lack $category"
done

# Started from a neutral folder, so nothing of the build tree can stand in for the install.
cd "$prefix"
"$run_and_close" "$program" || fail "the installed program did not show its window and exit cleanly on close"
echo "installed program showed \"$title\" and exited cleanly"
