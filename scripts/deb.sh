#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian source and binary packages in build/deb/, as an archive
# would: the upstream tarball made from the tree, debian/ beside it, and
# lintian over both. Installs what the build needs first (as root or through
# sudo).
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
upstream=${version%-*}
out=build/deb
src=$out/karvosel-$upstream
orig=$out/karvosel_$upstream.orig.tar.xz
rm -rf "$out"
mkdir -p "$src"

# The upstream tarball holds the files of the tree as git sees them (new ones
# too), as they are now, without debian/; never a build tree or anything
# ignored. From a clean tree that is HEAD, byte for byte the same each time.
files=$out/files
git ls-files -z --cached --others --exclude-standard -- . ':!debian' |
  while IFS= read -r -d '' f; do [[ -e "$f" ]] && printf '%s\0' "$f"; done | LC_ALL=C sort -z >"$files"
if [[ -n "$(git status --porcelain -- . ':!debian')" ]]; then
  echo "deb.sh: the upstream tarball holds changes not committed yet" >&2
fi
tar --create --no-recursion --null --files-from="$files" --format=gnu \
  --owner=0 --group=0 --numeric-owner --mtime="@$(git log -1 --format=%ct)" \
  --transform="s,^,karvosel-$upstream/," | xz -9 >"$orig"
tar --extract --file="$orig" --directory="$out"
cp -a debian "$src/"

# Source and binary packages, as an archive builds them: the source package
# from the unpacked tarball and debian/, then the packages from that tree.
options="parallel=$jobs"
$check && options="nocheck $options"
(cd "$src" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc)

lintian --fail-on error,warning --display-info "$out"/karvosel_"$version"_*.changes |
  tee "$out/lintian.txt"
echo "lintian: $(grep -c '^[A-Z]: [^ ]*: ' "$out/lintian.txt" || true) tags (no error, no warning)"

$check || exit 0
root=$out/root
for deb in "$out"/karvosel_"$version"_*.deb "$out"/karvosel-dat_"$version"_*.deb; do dpkg -x "$deb" "$root"; done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/karvosel.desktop
mkdir -p "$out/play"
ROOT=$(realpath "$root") AUTOPKGTEST_TMP=$(realpath "$out/play") sh debian/tests/headless-game
