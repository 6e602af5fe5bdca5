# The two commands of the README, plus a few helpers. Every entry installs what
# the machine lacks first (scripts/bootstrap is quick when nothing is missing).
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all bootstrap configure build play test bench asan fuzz format clean install package web serve-web

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs (the game and the server it starts for survival), not every
# test and benchmark, before the window opens.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target hexbreach hexbreach-server
	@scripts/play $(BUILD)

# In CI (CI=true) the test run ends with every fuzzer for a minute. In CI, and wherever
# a web build exists, the web build is brought up to date first: the browser checks load it.
test: build
	@if [ -d build/web ] || [ "$${CI:-}" = true ]; then $(MAKE) --no-print-directory web; fi
	@scripts/run-tests $(BUILD)
	@if [ "$${CI:-}" = true ]; then scripts/run-fuzzers 60; fi

bench: build
	@scripts/run-bench $(BUILD)

package: build web
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb

install: build
	@cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The game for web browsers in build/web/site (scripts/bootstrap-web builds its
# libraries once; `make test` then loads it in Chromium too).
web: bootstrap
	@scripts/bootstrap-web
	@NODE_PATH=/usr/share/nodejs emcmake cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS)

fuzz: bootstrap
	@cmake --preset fuzz >/dev/null && cmake --build build/fuzz -j $(JOBS) --target fuzzers

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

# The web build served by the game server, as players get it: http://127.0.0.1:3030/ (the
# server's database in build/web-server.db).
serve-web: configure
	@test -f build/web/site/index.html || { echo "no web build: make web first" >&2; exit 1; }
	@cmake --build $(BUILD) -j $(JOBS) --target hexbreach-server
	@echo "Hexbreach at http://127.0.0.1:3030/ (Ctrl+C stops the server)"
	@$(BUILD)/server/hexbreach-server --web build/web/site --db sqlite:build/web-server.db
