#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the desktop entry, the manual page and the AppStream
# metadata, then starts the installed program on the display and closes its window as a window
# manager would; the program must exit with 0.
# Usage: installed_program.sh CMAKE BUILD_DIR RUN_AND_CLOSE DESKTOP_FILE_VALIDATE MAN APPSTREAMCLI
set -euo pipefail
cmake=$1 build=$2 run_and_close=$3 validate=$4 man=$5 appstreamcli=$6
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

# The manual page: where man looks for it, naming the program, and rendered without a warning.
page="$prefix/share/man/man1/bspline-refine.1.gz"
[[ -f "$page" ]] || fail "no manual page at share/man/man1/bspline-refine.1.gz"
[[ -x "$man" ]] || fail "man not found (package man-db)"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 "$man" -l "$page") || fail "man cannot render the manual page"
for text in NAME SYNOPSIS USAGE MOUSE ENVIRONMENT DISPLAY "SEE ALSO" Obrisi; do
  grep -qF -- "$text" <<<"$rendered" || fail "the manual page lacks '$text'"
done
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 "$man" --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page renders with warnings: $warnings"

# The AppStream metadata: valid, and naming the installed desktop entry as what it launches.
metainfo="$prefix/share/metainfo/org.example.bspline_refine.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no AppStream metadata at share/metainfo/org.example.bspline_refine.metainfo.xml"
[[ -x "$appstreamcli" ]] || fail "appstreamcli not found (package appstream)"
report=$("$appstreamcli" validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -qF '<launchable type="desktop-id">bspline-refine.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch bspline-refine.desktop"

# Started from a neutral folder, so nothing of the build tree can stand in for the install.
cd "$prefix"
"$run_and_close" "$program" || fail "the installed program did not show its window and exit cleanly on close"
echo "installed program showed \"$title\" and exited cleanly"
