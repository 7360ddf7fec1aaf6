# make run   installs what is missing, builds and starts the game in a window
# make test  the same set-up, then builds and runs every test: the normal
#            build's (with the browser test) and the sanitizer build's
#            (AddressSanitizer and UndefinedBehaviorSanitizer, with the real
#            window's tests); with 4 or more JOBS the sanitizer tree builds
#            while the browser version builds and the first tests run (its
#            output in build-sanitize/build.log, shown when it fails)
# make measure  builds, then prints the figures of scripts/measure.sh: how
#            quickly the window's game ends on a close, Esc or the last Enter,
#            the CPU share of the window and the page, the tone latency, the
#            first picture, the headless speed, the download's size and the
#            time and size of a video, medians of MEASURE_RUNS (5); OLD=DIR
#            builds another clone of the game (an older commit) and measures
#            it beside, turn about; not part of make test (minutes)
# make fuzz  builds the fuzz targets with clang and libFuzzer (their own
#            packages, scripts/packages-fuzz.txt) and runs each for
#            FUZZ_SECONDS (60); not part of make test
# make pictures  builds, then remakes the README's pictures in docs/pictures/
# make web   builds the game for the browser with emscripten into build-web/site/
# make run-web  the same, then serves it on 127.0.0.1:WEB_PORT (8000)
# make soak  2000 rounds in the headless runner, judged on memory, stack,
#            queues and speed; minutes, not part of make test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
WEB_PORT ?= 8000
MEASURE_RUNS ?= 5
# Whether the sanitizer tree builds beside the first tests: only where the
# machine has the cores for both.
OVERLAP ?= $(shell [ $(JOBS) -ge 4 ] && echo yes || echo no)
# Emscripten's own scripts look for their node modules there.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: setup setup-fuzz setup-measure build build-game build-sanitize build-fuzz run test test-main test-sanitize measure fuzz pictures soak web run-web clean

setup:
	@scripts/setup.sh

setup-fuzz:
	@scripts/setup.sh packages-fuzz.txt

setup-measure:
	@scripts/setup.sh packages-measure.txt

build: setup
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

build-sanitize: setup
	cmake -S . -B build-sanitize $(CMAKE_FLAGS) -DSHOOTZ_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)

# The game alone: the tests and benchmarks are built by make test.
build-game: setup
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target spronglehopper

build-fuzz: setup-fuzz
	cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DSHOOTZ_FUZZ=ON -DSHOOTZ_WITH_SDL=OFF
	cmake --build build-fuzz -j $(JOBS) --target shootz_fuzzers

run: build-game
	./build/spronglehopper

# Configured once (the fonts converter is built for this machine); later
# builds pick up changes by themselves.
web: setup
	@[ -f build-web/CMakeCache.txt ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS)

run-web: web
	@echo "Spronglehopper Shootz: open http://127.0.0.1:$(WEB_PORT)/ in a browser (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web/site

# The browser test among them plays the web build (make web).
CTEST_MAIN = ctest --test-dir build --output-on-failure -j $(JOBS)
CTEST_SANITIZE = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/src/presentation/sdl/lsan_system_libraries.supp \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

test-main: build web
	$(CTEST_MAIN)

test-sanitize: build-sanitize
	$(CTEST_SANITIZE)

# Both sets of tests run, whichever fails; the status says whether all passed.
ifeq ($(OVERLAP),yes)
test: build
	@mkdir -p build-sanitize
	@echo "make test: the sanitizer tree builds meanwhile, its output in build-sanitize/build.log"
	@{ $(MAKE) --no-print-directory build-sanitize >build-sanitize/build.log 2>&1; echo $$? >build-sanitize/build.status; } & \
	main=0; $(MAKE) --no-print-directory web && $(CTEST_MAIN) || main=1; \
	wait; \
	if [ "$$(cat build-sanitize/build.status)" != 0 ]; then \
	  tail -n 40 build-sanitize/build.log; echo "make test: the sanitizer build failed (build-sanitize/build.log)"; exit 1; fi; \
	echo "make test: the sanitizer tree is built; its tests:"; \
	sanitize=0; $(CTEST_SANITIZE) || sanitize=1; \
	[ $$main = 0 ] || echo "make test: the normal build's tests failed (above, before the sanitizer build's)"; \
	[ $$sanitize = 0 ] || echo "make test: the sanitizer build's tests failed"; \
	[ $$main = 0 ] && [ $$sanitize = 0 ]
else
test: build web build-sanitize
	@main=0; $(CTEST_MAIN) || main=1; \
	sanitize=0; $(CTEST_SANITIZE) || sanitize=1; \
	[ $$main = 0 ] || echo "make test: the normal build's tests failed (above, before the sanitizer build's)"; \
	[ $$sanitize = 0 ] || echo "make test: the sanitizer build's tests failed"; \
	[ $$main = 0 ] && [ $$sanitize = 0 ]
endif

measure: build web setup-measure
	JOBS=$(JOBS) scripts/measure.sh build $(MEASURE_RUNS) $(OLD)

fuzz: build-fuzz
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

pictures: build
	scripts/make_pictures.sh

soak: build
	cmake --build build --target soak

# make install  builds the game and installs it under PREFIX (/usr/local),
#               within DESTDIR when given; make uninstall (with the same
#               DESTDIR) removes the files it wrote (build/install_manifest.txt)
# make deb      the Debian package, in build-deb/
.PHONY: install uninstall deb
PREFIX ?= /usr/local
install: setup
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target spronglehopper shootz_installed_files
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/install_manifest.txt -P cmake/Uninstall.cmake

deb: setup
	scripts/build_deb.sh build-deb $(JOBS)

clean:
	rm -rf build build-sanitize build-fuzz build-web build-deb
