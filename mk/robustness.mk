# Checks that nothing typed or clicked breaks the editor: sanitizers, fuzzing, valgrind, and
# random sessions of any length.
FUZZ_LONG_SECONDS ?= 1800
SEED ?= $(shell date +%s)
ACTIONS ?= 20000

.PHONY: sanitize fuzz fuzz-long valgrind random-sessions random-sessions-real

# The whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@.ci/sanitize

# Each fuzz target for 30 seconds, as CI runs them.
fuzz:
	@.ci/fuzz

# Each fuzz target for FUZZ_LONG_SECONDS; the corpus grows in build-fuzz and is kept.
fuzz-long:
	@FUZZ_SECONDS=$(FUZZ_LONG_SECONDS) .ci/fuzz

valgrind:
	@.ci/valgrind

# One random session from SEED (the time by default) of ACTIONS actions.
random-sessions: build
	cd $(BUILD) && ROBUSTNESS_SEED=$(SEED) ROBUSTNESS_ACTIONS=$(ACTIONS) \
	  ../scripts/with-display tests/robustness/robustness_gui_tests \
	  --gtest_filter='Seeds/RandomSession.*'

# One random session with real X input (XTest from a client of its own) from SEED of ACTIONS
# actions, checked against the workflow model after every block of actions.
random-sessions-real: build
	cd $(BUILD) && REAL_INPUT_SEED=$(SEED) REAL_INPUT_ACTIONS=$(ACTIONS) \
	  ../scripts/with-display tests/realinput/real_input_tests \
	  --gtest_filter='Seeds/RealRandomSession.*'
