# Two commands for a newcomer: `make run` builds and starts the program,
# `make test` builds and runs every test: the program's own (`ctest` in the
# build folder), then Gramps' checks of the export, which take longer. Every
# build goes to a folder of its own (BUILD, ASAN_BUILD, FUZZ_BUILD), so a
# read-only checkout can build elsewhere: make test BUILD=/tmp/rw. WERROR=ON
# makes warnings errors.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD ?= build-windows
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-sanitize fuzz-smoke lint clean windows test-windows

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGEDCOM_WERROR=$(WERROR) \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(abspath $(BUILD))/rwgedcom

test: build
	@test -x $(BUILD)/tests/rwtests || { echo "make test: no tests were built;" \
	  "GoogleTest was not found (install libgtest-dev) and CMake said so" >&2; exit 1; }
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && ctest --test-dir tests/gramps --output-on-failure -j $(JOBS)

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRWGEDCOM_SANITIZE=ON \
	  -DRWGEDCOM_WERROR=$(WERROR) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# rwgedcom.exe for 64-bit Windows, cross-compiled with MinGW-w64 and linked
# statically (cmake/mingw-w64.cmake), and rwgedcom-windows.zip beside it:
# the program, the README and the manual page as text, with Windows line ends.
windows:
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64.cmake) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGEDCOM_WERROR=$(WERROR) >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS)
	bash packaging/windows-zip.sh $(WIN_BUILD)

# The binary-level tests once more with rwgedcom.exe under Wine, each one's
# files and screens compared byte for byte with those of the Linux build.
test-windows: build windows
	bash tests/windows/run.sh $(abspath $(WIN_BUILD)) $(abspath $(BUILD))

# Each fuzz target for a short run (FUZZ_SECONDS, default 30).
fuzz-smoke:
	FUZZ_BUILD=$(abspath $(FUZZ_BUILD)) bash fuzz/run.sh $(or $(FUZZ_SECONDS),30)

# The habits of the tree: clang-format's layout and clang-tidy's checks
# (.clang-format, .clang-tidy), over every source and test file. The
# Windows files (src/host/*_win32.cc, tests/windows/) are only formatted
# here: this build does not compile them, so clang-tidy cannot read them.
LINT_FILES = $(shell git ls-files 'src/*.cc' 'src/*.h' 'tests/*.cc' 'tests/*.h' 'fuzz/*.cc' 'fuzz/*.h')
lint: build
	@clang-format --dry-run --Werror $(LINT_FILES)
	@printf '%s\n' $(filter-out %_win32.cc tests/windows/%,$(filter %.cc,$(filter src/% tests/%,$(LINT_FILES)))) | \
	  xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet --warnings-as-errors='*' 2>/dev/null

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
