# The two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bspline-refine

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
