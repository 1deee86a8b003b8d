#!/usr/bin/env bash
# Installs the Debian packages the project needs, only the missing ones:
#   install-deps.sh make    make alone, for ./zarn-dev on a machine that has not even that
#   install-deps.sh build   what building, installing, packaging and playing the game need
#   install-deps.sh web     what building the web page needs (no SDL: emscripten and node)
#   install-deps.sh lint    what `make lint` runs (no compiler: formatters and linters)
#   install-deps.sh test    all of it, and the tools of the tests, benchmarks, fuzzers and checks
# The web and test groups also install the npm packages of package-lock.json (the signalling
# server and the page's client libraries) with `npm ci`, again only when they are not there yet.
# Packages are installed without their Recommends, so every package something here runs is
# listed by name, even where a full installation would have brought it along. apt-get's own
# output goes to build-logs/install-deps-GROUP.log, which a failure names.
set -euo pipefail

# Each package is named once: a group that needs another's takes it from there.
# What building anything of the project needs, the game and the web page alike.
make_packages=(make)
shared_build_packages=(
  "${make_packages[@]}"
  cmake ninja-build
  console-data # the console fonts the glyph table is generated from
  g++ zlib1g-dev # the game; the icon tool, built for the build machine, draws the page's icons
)

build_packages=(
  "${shared_build_packages[@]}"
  pkg-config
  libsdl2-dev
  libx11-dev    # the presenter asks the X server for the window's real size
  dpkg-dev file # the package's library dependencies, found by dpkg-shlibdeps on the files file finds
)

# The runtimes of the scripts the web build and the lint run.
script_packages=(
  python3 # make serve-web, the site's file list, the layer check, clang-tidy's file list, the benchmark's report
  nodejs  # emscripten's optimiser and eslint run on it
)

web_packages=(
  "${shared_build_packages[@]}" "${script_packages[@]}"
  emscripten # the compiler to WebAssembly
)

lint_packages=(
  "${script_packages[@]}"
  clang-format shellcheck
  flake8 # the Python's linter
  eslint # the JavaScript's linter
  git    # the list of the files to check
)

test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev # the fuzzers: libFuzzer and clang's sanitizer run-times
  # The end-to-end tests: a private X server and its fonts (only recommended by it), window
  # managers (a bare one, and one with a title bar and maximising), keys typed and screens read
  # back.
  xvfb xfonts-base evilwm jwm xdotool x11-utils imagemagick
  strace # kills the game at a chosen call of its own (the window kept while it is killed)
  desktop-file-utils man-db lintian
  appstream                   # appstreamcli, which checks the metadata software centres read
  pulseaudio pulseaudio-utils # a private sound server, recorded
  clang-tidy
  # The browser the web page's tests play it in, and the sandbox helper it needs as a user where
  # user namespaces are not allowed (a chroot, many containers).
  chromium chromium-sandbox chromium-driver python3-selenium
  python3-wsproto # the tests' own DevTools connection, which sees what a service worker fetches
  # The network lab of the two-device tests (tests/net): namespaces joined by VDE switches and a
  # wirefilter that delays and loses (the kernel has no netem), cut by nftables.
  iproute2 vde2 nftables
)

usage() {
  printf 'usage: %s make|build|web|lint|test\n' "$0" >&2
  exit 2
}

(($# == 1)) || usage
readonly group=$1
case $group in
  make) packages=("${make_packages[@]}") ;;
  build) packages=("${build_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  lint) packages=("${lint_packages[@]}") ;;
  test)
    # The groups share some packages; each is asked for once.
    declare -A listed=()
    packages=()
    for package in "${build_packages[@]}" "${web_packages[@]}" "${lint_packages[@]}" \
      "${test_packages[@]}"; do
      [[ -n "${listed[$package]:-}" ]] || packages+=("$package")
      listed[$package]=1
    done
    ;;
  *) usage ;;
esac

# npm for the lock's packages: Debian's where no `npm` runs here (a node from elsewhere often
# brings its own, which Debian's package would conflict with), and Debian's node only where no
# `node` runs either.
needs_npm=false
case $group in web | test) needs_npm=true ;; esac
if $needs_npm; then
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

# One question to dpkg for all of them: this runs before every build and test.
declare -A installed=()
while IFS=$'\t' read -r package status; do
  if [[ "$status" == 'install ok installed' ]]; then installed[$package]=1; fi
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
log_dir="$root/build-logs"

# The lock's packages into node_modules, unless the lock they were installed from is this one.
install_npm_packages() {
  local stamp="$root/node_modules/.zarn-lock.sha256" lock_hash npm_log
  lock_hash=$(sha256sum "$root/package-lock.json" | cut -d' ' -f1)
  [[ -f "$stamp" && "$(cat "$stamp")" == "$lock_hash" ]] && return 0
  npm_log="$log_dir/install-deps-npm.log"
  mkdir -p "$log_dir"
  echo "install-deps.sh: installing the npm packages of package-lock.json (npm's output in $npm_log)"
  if ! (cd "$root" && npm ci --no-audit --no-fund --ignore-scripts) >"$npm_log" 2>&1; then
    printf 'install-deps.sh: npm ci failed; the end of its output (all of it in %s):\n' "$npm_log" >&2
    tail -n 15 "$npm_log" >&2
    exit 1
  fi
  echo "$lock_hash" >"$stamp"
}

if ((${#missing[@]} == 0)); then
  if $needs_npm; then install_npm_packages; fi
  exit 0
fi

# Where this user cannot install, one line says what to ask an administrator for.
cannot_install() {
  printf 'install-deps.sh: %s; ask an administrator to run: apt-get install --no-install-recommends %s\n' \
    "$1" "${missing[*]}" >&2
  exit 1
}

sudo_cmd=()
if (($(id -u) != 0)); then
  command -v sudo >/dev/null || cannot_install 'not root and no sudo'
  # A password is asked for only where someone can type it (sudo reads it from the terminal).
  if ! sudo -n true 2>/dev/null; then
    if ! { : </dev/tty; } 2>/dev/null || ! sudo -v; then
      cannot_install 'not root and sudo refused'
    fi
  fi
  sudo_cmd=(sudo)
fi

log="$log_dir/install-deps-$group.log"
mkdir -p "$log_dir"
: >"$log"
run_apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >>"$log" 2>&1
}
noun=packages
((${#missing[@]} > 1)) || noun=package
echo "install-deps.sh: installing ${#missing[@]} $noun for $group (apt-get's output in $log)"
if ! { run_apt_get update && run_apt_get install -y --no-install-recommends "${missing[@]}"; }; then
  printf 'install-deps.sh: apt-get failed; the end of its output (all of it in %s):\n' "$log" >&2
  tail -n 15 "$log" >&2
  exit 1
fi
echo "install-deps.sh: done"
if $needs_npm; then install_npm_packages; fi
