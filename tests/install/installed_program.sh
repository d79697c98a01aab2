#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the desktop entry, the icon, the manual page and the
# AppStream metadata, then starts the installed program on the display and closes its window as a window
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

# Clean, hints included: two main categories, say, would show the entry twice in some menus.
[[ -x "$validate" ]] || fail "desktop-file-validate not found (package desktop-file-utils)"
report=$("$validate" "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -E ': (error|warning|hint):' <<<"$report"; then fail "desktop-file-validate complains"; fi

key() { sed -n "s/^$1=//p" "$entry"; }
[[ "$(key Name)" == "$title" ]] || fail "Name is '$(key Name)'"
[[ -n "$(key Comment)" ]] || fail "no Comment"
[[ "$(key Type)" == Application ]] || fail "Type is '$(key Type)'"
[[ "$(key Exec)" == bspline-refine ]] || fail "Exec is '$(key Exec)'"
for category in Graphics VectorGraphics; do
  [[ ";$(key Categories)" == *";$category;"* ]] || fail "Categories lack $category"
done

# The icon: the entry names the program's own, which the hicolor theme holds as a drawing and at
# the fixed sizes launchers look up, each a square PNG of its folder's size in the canvas's
# colours: the background, a white point, the green polygon and the red curve where the drawing
# puts them.
icon=$(key Icon)
[[ $icon == bspline-refine ]] || fail "Icon is '$icon', not the program's own bspline-refine"
icons="$prefix/share/icons/hicolor"
[[ -f "$icons/scalable/apps/$icon.svg" ]] || fail "no scalable icon at share/icons/hicolor/scalable/apps/$icon.svg"
command -v identify >/dev/null || fail "identify not found (package imagemagick)"
for size in 16 22 24 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/$icon.png"
  [[ -f "$png" ]] || fail "no ${size}x${size} icon at share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ "$(identify -format '%m %w %h' "$png")" == "PNG $size $size" ]] ||
    fail "share/icons/hicolor/${size}x${size}/apps/$icon.png is $(identify -format '%m %w x %h' "$png")"
done
# Drawing coordinates are for 128 pixels; each colour at two sizes.
rgb() { identify -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" "$1"; }
near() {
  local -a got=($1) want=($2)
  local c
  for c in 0 1 2; do (( got[c] - want[c] <= 3 && want[c] - got[c] <= 3 )) || return 1; done
}
for size in 128 256; do
  png="$icons/${size}x${size}/apps/$icon.png"
  scale=$((size / 128))
  while read -r what x y want; do
    got=$(rgb "$png" $((x * scale)) $((y * scale)))
    near "$got" "${want//,/ }" || fail "the ${size}px icon's $what at ($x, $y) is rgb($got), not rgb($want)"
  done <<'POINTS'
background 64 20 20,23,41
point 18 102 255,255,255
polygon 25 82 0,255,0
curve 64 72 255,0,0
POINTS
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
# Warnings fail, but for the tags data/appstream-allowances lets pass, with its reasons.
validate_metainfo="$(cd "$(dirname "$0")/../.." && pwd)/scripts/validate-metainfo"
report=$("$validate_metainfo" "$appstreamcli" validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
report=$("$validate_metainfo" "$appstreamcli" validate-tree --no-net "$prefix" 2>&1) ||
  fail "appstreamcli rejects the installed tree: $report"
grep -qF '<launchable type="desktop-id">bspline-refine.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch bspline-refine.desktop"
grep -qF "<icon type=\"stock\">$icon</icon>" "$metainfo" || fail "the metadata does not name the icon $icon"

# Started from a neutral folder, so nothing of the build tree can stand in for the install.
cd "$prefix"
# Docks and task switchers match the window to its entry by StartupWMClass.
wm_class=$(key StartupWMClass)
[[ -n $wm_class ]] || fail "no StartupWMClass"
"$run_and_close" --wm-class "$wm_class" "$program" ||
  fail "the installed program did not show its window of class $wm_class and exit cleanly on close"
echo "installed program showed \"$title\" and exited cleanly"
