#!/usr/bin/env bash
# install-deps.sh against fakes of id, sudo, dpkg-query and apt-get on a PATH of their own, so
# that nothing is installed: who may install, what apt-get is asked, and what the user reads.
#   install_deps_test.sh
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
readonly source_dir
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree of its own: the script writes its log beside it, in build-logs/.
mkdir -p "$work/tree/scripts"
cp "$source_dir/scripts/install-deps.sh" "$work/tree/scripts/"
readonly log=$work/tree/build-logs/install-deps-make.log

# The fakes take their behaviour from the environment and note each call in FAKE_CALLS; sudo
# notes its first argument, apt-get all of them.
readonly bin=$work/bin
mkdir -p "$bin"
for tool in dirname mkdir tail env true; do ln -s "$(type -P "$tool")" "$bin/$tool"; done
cat >"$bin/id" <<'FAKE'
#!/bin/bash
echo "$FAKE_UID"
FAKE
cat >"$bin/dpkg-query" <<'FAKE'
#!/bin/bash
[[ $FAKE_INSTALLED == yes ]] && printf 'make\tinstall ok installed\n'
exit 0
FAKE
cat >"$bin/sudo" <<'FAKE'
#!/bin/bash
echo "sudo $1" >>"$FAKE_CALLS"
if [[ $FAKE_SUDO == refuses ]]; then
  echo 'sudo: a password is required' >&2
  exit 1
fi
[[ $1 == -n || $1 == -v ]] && shift
exec "$@"
FAKE
cat >"$bin/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_CALLS"
echo "Reading package lists... ($1)"
if [[ $1 == install && $FAKE_APT == fails ]]; then
  echo 'E: Unable to locate package make'
  exit 100
fi
FAKE
chmod +x "$bin"/id "$bin"/dpkg-query "$bin"/sudo "$bin"/apt-get
# The same without sudo.
cp -a "$bin" "$work/bin-no-sudo"
rm "$work/bin-no-sudo/sudo"

readonly ask="ask an administrator to run: apt-get install --no-install-recommends make"
readonly installing="install-deps.sh: installing 1 package for make (apt-get's output in $log)"
readonly update="apt-get update"
readonly install="apt-get install -y --no-install-recommends make"
# name | uid | sudo: none, refuses or accepts | apt-get: works or fails | make installed |
# exit status | stdout | stderr | calls; \n between lines, ; between calls
readonly cases=(
  "sudo refuses a user|1000|refuses|works|no|1||install-deps.sh: not root and sudo refused; $ask|sudo -n"
  "a user without sudo|1000|none|works|no|1||install-deps.sh: not root and no sudo; $ask|"
  "a user sudo lets in|1000|accepts|works|no|0|$installing\ninstall-deps.sh: done||sudo -n;sudo env;$update;sudo env;$install"
  "root, with no sudo|0|none|works|no|0|$installing\ninstall-deps.sh: done||$update;$install"
  "apt-get failing|0|none|fails|no|1|$installing|install-deps.sh: apt-get failed; the end of its output (all of it in $log):\nReading package lists... (update)\nReading package lists... (install)\nE: Unable to locate package make|$update;$install"
  "nothing missing|1000|refuses|fails|yes|0|||"
)

# Run with no terminal, so that sudo may not ask for a password.
setsid=$(type -P setsid)
readonly setsid
failures=0
for case in "${cases[@]}"; do
  IFS='|' read -r name uid sudo apt installed want_status want_out want_err want_calls <<<"$case"
  : >"$work/calls"
  rm -rf "$work/tree/build-logs"
  path=$bin
  [[ $sudo != none ]] || path=$work/bin-no-sudo
  status=0
  FAKE_UID=$uid FAKE_SUDO=$sudo FAKE_APT=$apt FAKE_INSTALLED=$installed FAKE_CALLS=$work/calls \
    PATH=$path "$setsid" --wait "$BASH" "$work/tree/scripts/install-deps.sh" make \
    </dev/null >"$work/out" 2>"$work/err" || status=$?
  problems=()
  ((status == want_status)) || problems+=("exit status $status, not $want_status")
  [[ $(<"$work/out") == "$(printf '%b' "$want_out")" ]] || problems+=("stdout: $(<"$work/out")")
  [[ $(<"$work/err") == "$(printf '%b' "$want_err")" ]] || problems+=("stderr: $(<"$work/err")")
  calls=$(paste -sd ';' "$work/calls")
  [[ $calls == "$want_calls" ]] || problems+=("calls: '$calls', not '$want_calls'")
  # apt-get's whole output is kept where it ran.
  if [[ $calls == *"$install"* ]] && ! grep -q '(install)' "$log"; then
    problems+=("apt-get's output not in $log")
  fi
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    printf 'FAIL %s:\n' "$name"
    printf '  %s\n' "${problems[@]}"
  else
    printf 'ok   %s\n' "$name"
  fi
done
((failures == 0))
