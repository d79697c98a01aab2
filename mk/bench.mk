# `make bench`: builds like `make test`, then runs the in-process benchmarks in a real X server and
# the outside drag benchmark in its own Xvfb. BENCH_QUICK=1 shortens the outside one.
.PHONY: bench bench-outside bench-outside-accessible

bench: build
	cd $(BUILD) && ../scripts/with-display ./bench/bspline_bench
	$(MAKE) --no-print-directory bench-outside

bench-outside: build
	BSPLINE_BENCH_QUICK=$(BENCH_QUICK) $(BUILD)/bench/outside_drag

# The same with the accessibility bus and a client listening to every event, as under a screen
# reader.
bench-outside-accessible: build
	bench/drag/with-accessibility $(BUILD) env BSPLINE_BENCH_QUICK=$(BENCH_QUICK) $(BUILD)/bench/outside_drag
