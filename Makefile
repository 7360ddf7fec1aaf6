# make run   installs what is missing, builds and starts the game in a window
# make test  the same set-up, then builds and runs every test, once as it is
#            and once under AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz  builds the fuzz targets with clang and libFuzzer (their own
#            packages, scripts/packages-fuzz.txt) and runs each for
#            FUZZ_SECONDS (60); not part of make test
# make pictures  builds, then remakes the README's pictures in docs/pictures/
# make web   builds the game for the browser with emscripten into build-web/site/
# make run-web  the same, then serves it on 127.0.0.1:WEB_PORT (8000)
# make soak  2000 rounds in the headless runner, judged on memory, stack,
#            queues and speed; minutes, not part of make test
# make measure  the hosts' figures (CPU of the window and the page, tone
#            latency, first picture, headless speed, download size), medians
#            of RUNS (5) runs in one table; OLD=DIR measures another clone of
#            the game beside it (minutes; not part of make test)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
WEB_PORT ?= 8000
# Emscripten's own scripts look for their node modules there.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: setup setup-fuzz setup-measure build build-game build-sanitize build-fuzz run test test-main test-sanitize fuzz pictures soak measure web run-web clean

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
test-main: build web
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/src/presentation/sdl/lsan_system_libraries.supp \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

test: test-main test-sanitize

fuzz: build-fuzz
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

pictures: build
	scripts/make_pictures.sh

soak: build
	cmake --build build --target soak

RUNS ?= 5
measure: setup-measure
	RUNS=$(RUNS) JOBS=$(JOBS) scripts/measure.sh $(OLD)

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
