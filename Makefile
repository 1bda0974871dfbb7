# The README's commands. Each target does its own set-up on a fresh machine: missing Debian packages
# are installed first (tools/deps), then the preset is configured and built.
RUN_ARGS ?= --exec "Menu.LoadNamedEpisode Demo" --frames 680 --input build/release/disc/Input/demo.txt
JOBS ?= $(shell nproc)

# The tests that compare frames with golden pictures (Tests/Golden); a suite that gains a golden is
# added here.
GOLDEN_TESTS ?= Render_Frames*:Texture_Frame*:HomeButtonMenu_Frames*:Host_FatalScreen*:World_Frames*:Vand_GameCamera_Run*:Shapes_Frames*:Models_Frames*:Animation_Frames*:PhysicsDebug_Frames*:DebugDrawing_*:Volumes_Frames*:Vand_PhysicalObject_Frames*:Lights_Frames*:ConsoleMediaDebug_Frames*:DemoLevelText_Run*:DemoLevelStats_Run*:Menus_Frames*:Menus_Run*:Menus_Model_Frames*:Cutscene_Frames*:CutsceneController_Frames*:GameLook_Frames*:Movies_Run*:Vand_ClientActor_Frames*:Vand_Moves_Frames*:Effects_Frames*:Menus_Widget_Frames*:Menus_List_Frames*:Vand_ClientActorHair_Frames*:Dialogue_Run*:Vand_Reactions_Frames*:Vand_Jumps_Frames*:Vand_ClientActorOnModel_Frames*:Vand_Climbing_Frames*:Vand_Players_Frames*:Effects_Run*:Vand_DebugInfo_Frames*:DebugInfo_Run*

.PHONY: all deps run test golden bench release dev clean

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

# Rewrites the golden pictures from what the tests now draw, after a reviewed change of the picture;
# look at every rewritten PNG before committing it. CI never does this.
golden: dev
	@for t in build/dev/test_*; do [ -x "$$t" ] && VANDRELS_UPDATE_GOLDENS=1 "$$t" --gtest_filter='$(GOLDEN_TESTS)' --gtest_brief=1 || exit 1; done

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b" || true; done

clean:
	rm -rf build
