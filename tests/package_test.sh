#!/usr/bin/env bash
# Builds the .deb with scripts/package.sh and checks it: its files and
# metadata, lintian's verdict, the AppStream metainfo, the copyright file,
# the desktop entry (desktop-file-validate), the man page (man -l without
# warnings, its options those of --help and of README's table), and the
# packaged program run headless as the desktop's menu starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
  echo "package test: $*" >&2
  exit 1
}
deb=$(scripts/package.sh | tail -n 1)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The file's name and its metadata.
version=$(sed -n 's/^project(gulpniks VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(basename "$deb")" = "gulpniks_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected file name $deb"
[ "$(dpkg-deb -f "$deb" Package)" = gulpniks ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "Depends lacks SDL2: $depends"
if grep -Eq 'lib(asan|ubsan|gtest)|-dev' <<<"$depends"; then fail "Depends: $depends"; fi

# Its files: all under /usr, and each that the install promises.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
icons=()
for size in 16 22 24 32 48 64 128 256; do
  icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/gulpniks.png")
done
for f in ./usr/games/gulpniks ./usr/share/applications/gulpniks.desktop \
         ./usr/share/man/man6/gulpniks.6.gz ./usr/share/doc/gulpniks/README.md \
         ./usr/share/doc/gulpniks/copyright ./usr/share/doc/gulpniks/changelog.gz \
         ./usr/share/metainfo/gulpniks.metainfo.xml "${icons[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
root=$tmp/root
dpkg-deb -x "$deb" "$root"
file -b "$root/usr/games/gulpniks" | grep -q 'ELF.*, stripped' || fail "the program is not stripped"
for icon in "${icons[@]}"; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file -b "$root/$icon" | grep -q "^PNG image data, ${size/x/ x }, 8-bit/color RGBA" ||
    fail "$icon: $(file -b "$root/$icon")"
done

# Lintian: no errors, and the changelog's latest entry this version's.
lint=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian: $lint"
[ "$(zcat "$root/usr/share/doc/gulpniks/changelog.gz" | head -n 1)" = \
  "gulpniks ($version) unstable; urgency=medium" ] || fail "the changelog's entry is not $version"

# The software centres' entry: valid with the desktop entry beside it, as
# shipped and with the addresses a packager fills in, its release this
# version on the changelog's day. Its id is the desktop entry's name, not a
# reverse domain name, as the project has no domain (only that is let pass).
# Nor has it a homepage yet: the package as shipped names none, which
# AppStream 1.0 warns of (0.16 knows no such check); with the addresses
# filled in below, the metainfo passes without that leave. The tags go in
# one --override, comma-separated: of several, appstreamcli keeps the last.
leave=cid-desktopapp-is-not-rdns=info
appstream() {
  out=$(appstreamcli "$@" --no-net --override="$leave" 2>&1) || fail "appstreamcli $1: $out"
}
appstreamcli --version | grep -q 'version: 0\.' || leave+=,url-homepage-missing=info
appstream validate-tree "$root"
leave=cid-desktopapp-is-not-rdns=info
metainfo=$root/usr/share/metainfo/gulpniks.metainfo.xml
day=$(date -u +%F -d "$(zcat "$root/usr/share/doc/gulpniks/changelog.gz" |
  sed -n '0,/^ -- /s/^ -- .*>  //p')")
grep -qF "<release version=\"$version\" date=\"$day\"/>" "$metainfo" ||
  fail "metainfo: no release $version of $day: $(grep '<release ' "$metainfo")"
if grep -q '@[A-Z_]*@' "$metainfo"; then fail "metainfo not configured"; fi
url=https://example.org/gulpniks
cmake -S . -B "$tmp/urls" -DGULP_TESTS=OFF -DGULP_HOMEPAGE="$url/" \
  -DGULP_SCREENSHOT_URL="$url/screenshot.png" >/dev/null
appstream validate "$tmp/urls/gulpniks.metainfo.xml"
grep -qF "<image type=\"source\" width=\"1280\" height=\"960\">$url/screenshot.png</image>" \
  "$tmp/urls/gulpniks.metainfo.xml" || fail "metainfo: no screenshot at $url/screenshot.png"
file -b "$(dirname "$deb")/gulpniks-screenshot.png" | grep -q '^PNG image data, 1280 x 960,' ||
  fail "no 1280 x 960 screenshot beside the package"

# The copyright file: machine-readable, each licence it names written out
# once, the project's own the text of LICENSE.
copyright=$root/usr/share/doc/gulpniks/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: no DEP-5 Format line"
used=$(awk '/^Files:/ { f = 1 } /^$/ { f = 0 } f && /^License:/' "$copyright" |
  sed 's/^License: //; s/ or /\n/g; s/ and /\n/g' | sort -u)
texts=$(awk '/^$/ { s = 1; next } s && /^License:/ { print substr($0, 10) } { s = 0 }' "$copyright" |
  sort)
[ -n "$used" ] && [ "$(sort -u <<<"$texts")" = "$texts" ] &&
  [ -z "$(comm -23 <(echo "$used") <(echo "$texts"))" ] ||
  fail "copyright: licences used: $used; written out: $texts"
expat=$(awk '/^$/ { s = 1; f = 0; next } s && /^License: Expat$/ { f = 1 } { s = 0 } f' "$copyright" |
  tail -n +2 |
  sed 's/^ //; s/^\.$//')
[ "$expat" = "$(sed -n '/^Permission/,$p' LICENSE)" ] || fail "copyright: Expat is not LICENSE's text"

# The desktop entry: valid without even a hint, but the one that it is in
# two of the menu's sections, which it is on purpose (Games, and Education
# with Math, as the metainfo has it).
entry=$root/usr/share/applications/gulpniks.desktop
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
out=$(printf '%s\n' "$out" | grep -v 'contains more than one main category' || true)
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Categories=Game;KidsGame;Education;Math;' "$entry" || fail "the entry's categories: $(grep Categories "$entry")"

# The man page: no warnings, nothing left unconfigured, and the options of
# --help, of the man page and of README's table all the same (a man page
# option is a line of its own: the option and at most its value).
man_gz=$root/usr/share/man/man6/gulpniks.6.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_gz" 2>&1 >"$tmp/man.txt") ||
  fail "man -l failed: $warnings"
[ -z "$warnings" ] || fail "man page warnings: $warnings"
if zcat "$man_gz" | grep -q '@[A-Z_]*@'; then fail "man page not configured"; fi
bin=$root/usr/games/gulpniks
help_options=$("$bin" --help | grep -oE '^ +(-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort)
man_options=$(awk '/^OPTIONS/ { f = 1; next } /^[A-Z]/ { f = 0 } f' "$tmp/man.txt" |
  grep -E '^       (-h, )?--[a-z-]+( [^ ]+)?$' | grep -oE -- '--[a-z-]+' | sort)
readme_options=$(awk '/^## Command line/ { f = 1; next } /^## / { f = 0 } f' README.md |
  grep '^| `' | sed 's/ | .*//' | grep -oE -- '--[a-z-]+' | sort)
[ -n "$help_options" ] || fail "no options in --help"
[ "$help_options" = "$man_options" ] ||
  fail "--help and the man page differ: $(diff <(echo "$help_options") <(echo "$man_options"))"
[ "$help_options" = "$readme_options" ] ||
  fail "--help and README differ: $(diff <(echo "$help_options") <(echo "$readme_options"))"

# The packaged program, started by the entry's Exec line with a home of its
# own from an empty folder (standing in for the one a menu starts it in),
# headless: its score file lands in the data folder and nowhere else.
printf 'wait 5\nstate\ntap Esc\nwait 5\n' >"$tmp/quit.txt"
mkdir "$tmp/home" "$tmp/start"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r -a exec_words <<<"$exec_line"
[ "${exec_words[0]}" = gulpniks ] || fail "Exec does not start gulpniks: $exec_line"
state=$(cd "$tmp/start" && env -u XDG_DATA_HOME HOME="$tmp/home" PATH="$root/usr/games:$PATH" \
  "${exec_words[@]}" --headless --seed 1 --script "$tmp/quit.txt") ||
  fail "the entry's Exec line failed"
grep -q '"screen":0' <<<"$state" || fail "no main menu: $state"
data=$tmp/home/.local/share/gulpniks
[ "$(stat -c %s "$data/hiscores.dat" 2>/dev/null)" = 1740 ] || fail "no score file in $data"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data is not private"
[ -z "$(ls -A "$tmp/start")" ] || fail "the program wrote into the folder it started in"
[ ! -e "$tmp/home/hiscores.dat" ] || fail "the score file landed in the home folder"
echo "package test: $(basename "$deb") passed"
