#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a copy of the tree, in build/deb/, and runs
# lintian on it. Installs what the build needs first (as root or through sudo).
#   scripts/deb.sh          the package, with its test suite run by the build
#   scripts/deb.sh --check  a lean build without the suite (it runs elsewhere),
#                           then the unpacked package checked and played
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

check=false
[[ "${1:-}" == "--check" ]] && check=true

if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); else sudo=(); fi
tools=(dpkg-dev debhelper lintian)
$check && tools+=(appstream desktop-file-utils)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]] || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  "${sudo[@]}" apt-get update -qq
  [[ ${#missing[@]} -gt 0 ]] && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get build-dep -y -qq ./
fi

version=$(dpkg-parsechangelog -S Version)
out=build/deb
src=$out/karvosel-$version
rm -rf "$out"
mkdir -p "$src"
# The files of the tree as git sees them (new ones too), as they are now;
# never a build tree or anything ignored.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do [[ -e "$f" ]] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$src"

options="parallel=$jobs"
$check && options="nocheck $options"
(cd "$src" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b)

# The source package too, for lintian's look at the tree and debian/.
(cd "$src" && dpkg-buildpackage -us -uc -S -d >/dev/null)

lintian --fail-on error,warning --display-info "$out"/karvosel_"$version"_*.changes "$out/karvosel_$version.dsc" |
  tee "$out/lintian.txt"
echo "lintian: $(wc -l <"$out/lintian.txt") tags (no error, no warning)"

$check || exit 0
root=$out/root
for deb in "$out"/karvosel_"$version"_*.deb "$out"/karvosel-dat_"$version"_*.deb; do dpkg -x "$deb" "$root"; done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/karvosel.desktop
mkdir -p "$out/play"
ROOT=$(realpath "$root") AUTOPKGTEST_TMP=$(realpath "$out/play") sh debian/tests/headless-game
