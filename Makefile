# Everything a fresh Debian 12 machine needs, in two commands: `make run` and `make test`.

BUILD_DIR := build
BUILD_TYPE ?= RelWithDebInfo
# ON to build the benchmarks too (make bench does); empty leaves the build folder's choice.
BENCHMARKS ?=
# ON to treat compiler warnings as errors (CI does); ON to build with the sanitizers (make
# test-sanitize does, in its own build folder). Empty leaves the build folder's choice.
WERROR ?=
SANITIZE ?=
SANITIZE_BUILD_DIR := build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages: to build and run, then the extra ones the tests and screenshots use.
# fonts-noto-core: letters for the names in the scripts the other fonts lack (Indian, South-East
# Asian, Ethiopic, …), which would print as black bars.
RUN_PACKAGES := cmake make g++ qt6-base-dev libcups2-dev libicu-dev fonts-liberation2 fonts-dejavu-core \
                fonts-noto-core
TEST_PACKAGES := $(RUN_PACKAGES) cups cups-client poppler-utils locales fonts-droid-fallback \
                 desktop-file-utils appstream file man-db \
                 xvfb dbus-daemon dbus-bin at-spi2-core python3-pyatspi qt6-wayland \
                 orca speech-dispatcher python3-speechd openbox x11-utils xdotool
SCREENSHOT_PACKAGES := $(RUN_PACKAGES) xvfb xauth openbox x11-utils xdotool imagemagick
BENCH_PACKAGES := $(TEST_PACKAGES) libxcb1-dev xvfb xauth openbox x11-utils
FUZZ_PACKAGES := $(RUN_PACKAGES) clang libclang-rt-14-dev
# Seconds each fuzz harness runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: run build-program test test-sanitize format-check tidy bench fuzz faults build configure screenshots icons install \
        package package-test clean packages-run packages-test packages-bench packages-fuzz \
        packages-package packages-package-test packages-screenshots packages-format packages-tidy \
        packages-icons

# Sub-makes (cmake's own among them) do not announce every folder they enter.
MAKEFLAGS += --no-print-directory

# Only the program: the tests are built by `make test`. For `make run` (or plain `make`), the
# display is asked first, while this file is read, so that nothing is installed or built for a
# program that could not be shown. When none answers, the check has said the program's own one
# line, and make stops there with the status the program gives then, 1, and nothing of its own:
# asked only whether `run` is up to date (--question), it runs no command and answers 1. With
# other goals beside `run`, these are made, and the program itself says when there is no display.
ifeq ($(or $(MAKECMDGOALS),run),run)
  ifneq ($(shell tools/display-check.sh >&2; echo $$?),0)
    MAKEFLAGS += --question
  endif
endif
run:
	@$(MAKE) packages-run build-program
	$(if $(filter /%,$(BUILD_DIR)),,./)$(BUILD_DIR)/vantelle

# The tests run side by side, one for each processor.
test: packages-test build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer (leaks on) and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD_DIR=$(SANITIZE_BUILD_DIR) BUILD_TYPE=Debug SANITIZE=ON

# Every source file as the formatter would leave it.
format-check: packages-format
	find grading records report runtime startup windows tests bench main.cpp \
	     \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

# clang-tidy with the checks chosen in .clang-tidy over the program's sources, as the build folder
# compiles them (its compile_commands.json); any finding fails.
tidy: packages-tidy configure
	tools/tidy.sh $(BUILD_DIR) $(JOBS)

# Each timing goal says met, NOT MET or within noise (bench/Goal.h); fails only on NOT MET.
bench: packages-bench
	@$(MAKE) build BENCHMARKS=ON
	tools/bench.sh $(BUILD_DIR)

# libFuzzer harnesses, built with clang in build-fuzz/: replays the seed corpora, then runs each
# harness FUZZ_SECONDS.
fuzz: packages-fuzz
	tools/fuzz.sh $(FUZZ_SECONDS)

