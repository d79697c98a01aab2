# `make bench`: builds like `make test`, then runs the benchmarks in a real X server.
.PHONY: bench

bench: build
	cd $(BUILD) && ../scripts/with-display ./bench/bspline_bench
