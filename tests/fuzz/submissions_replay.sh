#!/usr/bin/env bash
# The submissions scanner's fuzz target on a few classes, each two bytes an
# entry (its kind, then its name: the stem in the low three bits, the
# extension in the next three), made so that names collide: a.asm beside
# a.ASM, a.hex and a/, two tables, hidden ones, hard links, links in and out.
#
# usage: submissions_replay.sh REPLAY_BINARY
set -u
replay=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
n=0
for class in \
    '\000\000\000\010' '\000\000\000\020\001\000' '\000\040\000\050\000\000' \
    '\000\003\000\004\000\014\006\001\000\041' '\002\000\000\001\002\011\003\002\004\012\005\013' \
    '\001\000\000\000\000\040' '\001\006\000\046\000\005\001\005\000\056\000\065' \
    '\006\000\006\010\002\000\000\001\000\041\000\051\001\002\000\042'; do
    n=$((n + 1))
    printf "$class" >"$scratch/$n"
done
"$replay" "$scratch"/*