# Kills, full disks, odd files and held locks against the grades file: each row passes or
# fails, and any failure fails the target. QUICK=1 runs the short form CI runs (under a minute).
QUICK ?=
faults: packages-test build
	tools/fault-injection.sh $(if $(QUICK),--quick) $(BUILD_DIR)

# The icon's PNG sizes, rendered from its SVG.
icons: packages-icons
	tools/render-icons.sh

screenshots: packages-screenshots build
	tools/screenshots.sh $(BUILD_DIR)/vantelle screenshots

# Configures once, and again whenever a setting given here differs from the build folder's.
SETTINGS := CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE) \
            $(if $(BENCHMARKS),VANTELLE_BENCHMARKS:BOOL=$(BENCHMARKS)) \
            $(if $(WERROR),VANTELLE_WERROR:BOOL=$(WERROR)) \
            $(if $(SANITIZE),VANTELLE_SANITIZE:BOOL=$(SANITIZE))
configure:
	@for setting in $(SETTINGS); do \
	     grep -qx "$$setting" $(BUILD_DIR)/CMakeCache.txt 2>/dev/null || \
	     { echo "Configuring the build folder $(BUILD_DIR)/"; \
	       cmake --log-level=NOTICE -S . -B $(BUILD_DIR) $(addprefix -D,$(SETTINGS)) && break; \
	       exit 1; }; \
	 done

# Everything: the program, the tests (and the benchmarks when they are on). Prints only what it
# compiles and links, and the compiler's messages.
build: configure
	@tools/build.sh $(BUILD_DIR) $(JOBS)

# The program alone.
build-program: configure
	@tools/build.sh $(BUILD_DIR) $(JOBS) vantelle

# /usr/local belongs to root: say so plainly rather than fail halfway through the copy.
INSTALL_FOLDER = $(DESTDIR)$(or $(PREFIX),/usr/local)
install: packages-run build
	@folder='$(INSTALL_FOLDER)'; while [ ! -e "$$folder" ]; do folder=$$(dirname "$$folder"); done; \
	 [ -w "$$folder" ] || { echo "make install writes to $(INSTALL_FOLDER), which needs root:" \
	   "run 'sudo make install', or install elsewhere with PREFIX=... or DESTDIR=..."; exit 1; }
	cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

# The program and the compressed documents the package holds beside it; no tests.
PACKAGE_TARGETS := vantelle compressed_docs
package: packages-package configure
	@tools/build.sh $(BUILD_DIR) $(JOBS) $(PACKAGE_TARGETS)
	cd $(BUILD_DIR) && cpack

# Builds, lints, installs and starts the Debian package; installing needs root, so a normal user
# is told at once, before anything is built.
package-test:
	@[ "$$(id -u)" -eq 0 ] || { echo "make package-test installs the Debian package, which needs" \
	   "root: run it as root (sudo make package-test); 'make package' builds the package as you."; \
	   exit 1; }
	@$(MAKE) packages-package-test configure
	@tools/build.sh $(BUILD_DIR) $(JOBS) $(PACKAGE_TARGETS)
	tools/package-test.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) build-fuzz

packages-run:
	@tools/install-packages.sh $(RUN_PACKAGES)
packages-test:
	@tools/install-packages.sh $(TEST_PACKAGES)
packages-bench:
	@tools/install-packages.sh $(BENCH_PACKAGES)
packages-fuzz:
	@tools/install-packages.sh $(FUZZ_PACKAGES)
packages-package:
	@tools/install-packages.sh $(RUN_PACKAGES) dpkg-dev
packages-package-test:
	@tools/install-packages.sh $(RUN_PACKAGES) dpkg-dev lintian xvfb xauth openbox x11-utils xdotool
packages-screenshots:
	@tools/install-packages.sh $(SCREENSHOT_PACKAGES)
packages-format:
	@tools/install-packages.sh clang-format
packages-tidy:
	@tools/install-packages.sh $(RUN_PACKAGES) clang-tidy
packages-icons:
	@tools/install-packages.sh librsvg2-bin
