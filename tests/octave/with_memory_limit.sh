#!/bin/sh
# Runs a command with its virtual memory limited to $1 kB, so that large allocations fail at
# once instead of taking the machine's memory.
limit=$1
shift
ulimit -v "$limit" && exec "$@"
