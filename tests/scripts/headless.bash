# Shared by the scripts that run the program without a window, sourced
# first, not run: the program from the script's first argument, a fresh
# folder to work in, entered (removed when the script ends), and fail.
vorky="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
