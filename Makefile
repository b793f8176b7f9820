# make play  - install what is missing, build, pack the game data and start the game
# make test  - the same set-up, then every test in a normal and a sanitizer build
# make install PREFIX=/usr/local - build, then install the game below PREFIX

DEBIAN_PACKAGES := build-essential cmake pkg-config \
	libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev \
	libboost-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libexif-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri \
	libgtest-dev libgmock-dev libbenchmark-dev \
	libvorbis-dev libsdl-ttf2.0-dev fonts-dejavu-core \
	libx11-dev xvfb xauth xdotool desktop-file-utils

JOBS ?= $(shell nproc)
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX ?= /usr/local

.PHONY: play test setup build build-sanitize data bench install clean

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

data: build
	cmake --build $(BUILD_DIR) --target game_data

install: build data
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	cd $(BUILD_DIR)/bench && for b in ./*_bench; do $$b; done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
