# The README's commands. Each target does its own set-up on a fresh machine: missing Debian packages
# are installed first (tools/deps), then the preset is configured and built.
RUN_ARGS ?= --exec "Menu.LoadNamedEpisode Demo" --frames 300 --input build/release/disc/Input/demo.txt
JOBS ?= $(shell nproc)

.PHONY: all deps run test bench release dev clean

all: release

deps:
	@./.ci/deps

dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target vandrels

# Runs the demo disc's playable level, started from the console as a menu would start it: in a
# window when a display is there, else headless.
run: release
	./build/release/vandrels $(RUN_ARGS)

# Builds the sanitizer preset and runs every test.
test: dev
	ctest --preset dev -j $(JOBS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b" || true; done

clean:
	rm -rf build
