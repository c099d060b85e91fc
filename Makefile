# The one entry point for people and CI: deps, build, run, test, bench.
SHELL := /bin/bash
ROOT := $(CURDIR)
BUILD := $(ROOT)/build
JOBS ?= $(shell nproc)

# The Node.js that scripts/deps.sh brings when the machine's own is too old (Debian 12's is 18): first
# on PATH for every recipe, so npm, npx and the toolchain's scripts all run on it. Absent otherwise.
export PATH := $(ROOT)/.tools/node/bin:$(PATH)

# The host's GoogleTest units and window tests are built only for the tests: the program itself
# builds without GoogleTest. make test (and test-host) turn them on.
HOST_TESTS := OFF
test test-host: HOST_TESTS := ON

# The C++ sources that clang-format keeps in shape (make format fixes, make check checks).
CXX_SOURCES = $(wildcard host/src/*.cpp host/src/*.hpp host/src/platform/*.cpp host/src/platform/*.hpp \
                         host/src/hub/*.cpp host/src/hub/*.hpp host/tests/hub/*.cpp host/tests/hub/*.hpp \
                         host/tests/*.cpp host/tests/*.hpp host/bench/*.cpp)

# What the web application's build reads; app/dist is rebuilt only when one of them changes.
APP_INPUTS := $(shell find app/src app/public -type f ! -name '*.test.ts' ! -name '*.test.tsx') \
              app/index.html app/package.json app/package-lock.json app/tsconfig.json \
              app/vite.config.ts app/build-boot.mjs

.PHONY: all deps app build run test test-host test-app test-e2e test-tools check format bench \
        node18-proof clean hub

all: build

deps:
	@bash scripts/deps.sh

# The web application; its output (app/dist) is embedded into the executable. The type check runs
# with the build, so a type error stops it.
app: app/dist/index.html

# A build that fails half-way (after Vite wrote index.html) must not count as done.
.DELETE_ON_ERROR:
app/dist/index.html: $(APP_INPUTS) | deps
	cd app && npm run --silent build
	@touch $@

# The program (build/varnokest) and its window-less test server (build/varnokest-serve).
build: app
	cmake -S host -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DAPP_DIST=$(ROOT)/app/dist \
	      -DKEST_TESTS=$(HOST_TESTS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target varnokest varnokest-serve
	@ls -la $(BUILD)/varnokest

run: build
	$(BUILD)/varnokest

# The factory server (docs/hub.md) on a PostgreSQL of its own in HUB_DIR, served on HUB_LISTEN
# (one or more HOST:PORT; this PC's network address to serve the factory's other machines).
HUB_DIR ?= $(HOME)/varnokest-hub
HUB_LISTEN ?= 127.0.0.1:8787
hub:
	cmake -S host -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DAPP_DIST=$(ROOT)/app/dist >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target varnokest-hub
	@bash scripts/hub-run.sh "$(HUB_DIR)" $(HUB_LISTEN)

# Type check, formatting (the same file lists as npm run format:check and make format), the layers
# (tools/check-imports.mjs: each import that breaks them, as file:line → target) and the size
# budget of the application's main script. Part of make test.
check: app
	cd app && npm run --silent typecheck && npm run --silent format:check
	node tools/check-imports.mjs
	@command -v clang-format >/dev/null || { echo "clang-format is not installed (make deps installs it)"; exit 1; }
	@clang-format --dry-run --Werror $(CXX_SOURCES) || { echo "clang-format: run 'make format'"; exit 1; }
	@bash scripts/bundle-budget.sh app/dist

format: deps
	cd app && npm run --silent format
	clang-format -i $(CXX_SOURCES)

test-app: deps
	cd app && npm run --silent test

# GoogleTest units (with AddressSanitizer) and the real window under Xvfb.
test-host: build
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure

test-e2e: build
	cd app && npm run --silent e2e

# The build scripts' own checks (no network, no build).
test-tools:
	@bash scripts/node_test.sh

test: build check test-tools test-app test-host test-e2e

# Shows that a machine whose first node is Debian 12's own Node 18 still builds the application, on
# the pinned Node. Needs the network (Debian's archive and the npm registry) and a full build from a
# clean clone, so it is not part of make test.
node18-proof:
	@bash scripts/node18-proof.sh

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target varnokest-bench window_probe
	@bash tools/bench.sh

clean:
	rm -rf $(BUILD) app/dist
