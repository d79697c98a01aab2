# `make bench`: builds like `make test`, then runs the in-process benchmarks in a real X server and
# the outside drag benchmark in its own Xvfb. BENCH_QUICK=1 shortens the outside one.
.PHONY: bench bench-outside

bench: build
	cd $(BUILD) && ../scripts/with-display ./bench/bspline_bench
	$(MAKE) --no-print-directory bench-outside

bench-outside: build
	BSPLINE_BENCH_QUICK=$(BENCH_QUICK) $(BUILD)/bench/outside_drag
