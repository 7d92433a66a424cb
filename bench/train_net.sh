#!/bin/sh
# Trains a net for the modern evaluation from a directory of `.vdata` files
# (bench/make_net_data.sh makes them) by `vorlan-tune train`, into RUN (default
# build/net-train, outside the tracked tree): RUN/train.ckpt after each epoch,
# RUN/net.vnet (the quantised net of the epoch with the lowest held-out loss,
# rewritten after each epoch) and RUN/train.log. Stopped at any point, the same command resumes
# from the last checkpoint and ends with the net of a run never stopped (on
# the same thread count). Builds vorlan-tune in build/release (Release) first.
# Usage: bench/train_net.sh DATA [RUN] [EPOCHS] [THREADS]
#   EPOCHS default 20, the rate dropped for the last quarter: positions of
#   one game are alike, so a net overfits its games after a few epochs (the
#   held-out loss says when; the net of the best epoch is the one exported).
#   THREADS default the cores but one.
# Further options of `vorlan-tune train` may follow in TRAIN_OPTIONS, e.g.
# TRAIN_OPTIONS="-hidden 512 -lambda 0.3"; a resumed run keeps its own.
set -e
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 DATA [RUN] [EPOCHS] [THREADS]" >&2; exit 2; }
data="$1"
run="${2:-build/net-train}"
epochs="${3:-20}"
cores=$(nproc 2>/dev/null || echo 2)
threads="${4:-$((cores > 1 ? cores - 1 : 1))}"
. scripts/ensure_packages.sh
build_release vorlan-tune >/dev/null
mkdir -p "$run"
set -- build/release/vorlan-tune train -data "$data" -threads "$threads" -epochs "$epochs" \
  -hidden 256 -batch 16384 -lr 0.001 -lambda 0.5 -K 1750 -holdout 2 -report 200 \
  -checkpoint "$run/train.ckpt" -export "$run/net.vnet"
# shellcheck disable=SC2086
[ -z "${TRAIN_OPTIONS:-}" ] || set -- "$@" $TRAIN_OPTIONS
[ ! -f "$run/train.ckpt" ] || set -- "$@" -resume
echo "build $(git rev-parse --short HEAD 2>/dev/null || echo unknown): $*" | tee -a "$run/train.log"
start=$(date +%s)
"$@" 2>&1 | tee -a "$run/train.log"
status=$(tail -1 "$run/train.log" | grep -c '^exported' || true)
end=$(date +%s)
[ "$status" = 1 ] || { echo "training stopped: see $run/train.log" >&2; exit 1; }
echo "$((end - start)) s; net: $run/net.vnet" | tee -a "$run/train.log"
