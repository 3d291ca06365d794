# Mirelo: `make run` to play, `make test` to build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run run-server test bench clean

all: build

deps:
	./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/mirelo $(ARGS)

# The game server for development, on the address the shipped settings point the game at.
SERVER_DATA ?= $(HOME)/.local/share/mirelo-server
run-server: build
	./$(BUILD)/mirelo-server --data-dir $(SERVER_DATA) --port 8080

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/frame_cost

clean:
	rm -rf $(BUILD)
