#!/usr/bin/env bash
# Removes what an install put in place, from the list of files it wrote
# (the install manifest, with the DESTDIR of the install in front of each
# name, as make install writes it), and then the program's own folders that are left
# empty; folders shared with other programs stay.
#
#   scripts/uninstall.sh MANIFEST
set -euo pipefail
manifest="${1:?usage: uninstall.sh MANIFEST}"
if [[ ! -f "$manifest" ]]; then
    echo "uninstall: no install manifest $manifest (nothing was installed from this build)" >&2
    exit 1
fi
dirs=()
removed=0
while IFS= read -r file || [[ -n "$file" ]]; do
    [[ -n "$file" ]] || continue
    if [[ -e "$file" || -L "$file" ]]; then
        rm -f -- "$file"
        removed=$((removed + 1))
    fi
    dirs+=("$(dirname -- "$file")")
done <"$manifest"
# The folders called vorky and those below them, deepest first.
printf '%s\n' "${dirs[@]}" | grep '/vorky\(/\|$\)' | sort -u -r | while IFS= read -r dir; do
    top="$(sed 's|\(.*/vorky\)\(/.*\)\{0,1\}$|\1|' <<<"$dir")"
    while [[ "$dir" == "$top" || "$dir" == "$top"/* ]]; do
        rmdir -- "$dir" 2>/dev/null || break
        dir="$(dirname -- "$dir")"
    done
done
echo "Removed $removed files listed in $manifest"
