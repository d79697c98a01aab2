# `make package`: the Debian package of the editor, built by CPack into $(BUILD)/.
.PHONY: package

package: build
	@rm -f $(BUILD)/bspline-refine_*.deb
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@ls $(BUILD)/bspline-refine_*.deb
