# Helpers shared by the folders' CMakeLists.

# A library that the folders fill with target_sources (static, or shared with
# TELV_SHARED_LIBS unless STATIC is given); it starts from an empty source so it configures
# before any folder has added code.
function(telv_library name)
    cmake_parse_arguments(L "STATIC" "" "" ${ARGN})
    set(_anchor ${CMAKE_BINARY_DIR}/generated/${name}_anchor.cpp)
    if(NOT EXISTS ${_anchor})
        file(WRITE ${_anchor} "// Anchors the ${name} target; the folders add the code.\n")
    endif()
    if(TELV_SHARED_LIBS AND NOT L_STATIC)
        add_library(${name} SHARED ${_anchor})
        # Nothing is exported selectively; without the <name>_EXPORTS define the objects
        # compile exactly as for the static build and come from the compiler cache.
        set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    else()
        add_library(${name} STATIC ${_anchor})
    endif()
    # A deferred call reads its arguments when it runs; EVAL fixes them now.
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL telv_stamp_anchor [[${name}]] [[${_anchor}]])")
endfunction()

# AUTOMOC in an existing build tree reruns only when a file it scanned before changes, so it
# misses classes added to a target later (a merge, a new folder). The anchor carries a digest
# of the target's file list, rewritten only when that list changes, to make it rerun exactly then.
function(telv_stamp_anchor target anchor)
    get_target_property(_src ${target} SOURCES)
    string(SHA1 _digest "${_src}")
    file(CONFIGURE OUTPUT ${anchor}
         CONTENT "// Anchors the ${target} target; the folders add the code.\n// files: ${_digest}\n")
endfunction()

# Adds every .cpp and .h of the calling folder (not its subfolders) to a target.
function(telv_folder_sources target)
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                     ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(REMOVE_ITEM _src ${ARGN})
    if(_src)
        target_sources(${target} PRIVATE ${_src})
    endif()
endfunction()

# A Qt Test executable under CTest: telv_test(tst_topic [XVFB] [WAITS] [SHARDS n] [LIBS lib...]
# [SOURCES extra...]). Tests run with the offscreen platform; XVFB runs one under a virtual X
# server with xcb, for views that need an OpenGL context. SHARDS registers a long program as n
# CTest entries, each running every n-th of its cases (its main is TELV_SHARDED_MAIN, from
# tests/common/shardedmain.h), so they run side by side.
# WAITS marks a program that spends most of its time waiting (for the test device, a time-out,
# a pause the device needs) rather than computing: it asks for one of a core's
# TELV_TEST_CORE_SLOTS slots instead of all of them, so the test command runs two of them to a
# core beside the computing ones. Not more: such a program still computes a fifth to a third of
# its time, and packing them tighter made every program's processor time grow more than it
# saved. The shares count only when ctest is given a resource file (scripts/test writes one);
# a plain ctest -j runs every program as one job.
set(TELV_TEST_CORE_SLOTS 2 CACHE STRING "Slots a core is shared out in when the tests run")
# A share lists its program's cases by running the program again (QProcess). The thread
# checker's build turns that off: there every sharded program is one CTest entry running all
# its cases, with no child process of its own.
option(TELV_TEST_SHARDING "Register SHARDS programs as several CTest entries" ON)
function(telv_test name)
    cmake_parse_arguments(T "XVFB;WAITS" "SHARDS" "LIBS;SOURCES" ${ARGN})
    get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(_target ${_folder}_${name})
    # Paths relative to the folder the test runs in, so the compile does not depend on where
    # the checkout lies (and a clone elsewhere still hits the compiler cache).
    file(RELATIVE_PATH _rel_src ${CMAKE_BINARY_DIR}/tests/${_folder} ${CMAKE_SOURCE_DIR})
    add_executable(${_target} ${name}.cpp ${T_SOURCES})
    set_target_properties(${_target} PROPERTIES OUTPUT_NAME ${name}
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${_folder})
    target_link_libraries(${_target} PRIVATE telv_test_common ${T_LIBS})
    # Every test compiles with the same definitions (the folders lie at one depth, so the
    # relative paths agree), so one precompiled header serves them all.
    set(_pch telv_test_pch)
    if(NOT TARGET ${_pch})
        add_executable(${_pch} ${CMAKE_SOURCE_DIR}/cmake/pch_test_main.cpp)
        set_target_properties(${_pch} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${_pch} PRIVATE telv_test_common)
        target_precompile_headers(${_pch} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_test.h)
        target_compile_options(${_pch} PRIVATE ${TELV_TEST_OPTIMIZE})
        target_compile_definitions(${_pch} PRIVATE TELV_TEST_DATA="${_rel_src}/tests/data"
                                   TELV_SOURCE_DIR="${_rel_src}")
    endif()
    target_precompile_headers(${_target} REUSE_FROM ${_pch})
    target_compile_options(${_target} PRIVATE ${TELV_TEST_OPTIMIZE})
    # A test declares its classes in its own .cpp and includes the .moc itself (helpers with
    # signals live in the test libraries). moc of that one file, without following its
    # includes, takes a fraction of a second; AUTOMOC reads every header behind every test.
    set_target_properties(${_target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set(_mocdir ${CMAKE_CURRENT_BINARY_DIR}/${_target}_autogen/include)
    add_custom_command(OUTPUT ${_mocdir}/${name}.moc
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_mocdir}
        COMMAND Qt6::moc ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp -o ${_mocdir}/${name}.moc
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp Qt6::moc
        VERBATIM)
    target_sources(${_target} PRIVATE ${_mocdir}/${name}.moc)
    set_source_files_properties(${_mocdir}/${name}.moc PROPERTIES HEADER_FILE_ONLY ON)
    target_include_directories(${_target} BEFORE PRIVATE ${_mocdir})
    target_compile_definitions(${_target} PRIVATE
        TELV_TEST_DATA="${_rel_src}/tests/data"
        TELV_SOURCE_DIR="${_rel_src}")
    if(NOT T_SHARDS OR NOT TELV_TEST_SHARDING)
        set(T_SHARDS 1)
    endif()
    foreach(_k RANGE 1 ${T_SHARDS})
        set(_test ${_folder}/${name})
        set(_platform offscreen)
        if(T_XVFB)
            set(_platform xcb)
        endif()
        set(_env QT_QPA_PLATFORM=${_platform})
        if(T_SHARDS GREATER 1)
            set(_test ${_folder}/${name}/${_k})
            list(APPEND _env TELV_TEST_SHARD=${_k}/${T_SHARDS})
        endif()
        if(T_XVFB)
            add_test(NAME ${_test}
                     COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${_target}>)
        else()
            add_test(NAME ${_test} COMMAND ${_target})
        endif()
        set_tests_properties(${_test} PROPERTIES ENVIRONMENT "${_env}")
        if(T_WAITS)
            set_tests_properties(${_test} PROPERTIES RESOURCE_GROUPS "cores:1")
        else()
            set_tests_properties(${_test} PROPERTIES RESOURCE_GROUPS "cores:${TELV_TEST_CORE_SLOTS}")
        endif()
        set_tests_properties(${_test} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${_folder})
    endforeach()
endfunction()

# A benchmark program, built like the rest; run it from a Release build for meaningful rates.
function(telv_bench name)
    add_executable(${name} ${name}.cpp ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE telv_core)
endfunction()
