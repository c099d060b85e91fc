# The one entry point for people and CI: deps, build, run, test, bench.
SHELL := /bin/bash
ROOT := $(CURDIR)
BUILD := $(ROOT)/build
JOBS ?= $(shell nproc)

.PHONY: all deps app build run test test-host test-app test-e2e check bench clean

all: build

deps:
	@bash scripts/deps.sh

# The web application; its output (app/dist) is embedded into the executable.
app: deps
	cd app && npm run --silent build

# The program (build/varnokest) and its window-less test server (build/varnokest-serve).
build: app
	cmake -S host -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DAPP_DIST=$(ROOT)/app/dist >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target varnokest varnokest-serve
	@ls -la $(BUILD)/varnokest

run: build
	$(BUILD)/varnokest

# Format and type checks are part of the test command.
check: deps
	cd app && npx tsc --noEmit -p . && npx prettier --check "src/**/*.{ts,tsx}" "e2e/**/*.ts" --log-level warn
	clang-format --dry-run --Werror host/src/*.cpp host/src/*.hpp host/src/platform/*.cpp host/src/platform/*.hpp host/tests/*.cpp host/tests/*.hpp host/bench/*.cpp 2>/dev/null || (echo "clang-format: run 'make format'"; exit 1)

format:
	cd app && npx prettier --write "src/**/*.{ts,tsx}" "e2e/**/*.ts" --log-level warn
	clang-format -i host/src/*.cpp host/src/*.hpp host/src/platform/*.cpp host/src/platform/*.hpp host/tests/*.cpp host/tests/*.hpp host/bench/*.cpp

test-app: deps
	cd app && npx vitest run

# GoogleTest units (with AddressSanitizer) and the real window under Xvfb.
test-host: build
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure

test-e2e: build
	cd app && npx playwright test

test: build check test-app test-host test-e2e

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target varnokest-bench
	@bash tools/bench.sh

clean:
	rm -rf $(BUILD) app/dist
