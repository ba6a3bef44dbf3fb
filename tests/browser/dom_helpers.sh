# The helpers of the browser tests, sourced: `expect` counts a pattern in a
# DOM, `dom` has headless Chromium build the DOM of a page under $scratch.
# `failed` is 1 once an expectation failed.
failed=0
expect() { # expect WHAT COUNT PATTERN FILE: the DOM holds PATTERN COUNT times
    local found
    found=$(grep -o -- "$3" "$4" | wc -l)
    if [ "$found" != "$2" ]; then
        echo "--- $1: expected $2, found $found ($3)"
        failed=1
    fi
}
dom() { # dom PAGE: the serialized DOM Chromium builds of PAGE
    local sandbox=()
    [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox) # root only: users keep the sandbox
    timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        "${sandbox[@]}" --user-data-dir="$scratch/profile" --dump-dom "file://$scratch/$1" \
        2>/dev/null | tr '\n' ' ' | sed 's/<tr/\n<tr/g'
}
