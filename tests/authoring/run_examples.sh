#!/usr/bin/env bash
# Runs every example of the template author's reference (docs/authoring/) through the
# real `vantrel render` and compares each page with the expected output written under
# it. The conventions are described at the top of docs/authoring/README.md.
#
# usage: run_examples.sh VANTREL DOCS_DIR
# With VANTREL_BLESS=1 the expected blocks are rewritten from what the engine renders
# (review the difference before committing).
set -u
exec python3 "$(cd "$(dirname "$0")" && pwd)/run_examples.py" "$@"
