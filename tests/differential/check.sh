#!/usr/bin/env bash
# The golden differential check: renders a fixed corpus of generated templates, the
# sample application's pages and the kept fuzz inputs, one `vantrel render` run per
# batch, and compares a SHA-256 per batch with expected.sha256.
#
# usage: check.sh VANTREL [--bless]
#   --bless   rewrites expected.sha256 from VANTREL (after an intended change)
# See README.md.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: check.sh VANTREL [--bless]" >&2
  exit 2
fi
exec python3 "$(dirname "${BASH_SOURCE[0]}")/harness.py" check "$@"
