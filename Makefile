# Mirelo: `make run` to play, `make test` to build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = json_text player_record config_tables node_template replay_line native_callback gif_image
# Any report fails the run; leaks are checked at exit (libraries' own leaks are listed in lsan.supp).
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0

.PHONY: all deps build run run-server test test-sanitize fuzz bench clean

all: build

deps:
	./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/mirelo $(ARGS)

# The game server for development, on the address the shipped settings point the game at; it also
# serves server/static (an example promotion list: MIRELO_PROMOTION_LIST_URL=http://127.0.0.1:8080/static/promotion.json).
SERVER_DATA ?= $(HOME)/.local/share/mirelo-server
run-server: build
	./$(BUILD)/mirelo-server --data-dir $(SERVER_DATA) --port 8080 --static server/static

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it after `test`).
# At -O1 with line tables only: about half the compile time of -O2 -g, and every report still names
# the file and line.
SANITIZE_CMAKE_FLAGS = "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(CMAKE_FLAGS) $(SANITIZE_CMAKE_FLAGS) -DMIRELO_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (clang, libFuzzer), one after the other; new inputs collect in
# $(FUZZ_BUILD)/corpus, crashes in $(FUZZ_BUILD) as crash-* files. Copy a crash into the target's
# seed corpus under tests/fuzz/corpus once it is fixed.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DMIRELO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
		(cd $(FUZZ_BUILD) && $(SANITIZE_ENV) ./tests/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
			corpus/$$t $(CURDIR)/tests/fuzz/corpus/$$t) || exit 1; \
	done

bench: build
	./$(BUILD)/bench/frame_cost

clean:
	rm -rf $(BUILD) $(BUILD)-android-host
