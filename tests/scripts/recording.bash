# Shared by the recording tests: what a recording made in the window must
# replay to headless. Sourced after sdl_xvfb.bash, not run.

# The lines of FILE after the line START, up to the first that is not a row
# ("|..." or, in a recording, "# |..."), each without the "# ".
rows_after() {
    awk -v start="$2" '
        found && /^(# )?\|/ { sub(/^# /, ""); print; next }
        found { exit }
        $0 == start { found = 1 }' "$1"
}

# Replays the recording REC headless in folder DIR (made fresh) and expects
# exit code CODE, each stage's points and the final screen as the recording
# noted them while the game was played, and, when LIST is given, a
# Lista.lst byte for byte the same as LIST.
expect_headless_replay() {
    local vorky="$1" rec="$2" dir="$3" code="$4" list="${5:-}"
    rm -rf "$dir"
    mkdir -p "$dir"
    local rc=0
    (cd "$dir" && "$vorky" --headless --input "$rec" >transcript.txt 2>stderr.txt) || rc=$?
    [[ $rc == "$code" ]] || fail "the headless replay ended with $rc, expected $code: $(cat "$dir/stderr.txt")"
    local played replayed
    played="$(sed -n 's/^# |Pisteesi: /stage /p' "$rec")"
    # Each stage's first result screen: the one after its end tone.
    replayed="$(awk '/^tone / { armed = 1 } armed && /^\|Pisteesi: / { sub(/^\|Pisteesi: /, "stage "); print; armed = 0 }' \
        "$dir/transcript.txt")"
    [[ "$played" == "$replayed" ]] || fail "the stages scored$(echo $played) in the window,$(echo $replayed) replayed"
    played="$(rows_after "$rec" "# final screen:")"
    replayed="$(rows_after "$dir/transcript.txt" "$(grep -m1 '^final screen ' "$dir/transcript.txt")")"
    [[ -n "$played" && "$played" == "$replayed" ]] ||
        fail "the final screen differs: in the window"$'\n'"$played"$'\n'"replayed"$'\n'"$replayed"
    if [[ -n "$list" ]]; then
        cmp -s "$list" "$dir/Lista.lst" || fail "the headless replay's Lista.lst differs from the window's"
    fi
}

# The mouse reads of a recording: the sum of its repeat counts.
mouse_reads() {
    awk '$1 == "mouse" && $2 ~ /^[0-9]+$/ { n += ($5 ~ /^x/ ? substr($5, 2) : 1) } END { print n + 0 }' "$1"
}
