# Builds the release engine for a distributed test client: `make EXE=<path>`
# puts the binary at <path> (default ./vorlan), compiled by $(CXX). The
# build itself is the CMake one (`./run.sh` and `./test.sh` use it too).
EXE ?= vorlan
BUILD ?= build/make-$(notdir $(CXX))

.PHONY: all clean
all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVORLAN_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER="$(shell command -v $(CXX))" >/dev/null
	cmake --build $(BUILD) --target vorlan --parallel
	cp $(BUILD)/vorlan "$(EXE)"

clean:
	rm -rf $(BUILD)
