# Fails when two folders of telv_core include each other, other than the pairs the design keeps
# (the decoder owns the user-defined-data decoder; the record's field names live with the
# exports). A helper that a lower folder needs moves down to it instead.
# Run as: cmake -DSOURCE_DIR=<source root> -P checkincludecycles.cmake
cmake_minimum_required(VERSION 3.16)
set(_allowed "decoding udd" "decoding export"
    # The recording reader still asks the conversions' record probes; they move to the reader.
    "convert export")

file(GLOB _lists RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*/CMakeLists.txt)
set(_core)
foreach(_l ${_lists})
    file(READ ${SOURCE_DIR}/${_l} _text)
    if(_text MATCHES "telv_folder_sources\\(telv_core")
        get_filename_component(_dir ${_l} DIRECTORY)
        list(APPEND _core ${_dir})
    endif()
endforeach()

# For each folder, the core folders its own sources include, and one file that does.
foreach(_a ${_core})
    file(GLOB _files ${SOURCE_DIR}/${_a}/*.cpp ${SOURCE_DIR}/${_a}/*.h)
    set(_uses_${_a})
    foreach(_f ${_files})
        file(STRINGS ${_f} _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
        foreach(_i ${_includes})
            string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*" "\\1" _b "${_i}")
            if(NOT _b STREQUAL _a AND _b IN_LIST _core AND NOT _b IN_LIST _uses_${_a})
                list(APPEND _uses_${_a} ${_b})
                file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_f})
                set(_via_${_a}_${_b} ${_rel})
            endif()
        endforeach()
    endforeach()
endforeach()

set(_cycles)
foreach(_a ${_core})
    foreach(_b ${_uses_${_a}})
        if(_a STRLESS _b AND _a IN_LIST _uses_${_b})
            if(NOT "${_a} ${_b}" IN_LIST _allowed)
                list(APPEND _cycles "${_a} <-> ${_b} (${_via_${_a}_${_b}}, ${_via_${_b}_${_a}})")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH _core _n)
if(_n LESS 10)
    message(FATAL_ERROR "found only ${_n} core folders under ${SOURCE_DIR}: ${_core}")
endif()
if(_cycles)
    string(REPLACE ";" "\n  " _text "${_cycles}")
    message(FATAL_ERROR "core folders that include each other:\n  ${_text}")
endif()
message(STATUS "no include cycles between the ${_n} core folders")
