# Shared by the window tests: a private X server (Xvfb) with a window
# manager (openbox) as a desktop has one, the program in a folder of its own, screenshots of the window and what can be read from
# them. Sourced, not run.
#
# Text rows are read from the 640x480 window in the square look (--text
# square, which start_vorky passes): row r of the text screen is 16 pixels high from y = 40 + 16 r, a
# character cell 8 pixels wide.

# What a wait's seconds are multiplied by before it gives up. A wait ends
# as soon as what it waits for comes; the seconds each test names are what a
# quiet machine needs with room to spare, and a busy one (the suite side by
# side on two cores, a sanitized build) can take several times as long.
WAIT_FACTOR=4

XVFB_PID=""
WM_PID=""
VORKY_PID=""
WORK=""
WID=""
WIN_X=0
WIN_Y=0
PIC_X=0
PIC_Y=0
PIC_W=640
PIC_H=480

# Ends a process of the test's and waits (up to five seconds, times
# WAIT_FACTOR) until it is gone: the program saves its list as it goes, and
# the folder is removed only once nothing writes into it.
stop_process() {
    local pid=$1 deadline=$((SECONDS + 5 * WAIT_FACTOR))
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    while [[ $SECONDS -lt $deadline ]]; do
        # Gone, or ended and not yet reaped by this shell.
        kill -0 "$pid" 2>/dev/null || return 0
        [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == Z* ]] && return 0
        sleep 0.1
    done
}

cleanup() {
    local rc=$?
    stop_process "$VORKY_PID"
    stop_process "$WM_PID"
    stop_process "$XVFB_PID"
    if [[ -n "$WORK" ]]; then
        if [[ $rc -eq 0 ]]; then rm -rf "$WORK" || true; else echo "(screenshots kept in $WORK)" >&2; fi
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$WORK" && -f "$WORK/stderr.txt" ]]; then
        echo "--- the program's stderr:" >&2
        cat "$WORK/stderr.txt" >&2
    fi
    exit 1
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup.sh --test installs it)"
    done
}

