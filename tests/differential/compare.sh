#!/usr/bin/env bash
# Renders a corpus with two builds of vantrel and compares what they deliver, page by
# page, with the standard error and the files the templates wrote. For the first
# URL of a batch after which the two differ it prints the template and both outputs.
#
# usage: compare.sh OLD_VANTREL NEW_VANTREL [--seed S] [--count N] [--batch LABEL]
#                   [--no-extras] [--max-reports N] [--keep]
#   --seed, --count  the generated corpus (default: the one check.sh uses)
#   --batch          only this batch (gen-NNN, demo-en-US, demo-de-DE, fuzz-regressions)
#   --no-extras      without the sample application and the fuzz inputs
# build-pinned.sh makes OLD_VANTREL from a commit. See README.md.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: compare.sh OLD_VANTREL NEW_VANTREL [--seed S] [--count N] [--batch LABEL]" >&2
  exit 2
fi
exec python3 "$(dirname "${BASH_SOURCE[0]}")/harness.py" compare "$@"
