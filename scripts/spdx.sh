#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Puts the licence line at the top of every source file that lacks it:
# the code is GPL-2.0-or-later, the art (art/, the art builder's pictures,
# the icons) CC0-1.0.
#   scripts/spdx.sh          add the missing lines
#   scripts/spdx.sh --check  list the files without theirs and fail
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
[[ "${1:-}" == "--check" ]] && check=true

licence_of() {
  case "$1" in
    art/* | tools/artgen/pictures/* | dist/*.svg | dist/*.metainfo.xml) echo CC0-1.0 ;;
    *) echo GPL-2.0-or-later ;;
  esac
}

# The comment that carries the line, by the kind of file; nothing for
# files that take no comment (data, pictures, JSON, demo scripts whose
# first line is read).
comment_for() {
  case "$1" in
    LICENSE | LICENSES/* | debian/copyright | demos/*.script | tests/data/* | fuzz/corpus/* | *.json | *.png | *.dat | *.demo | *.pcx | *.bin) ;;
    debian/changelog | debian/compat | debian/source/format | debian/*.install | debian/*.links | debian/*.docs) ;;
    *.cpp | *.h | *.js | *.mjs) echo '// %s' ;;
    *.css) echo '/* %s */' ;;
    *.html) echo '<!-- %s -->' ;;
    *.6 | *.1) echo '.\\" %s' ;;
    *.svg | *.xml | *.md) echo '<!-- %s -->' ;;
    *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.txt | *.desktop | .ci/run | .gitignore) echo '# %s' ;;
    debian/*) echo '# %s' ;;
  esac
}

# Files of the project: those git knows (tracked or new), or, outside a
# checkout, everything but the build trees.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./build -prune -o -path ./debian/.debhelper -prune -o -path ./obj-\* -prune -o -type f -print |
      sed 's|^\./||'
  fi
}

missing=()
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  format=$(comment_for "$file")
  [[ -n "$format" ]] || continue
  licence=$(licence_of "$file")
  # shellcheck disable=SC2059
  line=$(printf "$format" "SPDX-License-Identifier: $licence")
  if head -n 3 "$file" | grep -qF "SPDX-License-Identifier: $licence"; then continue; fi
  if head -n 3 "$file" | grep -q "SPDX-License-Identifier:"; then
    echo "$file: carries another licence than $licence" >&2
    missing+=("$file")
    continue
  fi
  if $check; then
    missing+=("$file")
    continue
  fi
  # After a #! line, an XML declaration or a page's doctype, else first.
  first=$(head -n 1 "$file")
  if [[ "$first" == '#!'* || "$first" == '<?xml'* || "$first" == '<!doctype'* ]]; then
    { echo "$first"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
  echo "added: $file"
done < <(list_files)

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "no SPDX-License-Identifier line:" "${missing[@]}" >&2
  $check && echo "run scripts/spdx.sh to add them" >&2
  exit 1
fi
exit 0
