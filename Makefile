# Thin wrapper over scripts/setup, the CMake presets and ctest.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test bench build-release build-asan build-fuzz clean

setup:
	@./scripts/setup

build-release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Plays in a window when a display is there; otherwise the game plays itself headless.
play: build-release
	@./scripts/play $(ARGS)

test: build-asan build-fuzz
	@ctest --preset asan -j $(JOBS)
	@ctest --preset fuzz -j $(JOBS)

bench: build-release
	@for b in $$(find build/release/bench -type f -name 'bench_*' -perm -u+x | sort); do \
		echo "== $$b"; "$$b" || exit 1; \
	done

clean:
	@rm -rf build
