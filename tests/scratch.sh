# Sourced by tests: `bin` and `examples` from their two
# arguments (BIN_DIR EXAMPLES_DIR), a scratch folder to work in, removed at
# the end, and `fail`, which says what failed and sets `failed`.
set -u
bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
failed=0
fail() {
    echo "--- $*"
    failed=1
}