# Starts Xvfb on a free display, its screen XVFB_SCREEN (1600x1200x24 unless
# set); exits with SKIP when it cannot start.
start_xvfb() {
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "SKIP: Xvfb is not installed"
        exit 0
    fi
    need xdotool xwininfo xprop import convert identify openbox wmctrl
    WORK="$(mktemp -d "${TMPDIR:-/tmp}/vorky-xvfb.XXXXXX")"
    # The settings file of the player running the tests is neither read nor
    # written: the program has one of its own here.
    export XDG_CONFIG_HOME="$WORK/config"
    # Xvfb picks a free display itself and tells its number, so that tests
    # running side by side never share one. The file is there before Xvfb
    # is started, so that reading it never races the background job's open.
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.txt" 2>&1 &
    XVFB_PID=$!
    local n="" deadline=$((SECONDS + 10 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        n="$(tr -dc 0-9 <"$WORK/display")"
        if [[ -n "$n" ]] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
            export DISPLAY=":$n"
            start_wm
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    echo "SKIP: Xvfb cannot start"
    cat "$WORK/xvfb.txt" 2>/dev/null || true
    exit 0
}

start_wm() {
    openbox --sm-disable >"$WORK/openbox.txt" 2>&1 &
    WM_PID=$!
    local deadline=$((SECONDS + 5 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the window manager did not start: $(cat "$WORK/openbox.txt")"
}

# Starts the program in the work folder with the given options and waits
# for its window, whose title matches VORKY_TITLE (default: just "Vorky");
# sets WID, WIN_X, WIN_Y.
start_vorky() {
    local vorky="$1"
    shift
    # The square text look, which the text rows are read in; a later --text
    # among the options wins.
    (cd "$WORK" && exec "$vorky" --text square "$@" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    VORKY_PID=$!
    local deadline=$((SECONDS + 10 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        # By its class: this xdotool cannot read a title in UTF-8.
        WID="$(xdotool search --onlyvisible --classname '^vorky$' 2>/dev/null | head -1 || true)"
        if [[ -n "$WID" ]]; then
            window_title | grep -Eq "${VORKY_TITLE:-^Vorky\$}" && break
            WID=""
        fi
        kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended before its window opened"
        sleep 0.1
    done
    [[ -n "$WID" ]] || fail "no window named ${VORKY_TITLE:-Vorky}"
    window_position
    # The pointer rests over the window, as a player's hand would.
    xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))
}

# The window's title, as the window manager shows it (UTF-8).
window_title() {
    xprop -id "$WID" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The window's place and size, and where the 640x480 picture sits in it,
# centred: the largest 4:3 area, or with SCALING=integer (for a program
# started with --scaling integer) the largest whole scale that fits.
window_position() {
    # xwininfo, not xdotool: this xdotool counts a window manager's frame twice.
    local info
    info="$(xwininfo -id "$WID")" || fail "the window is gone"
    WIN_X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    WIN_W=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
    WIN_H=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
    picture_position
}

# Waits up to SECONDS for the window (a full screen or windowed size, which
# the window manager gives it in its own time) to be WxH; fails (returns 1)
# when it never is. Sets what window_position sets.
wait_size() {
    local seconds="$1" size="$2" deadline=$((SECONDS + $1 * WAIT_FACTOR))
    while :; do
        window_position
        [[ "${WIN_W}x$WIN_H" == "$size" ]] && return 0
        [[ $SECONDS -lt $deadline ]] || return 1
        sleep 0.1
    done
}

# Makes window WINDOW the active one and waits until the window manager
# says it is: on a busy machine xdotool's own wait can give up, and a click
# sent then lands before the window has the focus.
activate() {
    local window="$1" deadline=$((SECONDS + 5 * WAIT_FACTOR))
    until [[ "$(xdotool getactivewindow 2>/dev/null)" == "$window" ]]; do
        [[ $SECONDS -lt $deadline ]] || fail "window $window never became the active one"
        xdotool windowactivate "$window" 2>/dev/null || true
        sleep 0.2
    done
}

# Where the picture sits in the window WIN_X, WIN_Y, WIN_W x WIN_H.
picture_position() {
    local s=$((WIN_W / 640 < WIN_H / 480 ? WIN_W / 640 : WIN_H / 480))
    if [[ "${SCALING:-sharp}" == integer && $s -ge 1 ]]; then
        PIC_W=$((640 * s))
        PIC_H=$((480 * s))
    elif [[ $((WIN_W * 3)) -le $((WIN_H * 4)) ]]; then
        PIC_W=$WIN_W
        PIC_H=$((WIN_W * 3 / 4))
    else
        PIC_H=$WIN_H
        PIC_W=$((WIN_H * 4 / 3))
    fi
    PIC_X=$((WIN_X + (WIN_W - PIC_W) / 2))
    PIC_Y=$((WIN_Y + (WIN_H - PIC_H) / 2))
}

# A screenshot of the whole screen, cut to the window's picture and brought
# to 640x480 pixel for pixel; prints the file's name.
shot() {
    local name="$WORK/shot-$(date +%H%M%S%N)${1:+-$1}"
    # On a busy machine a window changing while the screen is read makes
    # import fail now and then: it is tried again.
    local tries=0
    until import -window root "$name-root.png" 2>"$name-import.txt"; do
        ((++tries < 5)) || fail "import could not take a screenshot: $(tail -n 1 "$name-import.txt")"
        sleep 0.2
    done
    rm -f "$name-import.txt"
    convert "$name-root.png" -crop "${PIC_W}x$PIC_H+$PIC_X+$PIC_Y" +repage -sample 640x480 "$name.png"
    rm -f "$name-root.png"
    echo "$name.png"
}

# For text row ROW of a picture: "LIT FIRST LAST OTHER" where LIT counts
# light-grey (AAAAAA) pixels, FIRST and LAST are the first and last
# character columns holding any (-1 when none) and OTHER counts pixels that
# are neither light grey nor black.
row_extent() {
    local file="$1" row="$2"
    convert "$file" -crop "640x16+0+$((40 + 16 * row))" +repage txt:- | awk -F'[,: ]+' '
        NR > 1 {
            if ($0 ~ /#AAAAAA/) { n++; if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
            else if ($0 !~ /#000000/) o++
        }
        END { printf "%d %d %d %d\n", n, (min == "" ? -1 : int(min / 8)), (max == "" ? -1 : int(max / 8)), o }'
}

# Counts the pixels of one colour (RRGGBB) in a region WxH+X+Y of a picture.
count_colour() {
    local file="$1" colour="$2" region="${3:-640x480+0+0}"
    convert "$file" -crop "$region" +repage txt:- | grep -c "#$colour" || true
}

# The colour RRGGBB of one pixel.
pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

# Expects text row ROW to hold light-grey text from column FIRST to LAST.
expect_row() {
    local file="$1" row="$2" first="$3" last="$4"
    local got
    read -r lit a b other <<<"$(row_extent "$file" "$row")"
    [[ "$a $b" == "$first $last" && $lit -gt 0 ]] ||
        fail "$(basename "$file"): text row $row spans columns $a..$b ($lit lit), expected $first..$last"
    [[ $other -eq 0 ]] || fail "$(basename "$file"): text row $row has $other pixels neither grey nor black"
}

expect_empty_row() {
    local file="$1" row="$2"
    read -r lit a b other <<<"$(row_extent "$file" "$row")"
    [[ $lit -eq 0 && $other -eq 0 ]] || fail "$(basename "$file"): text row $row should be empty ($lit lit, $other other)"
}

# Whether a row's columns A..B match FIRST..LAST; a LAST of +N stands for
# any column from N on.
columns_match() {
    local a="$1" b="$2" first="$3" last="$4"
    [[ $a -eq $first ]] || return 1
    if [[ "$last" == +* ]]; then [[ $b -ge ${last#+} ]]; else [[ $b -eq $last ]]; fi
}

# Waits up to SECONDS for text row ROW to span FIRST..LAST; prints the
# screenshot's name.
wait_row() {
    local seconds="$1" row="$2" first="$3" last="$4" label="${5:-}"
    local deadline=$((SECONDS + seconds * WAIT_FACTOR)) file
    while :; do
        file="$(shot "$label")"
        read -r lit a b other <<<"$(row_extent "$file" "$row")"
        if [[ $lit -gt 0 ]] && columns_match "$a" "$b" "$first" "$last"; then
            echo "$file"
            return 0
        fi
        kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended while waiting for text row $row"
        [[ $SECONDS -lt $deadline ]] || fail "text row $row never spanned columns $first..$last (last seen $a..$b)"
        rm -f "$file"
        sleep 0.2
    done
}

# Waits up to SECONDS for the graphics screen (a green pixel in the
# bottom-left corner); prints the screenshot's name.
wait_graphics() {
    local seconds="$1" label="${2:-}"
    local deadline=$((SECONDS + seconds * WAIT_FACTOR)) file
    while :; do
        file="$(shot "$label")"
        if [[ "$(pixel "$file" 2 477)" == "00AA00" ]]; then
            echo "$file"
            return 0
        fi
        kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended while waiting for graphics"
        [[ $SECONDS -lt $deadline ]] || fail "the graphics screen never came"
        rm -f "$file"
        sleep 0.2
    done
}

# The blue car in a picture: "COUNT X Y", its pixels and their centre. The
# count's bar (201x8 at the top left) is left out: from 500 on the count's
# digits are the car's blue, and a slow machine's stage gets there.
car() {
    convert "$1" txt:- | awk -F'[,: ]+' '/#0000AA/ && !($1 < 201 && $2 < 8) { n++; sx += $1; sy += $2 }
        END { if (n) printf "%d %d %d\n", n, sx / n, sy / n; else print "0 -1 -1" }'
}

# The last column of red (AA0000) pixels in the count's bar, y 0 to 7:
# the count's digits are 8 pixels wide each. -1 when none.
count_extent() {
    convert "$1" -crop 201x8+0+0 +repage txt:- | awk -F'[,: ]+' '/#AA0000/ { if ($1 > m) m = $1; n++ }
        END { print (n ? m : -1) }'
}

# Waits for the program to end and sets RC to its exit code. (Not in a
# command substitution: only this shell can wait for its child.)
wait_exit() {
    local seconds="$1" deadline=$((SECONDS + $1 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        if ! kill -0 "$VORKY_PID" 2>/dev/null; then
            RC=0
            wait "$VORKY_PID" || RC=$?
            VORKY_PID=""
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end within $((seconds * WAIT_FACTOR)) s"
}

# Starts the program (the options as start_vorky takes them) and waits for
# its title screen.
start_at_title() {
    start_vorky "$@"
    wait_row 10 0 8 28 title >/dev/null
}

# Back at the title screen after Esc, quits with L: the program ends with
# exit code 0. The key's delay (ms) is the first argument, 50 unless given.
quit_from_title() {
    local delay="${1:-50}"
    wait_row 10 0 8 28 title-again >/dev/null
    xdotool type --delay "$delay" l
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "exit code $RC after L, expected 0"
}

# Waits up to SECONDS for the title bar to say TEXT (a pattern, where [[ ]]
# takes extglob's !(...) as well).
wait_title() {
    local seconds="$1" text="$2" deadline=$((SECONDS + $1 * WAIT_FACTOR)) title=""
    while :; do
        title="$(window_title)"
        # shellcheck disable=SC2053
        [[ "$title" == $text ]] && return 0
        [[ $SECONDS -lt $deadline ]] || fail "the title bar says '$title', expected '$text'"
        sleep 0.1
    done
}
