#!/usr/bin/env bash
# `vantrel check` through the real binary. app/ is an application folder with one
# mistake per template, a clean template, a silenced one, one with an upper-case
# extension, and a Database folder and a text file that are not checked; the
# scrambled template is made here from Scrambled.source. Each row of the table runs
# the command in a copy of the folder and compares its standard output and exit
# code exactly.
#   run.sh VANTREL DIR
set -u
vantrel=$(realpath "$1")
dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$dir/app" "$work/app"
"$vantrel" scramble "$dir/Scrambled.source" "$work/app/Scrambled.qsp" || { echo "FAILED: scramble"; exit 1; }
cd "$work" || exit 1

# NAME | EXIT CODE | STDOUT: @FILE (under DIR), ~REGEX (the whole output), or the
# text itself with \n between lines | ARGUMENTS (paths relative to the copy's parent)
cases=$(cat <<'EOF'
whole-application | 1 | @expected | check --app app
one-file          | 0 | checked 1 file: 0 errors, 0 warnings | check --app app app/Clean.qsp
same-file-twice   | 0 | checked 1 file: 0 errors, 0 warnings | check --app app app/Clean.qsp ./app/Parts/../Clean.qsp
folder            | 1 | Parts/Climb.cfm:2:12: error: template not found: Missing.cfm (the include renders nothing) [missing-file]\nchecked 3 files: 1 error, 0 warnings | check --app app app/Parts
warnings-only     | 0 | PostForm.htm:1:26: warning: a form sent with method="post": its fields do not reach the page, only an address's query string does; use method="get" [post-form]\nchecked 1 file: 0 errors, 1 warning | check --app app app/PostForm.htm
scrambled         | 1 | Scrambled.qsp:2:12: error: unknown function countof(): the call gives the empty text [unknown-function]\nchecked 1 file: 1 error, 0 warnings | check --app app app/Scrambled.qsp
other-extension   | 1 | Notes.txt:1:1: error: unknown tag <cfbogus>: it is dropped [unknown-tag]\nchecked 1 file: 1 error, 0 warnings | check --app app app/Notes.txt
the-demo          | 0 | ~checked [0-9]+ files: 0 errors, 0 warnings | check
missing-path      | 2 |  | check --app app app/Nothing.qsp
missing-app       | 2 |  | check --app nowhere
unknown-option    | 2 |  | check --app app --strict
EOF
)

fail=0
while IFS='|' read -r name code expected args; do
  name=$(echo $name); code=$(echo $code); args=$(echo $args)
  expected=${expected# }; expected=${expected% }
  # shellcheck disable=SC2086  # the arguments are words without blanks
  actual=$("$vantrel" $args 2> "$work/stderr")
  status=$?
  if [ "$status" != "$code" ]; then
    echo "FAILED: $name: exit code $status, expected $code"; cat "$work/stderr"; fail=1
  fi
  case $expected in
    @*) want=$(cat "$dir/${expected#@}") ;;
    '~'*) if ! [[ $actual =~ ^${expected#\~}$ ]]; then echo "FAILED: $name: output"; echo "$actual"; fail=1; fi
          continue ;;
    *) want=$(printf '%b' "$expected") ;;
  esac
  if [ "$actual" != "$want" ]; then
    echo "FAILED: $name: output differs"
    diff <(echo "$want") <(echo "$actual")
    fail=1
  fi
done <<< "$cases"

[ $fail = 0 ] && echo "all check cases passed"
exit $fail
