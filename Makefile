# The two commands a newcomer needs: `make run` and `make test`.
SANITIZE ?=
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer, in
# a folder of its own; CXX=clang++ builds with clang instead of g++, in
# another (make test SANITIZE=1 CXX=clang++: the sanitized suite with clang).
CLANG := $(filter clang%,$(notdir $(CXX)))
BUILD ?= $(if $(SANITIZE),build-asan,build)$(if $(CLANG),-clang)
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
# Each step prints one line; its whole output goes to a log here.
LOGS = $(BUILD)/logs
STEP = scripts/step.sh
export VORKY_LOG_DIR = $(LOGS)

WEB_BUILD ?= build-web
PORT ?= 8000

.PHONY: all setup setup-test setup-deb setup-web setup-format configure build run test bench fuzz format check-format install uninstall deb clean web serve

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

setup-deb:
	@scripts/setup.sh --deb

setup-web:
	@scripts/setup.sh --web

setup-format:
	@scripts/setup.sh --format

configure:
	@$(STEP) $(LOGS)/configure.log "Configuring $(BUILD)/" \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORKY_SANITIZE=$(if $(SANITIZE),ON,OFF) $(if $(CLANG),-DCMAKE_CXX_COMPILER=$(CXX))

build: setup configure
	@$(STEP) $(LOGS)/build.log "Building $(BUILD)/app/vorky" cmake --build $(BUILD) -j $(JOBS) --target vorky

run: build
	$(BUILD)/app/vorky $(ARGS)

test: setup-test configure
	@$(STEP) $(LOGS)/build.log "Building the program, the tests and the benchmarks" cmake --build $(BUILD) -j $(JOBS)
	@$(STEP) --show 'tests passed|Total Test time|\((Skipped|Not Run|Disabled)\)$$' $(LOGS)/test.log "Running the tests (ctest -j $(JOBS))" \
	  sh -c 'cd $(BUILD) && exec ctest --output-on-failure -j $(JOBS)'

bench: setup-test configure
	@$(STEP) $(LOGS)/build.log "Building the benchmarks" cmake --build $(BUILD) -j $(JOBS) --target vorky_bench
	$(BUILD)/tests/bench/vorky_bench

# The browser's page in $(WEB_BUILD)/site, and a plain static server for it.
web: setup-web configure
	@$(STEP) $(LOGS)/build.log "Building the font generator, the icon writer, the writer of the page's names and the program (it draws the page's preview)" cmake --build $(BUILD) -j $(JOBS) --target vorky_fontgen vorky_icon vorky_page_names vorky
	@$(STEP) $(LOGS)/web.log "Building the browser's page in $(WEB_BUILD)/site (make serve serves it)" \
	  scripts/build-web.sh $(WEB_BUILD) $(BUILD)/tools/vorky_fontgen $(JOBS)

serve: web
	@node tests/web/serve.mjs $(WEB_BUILD)/site $(PORT)

fuzz: setup-test
	@scripts/fuzz.sh $(or $(SECONDS),60)

# The C++ sources in the style of .clang-format; check-format only checks.
format: setup-format
	@scripts/format.sh

check-format: setup-format
	@scripts/format.sh --check

# make install [PREFIX=/usr/local] [DESTDIR=...]; make uninstall removes
# what the last install from this build put in place.
install: setup configure
	@$(STEP) $(LOGS)/build.log "Building what is installed" cmake --build $(BUILD) -j $(JOBS) --target vorky_installed
	@$(STEP) $(LOGS)/install.log "Installing into $(DESTDIR)$(PREFIX)" \
	  env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >$(BUILD)/installed-files.txt
	@echo "  the list of installed files is $(BUILD)/installed-files.txt"

uninstall:
	@scripts/uninstall.sh $(BUILD)/installed-files.txt

# The Debian package, vorky_VERSION_ARCH.deb, in $(BUILD)/.
deb: setup setup-deb configure
	@$(STEP) $(LOGS)/build.log "Building what is installed" cmake --build $(BUILD) -j $(JOBS) --target vorky_installed
	@$(STEP) --show 'package: ' $(LOGS)/deb.log "Making the Debian package" sh -c 'cd $(BUILD) && exec cpack -G DEB'

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
