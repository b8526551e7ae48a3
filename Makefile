# The two commands: `make run` and `make test`. Everything else is a step of theirs.
SHELL := /bin/bash
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
WITH_BENCH ?= OFF
CMAKE_GEN  := -G Ninja

PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: run test build deps client host-service unit-asan fuzz client-test client-lint e2e bench format clean install

run: build
	@scripts/run

test: build client-lint client-test unit-asan fuzz e2e
	@echo "make test: all passed"

build: deps client host-service

deps:
	@scripts/install-deps

client: deps
	@cd client && npm run --silent build

# The release programs only; the tests are built (with sanitizers) by unit-asan, the benchmarks
# by `make bench`.
host-service: client
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTUVO_BUILD_TESTS=OFF \
	  -DTUVO_BUILD_BENCH=$(WITH_BENCH) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

client-lint: deps
	@cd client && npm run --silent typecheck && npx eslint . && npx prettier --check . >/dev/null

client-test: deps
	@cd client && npx vitest run

# C++ unit and API tests under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan: client
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTUVO_SANITIZE=ON \
	  -DTUVO_BUILD_GUI=OFF -DTUVO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The request parser and JSON body handling under libFuzzer (clang), briefly; `make bench` runs
# it for longer (bench/fuzz).
FUZZ_SECONDS ?= 10
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

# End-to-end journeys: the real service and interface in Chromium, and the real host, under Xvfb.
e2e: build
	@scripts/e2e

bench:
	@$(MAKE) --no-print-directory build WITH_BENCH=ON
	@scripts/bench

# The desktop program, its freedesktop entry, AppStream metadata and icons, under
# $(DESTDIR)$(PREFIX) (after `make build`).
install:
	@host/platform/gtk/desktop/install "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

format:
	@find host service bench -name '*.cpp' -o -name '*.hpp' -o -name '*.h' | grep -v '/generated/' | xargs -r clang-format -i
	@cd client && npx prettier --write . >/dev/null

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) client/dist
