#!/usr/bin/env bash
# The ghost in the window: a recording replayed with its own ghost, so that
# at every frame the ghost stands where the car stands, in each colour set
# and with the screens in English; the screenshot shows the ghost's white
# outline round the car and nowhere else. Ctrl+F9 hides it (the title bar
# says so) and the car drives on.
#
#   bash sdl_ghost_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"
game="$(realpath "$here/../../docs/examples/five-stages.txt")"

# The car's pixels of colour RRGGBB below the count's bar and the ghost's
# white ones: "CAR X Y WHITE NEAR", where X, Y is the car's centre and NEAR
# counts the white pixels at most 10 pixels from it in x and y.
car_and_ghost() {
    convert "$1" txt:- | awk -F'[,: ]+' -v car="#$2" '
        $2 >= 10 && index($0, car) { n++; sx += $1; sy += $2 }
        /#FFFFFF/ { w++; wx[w] = $1; wy[w] = $2 }
        END {
            if (!n) { print "0 -1 -1 " w + 0 " 0"; exit }
            cx = sx / n; cy = sy / n; near = 0
            for (i = 1; i <= w; i++) if (wx[i] - cx <= 10 && cx - wx[i] <= 10 && wy[i] - cy <= 10 && cy - wy[i] <= 10) near++
            printf "%d %d %d %d %d\n", n, cx, cy, w + 0, near
        }'
}

# Waits up to SECONDS for a picture with the car in it; prints its name.
wait_car() {
    local seconds="$1" colour="$2" label="$3" deadline=$((SECONDS + $1)) file
    while :; do
        file="$(shot "$label")"
        read -r n x y white near <<<"$(car_and_ghost "$file" "$colour")"
        if [[ $n -ge 100 ]]; then
            echo "$file"
            return 0
        fi
        kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended while waiting for the car"
        [[ $SECONDS -lt $deadline ]] || fail "no car was seen"
        rm -f "$file"
        sleep 0.1
    done
}

start_xvfb
export VORKY_TITLE='^Vorky — replay'
# PALETTE:CAR-COLOUR:LANGUAGE
for set in standard:0000AA:fi deuteranopia:0000AA:fi protanopia:0000AA:fi tritanopia:5555FF:fi standard:0000AA:en; do
    IFS=: read -r palette colour lang <<<"$set"
    what="$palette, --lang $lang"
    start_vorky "$vorky" --replay "$game" --ghost "$game" --palette "$palette" --lang "$lang" --scale 1 --mute \
        --delay-unit 150
    file="$(wait_car 40 "$colour" "$palette-$lang")"
    read -r n x y white near <<<"$(car_and_ghost "$file" "$colour")"
    # The dotted outline (and, at the end tone, the cross inside it).
    [[ $white -ge 20 && $white -le 60 ]] || fail "$what: $white white pixels, expected the ghost's 20 to 60"
    [[ $near -eq $white ]] || fail "$what: $((white - near)) of the ghost's pixels are away from the car at $x,$y"

    if [[ "$set" == standard:0000AA:fi ]]; then
        xdotool key ctrl+F9
        wait_title 5 "Vorky — replay — ghost hidden"
        sleep 0.3
        file="$(wait_car 10 "$colour" hidden)"
        read -r n x y white near <<<"$(car_and_ghost "$file" "$colour")"
        [[ $white -eq 0 ]] || fail "the hidden ghost still shows $white white pixels"
        xdotool key ctrl+F9
        wait_title 5 "Vorky — replay — ghost shown"
    fi
    # Closed, unless the replay has come to its end (and quit) by itself.
    kill -TERM "$VORKY_PID" 2>/dev/null || true
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "$what: exit code $RC after the window was closed"
done
echo "PASS: the ghost over the car in every colour set and in English, and Ctrl+F9 hides it"
