# The two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bspline-refine

test: build
	cd $(BUILD) && ../scripts/with-display ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# Further targets (benchmarks, packaging, checks) live beside this file.
-include mk/*.mk
