# The README's commands. Each target does its own set-up on a fresh machine: missing Debian packages
# are installed first (tools/deps), then the preset is configured and built.
RUN_ARGS ?= --exec "Menu.LoadNamedEpisode Demo" --frames 735 --input build/release/disc/Input/demo.txt
JOBS ?= $(shell nproc)

# The tests rerun by `make golden`: every test, so that no suite that compares frames with golden
# pictures (Tests/Golden) is missed; tests without a golden just run. Narrow it with
# GOLDEN_TESTS='Suite.*:Other.*'.
GOLDEN_TESTS ?= *

.PHONY: all deps run test golden bench release dev clean

all: release

deps:
	@./.ci/deps

# A build after sources changed may stop once at the test batches' check, having regrouped the
# batches whose names now clash (cmake/VandrelsTestBatches.py), or at the header check's, having
# moved a header between its groups (cmake/VandrelsHeaderCheckGroups.py); the second build
# compiles the new grouping. Any other failure fails the second build the same way.
dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) || cmake --build --preset dev -j $(JOBS)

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

# Rewrites the golden pictures from what the tests now draw, after a reviewed change of the picture;
# look at every rewritten PNG before committing it. CI never does this.
golden: dev
	@for t in build/dev/test_*; do if [ -f "$$t" ] && [ -x "$$t" ]; then VANDRELS_UPDATE_GOLDENS=1 "$$t" --gtest_filter='$(GOLDEN_TESTS)' --gtest_brief=1 || exit 1; fi; done

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b" || true; done

clean:
	rm -rf build
