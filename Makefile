# make play  - install what is missing, build, pack the game data and start the game
# make test  - the same set-up, then every test in a normal and a sanitizer build
# make fuzz  - builds the libFuzzer programs with clang and runs each for
#              FUZZ_SECONDS (new inputs in build-fuzz/corpus, faults in
#              build-fuzz/findings; FUZZ_WORK names the folder they work in)
# make install PREFIX=/usr/local - build, then install the game below PREFIX
# make deb   - build, then make the Debian package pixaroon_VERSION_ARCH.deb here

DEBIAN_PACKAGES := build-essential cmake pkg-config \
	libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev \
	libboost-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libexif-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri \
	libgtest-dev libgmock-dev libbenchmark-dev \
	libvorbis-dev libsdl-ttf2.0-dev fonts-dejavu-core \
	libx11-dev xvfb xauth xdotool desktop-file-utils libxdamage-dev python3 openbox \
	dpkg-dev lintian appstream man-db groff-base xdg-utils \
	clang libclang-rt-dev

JOBS ?= $(shell nproc)
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := packageReader iniIncludes imageGate fontCutter waveCheck manifestThumbnail records savedGame
FUZZ_ROOT := $(abspath $(FUZZ_DIR))
# Where the targets write the files they read; a tmpfs folder (/dev/shm/...)
# runs the file-heavy ones several times faster.
FUZZ_WORK ?= $(FUZZ_ROOT)/work
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX ?= /usr/local

.PHONY: play test setup build build-sanitize build-fuzz fuzz data bench measure install deb clean

play: build data
	cd $(BUILD_DIR)/run && ../game/app/pixaroon

test: build build-sanitize
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

setup:
	@missing=$$(for p in $(DEBIAN_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DPIXAROON_SANITIZE=ON -DPIXAROON_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

build-fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXAROON_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each target runs in a working folder of its own (it writes the files it
# reads), growing its corpus from the stored one. Hangs over 5 s, more than
# 1 GB of memory and leaks count as faults.
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_ROOT)/corpus/$$t $(FUZZ_WORK)/$$t $(FUZZ_ROOT)/findings || exit 1; \
		echo "Fuzzing $$t for $(FUZZ_SECONDS) s"; \
		( cd $(FUZZ_WORK)/$$t && \
		  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
		  LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp):print_suppressions=0 \
		  $(FUZZ_ROOT)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
			-rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=$(FUZZ_ROOT)/findings/$$t- \
			$(FUZZ_ROOT)/corpus/$$t $(abspath tests/fuzz/corpus/$$t) ) || exit 1; \
	done

data: build
	cmake --build $(BUILD_DIR) --target game_data

install: build data
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The package is made from the build's installation below /usr; lintian
# looks at it when it is installed.
deb: build data
	rm -f $(BUILD_DIR)/pixaroon_*.deb
	cd $(BUILD_DIR) && cpack -G DEB
	cp $(BUILD_DIR)/pixaroon_*.deb .
	@if command -v lintian >/dev/null; then lintian --fail-on error pixaroon_*.deb; fi

bench: build
	cd $(BUILD_DIR)/bench && for b in ./*_bench; do $$b; done

measure: build data
	python3 tools/measure/measure_idle.py --build $(BUILD_DIR)
	python3 tools/measure/measure_instant.py --build $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
