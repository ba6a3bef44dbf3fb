#!/usr/bin/env bash
# No writable static storage in any library: every run keeps its state in
# records its caller owns, so one process can run many machines, assemble
# many sources and grade many submissions. Reads the symbol tables of their objects
# (built without link-time optimisation, so that the real sections show) and
# fails on any symbol in a writable data section: .data, .bss and their
# thread-local kin. Relocated constants (.data.rel.ro) are read-only once
# loaded and pass.
#
# usage: static_storage.sh OBJECT_LIST...   (each a ;-separated list of object files)
set -eu
# What the C++ runtime itself puts there: the personality routine's
# reference that unwinding code carries; and, under AddressSanitizer, the
# byte it keeps beside each global constant of external linkage to catch one
# defined twice (__odr_asan.NAME), written by the sanitizer alone.
allowed='^(DW\.ref\.__gxx_personality_v0|__odr_asan\..*)$'
status=0
for list in "$@"; do
    IFS=';' read -ra objects <<<"$list"
    for object in "${objects[@]}"; do
        nm -f sysv -C --defined-only "$object" | awk -F'|' -v object="${object##*/}" -v allowed="$allowed" '
            {
                name = $1; section = $7
                sub(/ +$/, "", name); gsub(/ /, "", section)
                if (section ~ /^\.data\.rel\.ro/) next
                if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/) next
                if (name ~ allowed) next
                print object ": writable static storage: " name " (" section ")"
                found = 1
            }
            END { exit found }' || status=1
    done
done
exit $status
