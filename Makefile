# Two entry points: `make run` plays the game, `make test` builds with sanitizers and runs every test
# (`./zarn-dev run` and `./zarn-dev test` where make itself is missing).
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-tests
BENCH_BUILD_DIR ?= build-bench
BENCH_BINARY_BUILD_DIR ?= build-bench-binary
JOBS ?= $(shell nproc)

FUZZ_BUILD_DIR ?= build-fuzz
WEB_BUILD_DIR ?= build-web
WEB_PORT ?= 8000
FUZZ_SECONDS ?= 120
FUZZ_SMOKE_SECONDS ?= 15
# Warnings stop the developers' builds, never a player's: a newer compiler may warn where ours
# does not.
DEVELOPER_OPTIONS := -DZARN_WERROR=ON

.PHONY: all deps deps-build deps-web deps-lint deps-test build run test lint tidy bench bench-binary \
  fuzz format clean install package screenshots web-screenshots web serve-web bench-web bench-net \
  hooks

all: build

# A player gets what building and playing need; the test tools come with the targets that use them.
deps-build:
	@bash scripts/install-deps.sh build

deps-web:
	@bash scripts/install-deps.sh web

deps-lint:
	@bash scripts/install-deps.sh lint

deps-test:
	@bash scripts/install-deps.sh test

deps: deps-test

# A player sees the configuration's warnings, not its every step.
# A distribution's own settings of the build (README, Packaging), such as
# CMAKE_OPTIONS="-DZARN_HOMEPAGE=https://...", given at the first build of BUILD_DIR.
CMAKE_OPTIONS ?=
$(BUILD_DIR)/build.ninja: | deps-build
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release --log-level=NOTICE $(CMAKE_OPTIONS)

# The default target: the game and what an installation ships beside it (its icons, its manual
# page), so that `cmake --install $(BUILD_DIR)` works after it.
build: deps-build $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/zarn

$(TEST_BUILD_DIR)/build.ninja: | deps-test
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARN_SANITIZE=ON -DZARN_TESTS=ON \
	  $(DEVELOPER_OPTIONS) -DZARN_WEB_SITE=$(abspath $(WEB_BUILD_DIR))/site

# The web page first: the browser tests play it. It ends with the tests skipped, each with the
# reason it gave, and one line of what ran and passed.
test: deps web $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory lint
	$(MAKE) --no-print-directory tidy
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --output-junit ctest-junit.xml
	$(MAKE) --no-print-directory clang
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)
	@python3 scripts/test_summary.py $(TEST_BUILD_DIR)/ctest-junit.xml $(FUZZ_SMOKE_SECONDS)

# The game and the unit tests built by clang too, under the same sanitizers, so that the tree
# keeps to what both compilers accept; the e2e and web tests run once, in the test build.
CLANG_BUILD_DIR ?= build-clang
.PHONY: clang

