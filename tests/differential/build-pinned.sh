#!/usr/bin/env bash
# Builds `vantrel` of one commit for compare.sh: a Release build without the desktop
# window and the tests, from a temporary git worktree of this repository.
#
# usage: build-pinned.sh COMMIT DIR
#   DIR/vantrel         the program
#   DIR/vantrel.commit  the commit it was built from
#   DIR/build/          the build folder, kept so that a second build of DIR is quicker
# The worktree (DIR/src) is removed again when the build ends. Builds with -j2.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: build-pinned.sh COMMIT DIR" >&2
  exit 2
fi
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
commit=$(git -C "$src" rev-parse --verify "$1^{commit}")
mkdir -p "$2"
dir=$(cd "$2" && pwd)
tree=$dir/src

remove_tree() {
  git -C "$src" worktree remove --force "$tree" 2>/dev/null || rm -rf "$tree"
  git -C "$src" worktree prune
}
remove_tree
trap remove_tree EXIT
git -C "$src" worktree add --quiet --detach "$tree" "$commit"

cmake -S "$tree" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_DESKTOP=OFF -DBUILD_TESTING=OFF > /dev/null
cmake --build "$dir/build" -j2 --target vantrel
cp "$dir/build/vantrel" "$dir/vantrel.tmp"
mv -f "$dir/vantrel.tmp" "$dir/vantrel"
echo "$commit" > "$dir/vantrel.commit"
echo "built $dir/vantrel from $commit"
