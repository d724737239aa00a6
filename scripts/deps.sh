# Sourced by the run and test commands: installs with apt what this machine lacks.
# A rerun on a ready machine asks dpkg only, so it costs well under a second.
telv_packages="g++ clang-14 libclang-rt-14-dev cmake ninja-build ccache mold pkg-config
 qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev
 qt6-serialport-dev qt6-multimedia-dev qt6-scxml-dev libgl-dev libglu1-mesa-dev
 xvfb xauth fonts-dejavu-core fonts-liberation2 breeze-icon-theme qt6-svg-dev"

telv_install_deps() {
    local missing="" installed
    # One dpkg query for the whole list; a package dpkg has never heard of is simply not listed.
    # dpkg-query then exits 1, which must not end the callers' `set -e -o pipefail` scripts:
    # on a fresh machine that is the normal case, not an error.
    installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' $telv_packages 2>/dev/null || true; } \
                 | awk '/ install ok installed$/ {printf "%s ", $1}')"
    for p in $telv_packages; do
        [[ "$installed" == *" $p "* ]] || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends $missing
}

telv_ccache_env() {
    # The cache is keyed on paths relative to the checkout, so a fresh clone elsewhere still hits it.
    export CCACHE_BASEDIR="$1"
    export CCACHE_NOHASHDIR=1
    # The compiler's own dependency list identifies the inputs, so a cold cache costs no extra
    # preprocessor run per file.
    export CCACHE_DEPEND=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
}

telv_jobs() {
    local n; n=$(nproc 2>/dev/null || echo 2)
    # Sanitizer builds of Qt code are memory hungry; keep a margin on small machines.
    echo "$n"
}

# Configures the sanitizer build in folder $2 from checkout $1. clang compiles this code base in
# about half the time g++ takes (the tests' precompiled header is read lazily, not loaded whole
# into every compile), with the same AddressSanitizer and UndefinedBehaviorSanitizer checks.
# A configured folder regenerates itself when a CMakeLists changes, so it is configured again
# only when these settings differ from the ones it was made with.
telv_configure_asan() {
    local configure=(-G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
                     -DTELV_SANITIZE=ON -DTELV_BUILD_TESTS=ON -DTELV_SHARED_LIBS=ON)
    if [ ! -f "$2/build.ninja" ] || [ "$(cat "$2/.telv-configure" 2>/dev/null)" != "${configure[*]}" ]; then
        # A folder made with other settings (another compiler) starts afresh: on a compiler
        # change CMake deletes its cache and configures again without the options given here,
        # which would leave a build with no sanitizers at all.
        rm -rf "$2/CMakeCache.txt" "$2/CMakeFiles"
        cmake -S "$1" -B "$2" "${configure[@]}" >/dev/null
        echo "${configure[*]}" > "$2/.telv-configure"
    fi
}

# The environment every sanitizer test run uses (scripts/test, scripts/stress-tests): headless
# Qt, leak checks, a stop on the first undefined behaviour, and Qt Test's function time-out
# beyond ctest's. clang 14's runtime misreads glibc 2.36's table of dynamic thread-local
# storage when it tracks it through __tls_get_addr: the leak check at exit then
# reads a bogus range and dies ("Tracer caught signal 11") after every case has passed, in some
# programs every time. Not tracking it leaves the static storage and every stack scanned.
telv_test_env() {
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
    export LSAN_OPTIONS="suppressions=$1/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # Qt Test's own bound on a test function (300 s) is meant per function, but Qt 6.4's
    # watchdog, on a machine starved of processor, misses the hand-over from one function to
    # the next and aborts a program that has run 300 s in all. ctest's time-out (600 s a
    # program, telv_ctest) names the program that overran: Qt Test's is set beyond it, so that
    # ctest's is the one that fires.
    export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-900000}
}

# Runs the tests of build folder $1 (the rest goes to ctest) with the cores shared out: each test
# program asks for its share of a core (cmake/Telv.cmake, telv_test), and ctest starts one only
# while the shares of those running leave room for it. The programs that mostly wait run two
# to a core beside the ones that compute, and no more computing programs run at once than there
# are cores.
telv_ctest() {
    local build=$1 per_core slots
    shift
    per_core=$(sed -n 's/^TELV_TEST_CORE_SLOTS:[A-Z]*=//p' "$build/CMakeCache.txt")
    slots=$(($(telv_jobs) * ${per_core:-1}))
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"cores": [{"id": "0", "slots": %d}]}]}\n' \
        "$slots" > "$build/test-cores.json"
    (cd "$build" && ctest --output-on-failure -j "$slots" --resource-spec-file "$build/test-cores.json" \
        --timeout 600 "$@")
}