$(CLANG_BUILD_DIR)/build.ninja: | deps-test
	cmake -S . -B $(CLANG_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DZARN_SANITIZE=ON -DZARN_TESTS=ON $(DEVELOPER_OPTIONS)

clang: deps $(CLANG_BUILD_DIR)/build.ninja
	cmake --build $(CLANG_BUILD_DIR) -j $(JOBS)
	cd $(CLANG_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE 'e2e|web'

$(BENCH_BUILD_DIR)/build.ninja: | deps-test
	cmake -S . -B $(BENCH_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_BENCH=ON \
	  $(DEVELOPER_OPTIONS)

bench: deps $(BENCH_BUILD_DIR)/build.ninja
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	./$(BENCH_BUILD_DIR)/bench/zarn_bench

# The Release game in a private X server: CPU, peak memory, start-up and key latency.
# Beside it, the least SDL program that shows a window (bench/), for the start-up.
$(BENCH_BINARY_BUILD_DIR)/build.ninja: | deps-test
	cmake -S . -B $(BENCH_BINARY_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=ON \
	  -DZARN_BENCH=ON $(DEVELOPER_OPTIONS)

bench-binary: deps $(BENCH_BINARY_BUILD_DIR)/build.ninja
	cmake -S . -B $(BENCH_BINARY_BUILD_DIR) -DZARN_BENCH=ON >/dev/null
	cmake --build $(BENCH_BINARY_BUILD_DIR) -j $(JOBS) --target zarn zarn_with_pad screen_reader \
	  x11_close_window bare_window window_start
	bash bench/measure_binary.sh $(BENCH_BINARY_BUILD_DIR)

# PREFIX=/usr installs beside the system's games; DESTDIR stages an installation elsewhere.
PREFIX ?= /usr/local

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, zarn_VERSION-1_ARCH.deb in $(BUILD_DIR).
package: deps-build $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target package

# The README's pictures, taken from the game in a private X server.
screenshots: deps $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS) --target zarn screen_reader x11_close_window
	ZARN_BIN=$(TEST_BUILD_DIR)/zarn ZARN_SCREEN_READER=$(TEST_BUILD_DIR)/tests/e2e/screen_reader \
	  ZARN_CLOSE_WINDOW=$(TEST_BUILD_DIR)/tests/e2e/x11_close_window \
	  ZARN_E2E_OUTPUT=$(TEST_BUILD_DIR)/tests/e2e/output/readme_screenshots \
	  bash tests/e2e/readme_screenshots.sh docs/screenshots

# Each fuzz target for a while, under ASan and UBSan (clang's libFuzzer).
$(FUZZ_BUILD_DIR)/build.ninja: | deps-test
	cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DZARN_FUZZ=ON $(DEVELOPER_OPTIONS)

# Each fuzzer's output in its log, named, with its end, where it finds a fault.
fuzz: deps $(FUZZ_BUILD_DIR)/build.ninja
	scripts/fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(JOBS)

# Before every commit, with no build: formatting, the layers, shellcheck, flake8 and eslint.
lint: deps-lint
	scripts/lint.sh $(JOBS)

# clang-tidy over src/ and tools/, with the test build's compile commands; a finding fails it.
tidy: deps $(TEST_BUILD_DIR)/build.ninja
	scripts/tidy.sh $(TEST_BUILD_DIR) $(JOBS)

# A pre-commit hook that runs `make lint` (scripts/pre-commit); `git commit --no-verify` skips it.
hooks:
	mkdir -p "$$(git rev-parse --git-path hooks)"
	ln -sf "$(CURDIR)/scripts/pre-commit" "$$(git rev-parse --git-path hooks)/pre-commit"

# The game as a static web page in $(WEB_BUILD_DIR)/site: index.html, zarn.js, zarn.wasm and
# the page's script. Debian's emscripten runs its optimiser on node, which must find Debian's
# JavaScript modules even where `node` itself comes from elsewhere.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

# A player's page and the developers' share the folder: each run says whether warnings stop it.
WEB_WERROR ?= OFF
test bench-web bench-net: WEB_WERROR = ON

$(WEB_BUILD_DIR)/build.ninja: | deps-web
	emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

# The icon tool inside it is a build of its own, given the same number of jobs.
web: deps-web $(WEB_BUILD_DIR)/build.ninja
	cmake -S . -B $(WEB_BUILD_DIR) -DZARN_WERROR=$(WEB_WERROR) >/dev/null
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# The page in headless Chromium: load to the title, CPU at the menu and in a match, key to frame,
# the folder's gzipped size.
bench-web: web $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS) --target screen_reader
	/usr/bin/python3 bench/web_measure.py $(WEB_BUILD_DIR)/site $(TEST_BUILD_DIR)/tests/e2e/screen_reader

# The page's pictures in docs/screenshots/page: a phone upright and sideways, a tablet upright
# and sideways and a desktop, each at the title, the countdown, the question after the win, the end.
web-screenshots: deps-test web
	/usr/bin/python3 tests/web/page_screenshots.py $(WEB_BUILD_DIR)/site docs/screenshots/page

# Remote play between two browsers across the network lab's symmetric link (tests/net; it needs
# root for its namespaces, else loopback, said): the link's own figures and the game's.
bench-net: web $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS) --target screen_reader
	/usr/bin/python3 bench/net_measure.py $(WEB_BUILD_DIR)/site $(TEST_BUILD_DIR)/tests/e2e/screen_reader

# The page, and the signalling server of remote play beside it (its port SIGNALLING_PORT, or one
# the system picks); the page's zarn-site.json names it.
SIGNALLING_PORT ?= 0
serve-web: web
	python3 scripts/serve_web.py $(WEB_BUILD_DIR)/site $(WEB_PORT) $(SIGNALLING_PORT)

format:
	find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(BENCH_BUILD_DIR) $(BENCH_BINARY_BUILD_DIR) \
	  $(FUZZ_BUILD_DIR) $(WEB_BUILD_DIR) $(CLANG_BUILD_DIR) build-logs
