# `make screenshot`: the README's picture, made from the real editor in a fresh Xvfb.
.PHONY: screenshot

screenshot: build
	@scripts/screenshot $(BUILD)/bspline-refine docs/screenshot.png
