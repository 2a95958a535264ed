#!/usr/bin/env bash
# Checks that every #include in the program's sources follows the arrows of
# the layers (HACKING.md): a folder includes itself and the folders its line
# below names, nothing else; only the folders that say so include SDL or
# Emscripten. Prints each include that crosses a forbidden arrow and fails;
# so does a product source that opens a file itself, outside the one unit
# through which the program's files are read and replaced.
#
#   scripts/check-includes.sh [SOURCE-ROOT]      (default: this repository)
set -euo pipefail
root="$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/..}")"

# folder               may include, besides itself         (* is anything; sdl, emscripten: system headers)
rules='
app                    autopilot game scores grafiikka platform platform/shared platform/headless platform/sdl platform/web platform/record
autopilot              game platform
game                   scores grafiikka platform
scores                 grafiikka platform
grafiikka              platform
platform
platform/shared        platform
platform/headless      platform platform/shared
platform/sdl           platform platform/shared sdl
platform/web           platform platform/shared emscripten
platform/record        platform platform/shared platform/headless
tools                  *
tests                  *
'

declare -A allowed
folders=()
while read -r folder rest; do
    [[ -n "$folder" ]] || continue
    allowed[$folder]=" $rest "
    folders+=("$folder")
done <<<"$rules"

# The deepest folder of the table that holds the path, or nothing.
folder_of() {
    local path="$1" best="" f
    for f in "${folders[@]}"; do
        if [[ "$path" == "$f/"* && ${#f} -gt ${#best} ]]; then best="$f"; fi
    done
    printf '%s' "$best"
}

may() {  # may FOLDER WHAT
    [[ "$1" == "$2" || "${allowed[$1]}" == *" * "* || "${allowed[$1]}" == *" $2 "* ]]
}

bad=0
cd "$root"
while IFS= read -r file; do
    own="$(folder_of "$file")"
    if [[ -z "$own" ]]; then
        echo "$file: its folder is not in the table of scripts/check-includes.sh"
        bad=1
        continue
    fi
    while IFS=: read -r line text; do
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target="$(folder_of "${BASH_REMATCH[1]}")"
            # A name with no folder of the table is the file's own neighbour.
            [[ -z "$target" ]] && continue
            what="$target"
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(SDL[^\>]*)\> ]]; then
            what=sdl
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(emscripten[^\>]*)\> ]]; then
            what=emscripten
        else
            continue
        fi
        if ! may "$own" "$what"; then
            echo "$file:$line: ${own}/ may not include ${BASH_REMATCH[1]} (${what})"
            bad=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find app autopilot game scores grafiikka platform tools tests -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)

# Every file of the program's own is opened through platform/files.h. The
# files below open what is no file of ours, and may do it themselves.
opens_allowed='
platform/files.cpp             the one way to the files
platform/file_replace.cpp      the one way to the files
app/std_streams.cpp            /dev/null in the place of a closed stream
app/record_file.cpp            the recording: a stream written as the game goes, maybe a pipe
app/web_main.cpp               the recording in the page, a stream offered as a download
platform/sdl/window_sound.cpp  /dev/null for what the sound library says
'
declare -A may_open
while read -r file _; do
    [[ -n "$file" ]] && may_open[$file]=1
done <<<"$opens_allowed"
opens='std::(i|o)?fstream|\bfopen\(|(^|[^A-Za-z0-9_])::open\(|\bopenat\(|\bcreat\('
while IFS=: read -r file line text; do
    [[ -n "${may_open[$file]:-}" ]] && continue
    echo "$file:$line: opens a file itself; the program's files are opened through platform/files.h"
    bad=1
done < <(find app autopilot game scores grafiikka platform -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null |
         xargs -0 grep -nE "$opens" /dev/null | sort || true)

[[ $bad -eq 0 ]] && echo "every include follows the layers, and every file of ours is opened in one place"
exit $bad
