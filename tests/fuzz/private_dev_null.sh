#!/usr/bin/env bash
# Runs the output writer's fuzz target, through its plain driver, on inputs
# whose scene links names to /dev/null, inside a private mount namespace
# whose /dev/null is a device node of its own; the node's mode must stay as
# it was. A set-up that follows such a link changes the mode, and run as root
# outside the namespace it would change the machine's own /dev/null.
#
# usage: private_dev_null.sh REPLAY INPUT...
set -u
replay=$1
shift
skip=77
if ! unshare -m true 2>/dev/null; then
    echo "skipped: no private mount namespace may be made here (unshare -m refused)"
    exit $skip
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Inside the namespace: a small file system that allows devices, a null
# device in it, and that node mounted over /dev/null; nothing of it leaves
# the namespace.
unshare -m bash -c '
    set -u
    scratch=$1 replay=$2
    shift 2
    mount --make-rprivate / || exit 77
    mkdir "$scratch/dev"
    mount -t tmpfs -o mode=700 none "$scratch/dev" || exit 77
    mknod -m 666 "$scratch/dev/null" c 1 3 || exit 77
    mount --bind "$scratch/dev/null" /dev/null || exit 77
    before=$(stat -c %a /dev/null)
    "$replay" "$@"
    status=$?
    after=$(stat -c %a /dev/null)
    if [ "$after" != "$before" ]; then
        echo "FAIL: /dev/null had mode $before, and $after after the run"
        exit 1
    fi
    if [ $status -ne 0 ]; then
        echo "FAIL: the fuzz target stopped with status $status"
        exit 1
    fi
    echo "ok: /dev/null kept mode $before"
' private "$scratch" "$replay" "$@"
status=$?
[ $status -eq $skip ] && echo "skipped: the private /dev/null could not be mounted"
exit $status
