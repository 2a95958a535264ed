# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

WEB_BUILD ?= build-web
PORT ?= 8000

.PHONY: all setup setup-test setup-web configure build run test bench fuzz clean web serve

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

setup-web:
	@scripts/setup.sh --web

configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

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

# The browser's page in $(WEB_BUILD)/site, and a plain static server for it.
web: setup-web configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorky_fontgen
	@scripts/build-web.sh $(WEB_BUILD) $(BUILD)/tools/vorky_fontgen $(JOBS)
	@echo "The page is in $(WEB_BUILD)/site; make serve serves it"

serve: web
	@node tests/web/serve.mjs $(WEB_BUILD)/site $(PORT)

fuzz: setup-test
	@scripts/fuzz.sh $(or $(SECONDS),60)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
