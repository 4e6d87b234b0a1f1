# The two commands of the README, and the rest of the project's chores.
BUILD    ?= build
DUNGEON  := $(BUILD)/Dungeon
CMAKE_FLAGS ?=

# Debian packages the game needs to be built and to run: all that `make play` installs.
PLAY_PACKAGES := g++ cmake ninja-build pkg-config make tk-dev tcl-dev libtogl-dev \
                 libgl1-mesa-dev libglu1-mesa-dev libx11-dev libxi-dev libgl1-mesa-dri \
                 libopenal-dev libsndfile1-dev libsdl2-dev gettext

# Debian packages the game, its tests, benchmarks, fuzzing and its own package need.
PACKAGES := g++ cmake ninja-build pkg-config make tk-dev tcl-dev libtogl-dev \
            libgl1-mesa-dev libglu1-mesa-dev libx11-dev libxi-dev libgl1-mesa-dri \
            libopenal-dev libsndfile1-dev libsdl2-dev gettext \
            libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils x11-xkb-utils \
            clang libclang-rt-14-dev desktop-file-utils jq openbox \
            git debhelper dpkg-dev lintian appstream weston xwayland twm locales ccache

# ccache, where installed, makes the builds of a fresh clone (make check builds the
# game three times: sanitized, plain, and the package) mostly cache hits; paths are
# taken relative to the tree, so a clone elsewhere shares the cache.
ifneq ($(shell command -v ccache 2>/dev/null),)
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
endif

# Debian packages of the GNOME and KDE rounds (`make check-desktops`): large, so not in
# make check's list.
DESKTOP_PACKAGES := mutter kwin-wayland kwin-style-breeze plasma-wayland-protocols \
                    libwayland-dev dbus-daemon python3-dbus

ASAN_BUILD ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined

.PHONY: all deps play-deps configure configure-game build dungeon play install deb check check-asan check-desktops fuzz bench clean po

all: build

# Installs whatever of the packages $(1) is missing: apt-get update once, then one install.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	    $$SUDO apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

play-deps:
	$(call install_missing,$(PLAY_PACKAGES))

# Everything, tests included; a tree that `make play` configured without them gets them.
configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DBUILD_TESTING=ON

# The game alone: a fresh tree is configured without the tests (no GoogleTest, no
# Google Benchmark); a tree configured with them is left as it is.
configure-game: play-deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=OFF $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

# The build itself compiles data/ into $(BUILD)/Dungeon (levels and images).
dungeon: build

# Builds only the game, its tool and the dungeon.
play: configure-game
	cmake --build $(BUILD) --target vesk vesk-dungeon dungeon
	$(BUILD)/vesk $(DUNGEON)

# The game, the dungeon, the launcher, desktop entry, icon and man page.
# PREFIX is where it will live; DESTDIR, when given, is prepended for staging.
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of the
# tree under $(DEB_BUILD), then linted (lintian, appstreamcli): tools/deb.sh.
DEB_BUILD ?= $(BUILD)/deb
deb: deps
	bash tools/deb.sh $(DEB_BUILD)

# The sim tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
check-asan: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja -DVESK_SIM_ONLY=ON \
	    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j2 --timeout 900

# The readers, play on the levels the reader accepts, and demos (read, then
# played) fuzzed with libFuzzer (clang, ASan+UBSan), FUZZ_SECONDS each, one
# after the other; FUZZ_TARGETS picks some of them. The corpus grows in $(FUZZ_BUILD)/corpus; every crash, hang or
# blow-up is minimized into tests/fuzz-regressions/, which the sim tests replay.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= level ppm play demo
fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	@status=0; for t in $(FUZZ_TARGETS); do \
	    fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) $(DUNGEON) > $(FUZZ_BUILD)/$$t-run.log 2>&1 || status=1; \
	    grep -E '^(stat::|regression case)' $(FUZZ_BUILD)/$$t-run.log | sed "s/^/$$t: /"; \
	done; \
	[ $$status = 0 ] || { echo "fuzz: findings above; logs in $(FUZZ_BUILD)/*-run.log"; exit 1; }

# Every test: the sanitizer run first, so the last lines are the main run's summary.
check: dungeon check-asan
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 900

# The desktop round (tests/ui/test_desktops.sh) under GNOME's compositor (mutter,
# headless) and KDE's (kwin, a virtual output), each with Xwayland. Run it before every
# push that touches input or the window.
check-desktops: dungeon
	$(call install_missing,$(DESKTOP_PACKAGES))
	bash tests/ui/test_desktops.sh $(BUILD) $(CURDIR) mutter kwin

# Benchmarks in a Release tree of their own: the kernels, then the frames and
# the start-up under a private Xvfb; writes docs/PERFORMANCE.md (bench/run.sh).
BENCH_BUILD ?= build-bench
FRAMES ?= 3000
PROFILED ?= 500
REPS ?= 3
STARTS ?= 9
# After a text is added or changed in the sources: po/vesk.pot made again and every
# po/LANG.po brought up to it; the build fails until the new texts are translated.
po: configure-game
	cmake --build $(BUILD) --target po

bench: deps
	@[ -f $(BENCH_BUILD)/build.ninja ] || cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	FRAMES=$(FRAMES) PROFILED=$(PROFILED) REPS=$(REPS) STARTS=$(STARTS) bash bench/run.sh $(BENCH_BUILD) .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The autoplayer plays the built dungeon from level 0 to the win: at the game's
# steady pace, and as the game plays with it off: at the 11 ms tick, at ragged
# dts (one seed each) and at a very ragged one. The first win is kept as a demo:
# $(BUILD)/vesk $(DUNGEON) --replay $(BUILD)/autoplay.demo
AUTOPLAY_SEEDS ?= 1 2 3
.PHONY: autoplay soak soak-window
autoplay: dungeon
	cmake --build $(BUILD) --target autoplay
	$(BUILD)/tests/autoplay/autoplay --dungeon $(DUNGEON) --demo $(BUILD)/autoplay.demo
	$(BUILD)/tests/autoplay/autoplay --dungeon $(DUNGEON) --dt 0.011
	@for s in $(AUTOPLAY_SEEDS); do \
	    $(BUILD)/tests/autoplay/autoplay --dungeon $(DUNGEON) --ragged $$s 0.008 0.03 || exit 1; done
	$(BUILD)/tests/autoplay/autoplay --dungeon $(DUNGEON) --ragged 11 0.001 0.1

# Random play on every level, SOAK_SECONDS of game time each, every record
# checked after every frame, under AddressSanitizer and UndefinedBehaviorSanitizer.
SOAK_SECONDS ?= 7200
soak: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja -DVESK_SIM_ONLY=ON \
	    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(ASAN_BUILD) --target soak
	$(ASAN_BUILD)/tests/autoplay/soak --source data/levels --seconds $(SOAK_SECONDS)

# The real program under a private Xvfb, driven by xdotool for SOAK_WINDOW_SECONDS.
SOAK_WINDOW_SECONDS ?= 600
soak-window: dungeon
	bash tests/autoplay/soak_window.sh $(BUILD) $(CURDIR) $(SOAK_WINDOW_SECONDS)
