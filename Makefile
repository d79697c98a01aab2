# The two everyday commands: `make run` (the editor) and `make test` (everything, tested).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
STEP = scripts/step

.PHONY: all deps deps-editor configure configure-editor build editor run test check clean

all: build

# The packages of the editor alone (scripts/packages-editor.txt), and those with what the tests,
# CI and packaging add (scripts/packages-dev.txt).
deps-editor:
	@scripts/install-deps --log $(BUILD)/install-deps.log editor

deps:
	@scripts/install-deps --log $(BUILD)/install-deps.log all

# The editor's configure builds the tests and benchmarks only when their packages are there;
# everything else's stops when one is missing.
configure-editor: deps-editor
	@$(STEP) $(BUILD)/configure.log "Configuring…" cmake -S . -B $(BUILD) -DBSPLINE_TESTS=AUTO $(CMAKE_FLAGS)

configure: deps
	@$(STEP) $(BUILD)/configure.log "Configuring…" cmake -S . -B $(BUILD) -DBSPLINE_TESTS=ON $(CMAKE_FLAGS)

# Every target: the editor, the tests, the benchmarks, the icons and the manual page.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The editor's program alone, its compiler output in the log.
editor: configure-editor
	@$(STEP) $(BUILD)/build-editor.log "Building the editor…" cmake --build $(BUILD) -j $(JOBS) --target bspline-refine

run: editor
	@echo "Starting $(BUILD)/bspline-refine"
	@$(BUILD)/bspline-refine

# Each test that needs a display starts an Xvfb of its own, so they run side by side.
# TEST_DISPLAY=:N runs them on that display instead, one at a time, since they share its pointer.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(if $(TEST_DISPLAY),1,$(JOBS))

# Only the tests that need no display: a loop of a few seconds.
check: build
	cd $(BUILD) && ctest --output-on-failure -L unit -j $(JOBS)

clean:
	rm -rf $(BUILD)

# Further targets (benchmarks, packaging, checks) live beside this file.
-include mk/*.mk
