# The two commands a newcomer needs: `make run` and `make test`.
SANITIZE ?=
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer, in
# a folder of its own.
BUILD ?= $(if $(SANITIZE),build-asan,build)
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all setup setup-test configure build run test bench fuzz clean

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORKY_SANITIZE=$(if $(SANITIZE),ON,OFF) >/dev/null

build: setup configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorky

run: build
	$(BUILD)/app/vorky $(ARGS)

test: setup-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-test configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorky_bench
	$(BUILD)/tests/bench/vorky_bench

fuzz: setup-test
	@scripts/fuzz.sh $(or $(SECONDS),60)

clean:
	rm -rf $(BUILD)
