#!/bin/sh
# Runs a command with its virtual memory limited to $1 kB, so that large allocations fail at
# once instead of taking the machine's memory. One BLAS thread: a threaded BLAS reserves
# buffers per thread, which on a machine with many cores would count against the limit.
limit=$1
shift
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
ulimit -v "$limit" && exec "$@"
