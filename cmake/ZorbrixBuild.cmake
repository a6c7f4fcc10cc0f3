# Shared build settings and the helpers every folder uses to declare its
# tests, fuzz targets and benchmarks.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
# GCC 12 at -O3 reports impossible overlaps, overflows and uninitialised reads inside libstdc++'s
# own string and vector code once it is inlined ("literal" + std::string, vector::insert of a few
# bytes, strings in aggregates): faults of that compiler's middle end, mended in GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict> $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overflow>
                        $<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
endif()
if(ZORBRIX_WERROR)
    add_compile_options(-Werror)
endif()

# lld links the large test programs of the sanitizer build several times faster than ld.bfd.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZORBRIX_HAVE_LLD)
if(ZORBRIX_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Build type "Sanitize": AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first
# report so a test cannot pass over undefined behaviour. Line tables (-g1) are all the reports'
# stack traces need; full debug information takes up to three times as long to compile.
set(ZORBRIX_SANITIZE_FLAGS "-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all")
set(CMAKE_C_FLAGS_SANITIZE "${ZORBRIX_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_SANITIZE "${ZORBRIX_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)

if(ZORBRIX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZORBRIX_FUZZ needs clang (use the 'fuzz' preset)")
    endif()
    add_compile_options(-g1 -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(fuzzers)
endif()

find_package(PkgConfig REQUIRED)

# "benchmarks" builds every benchmark program; the CI's optimised stage builds only these, the
# programs and the tests it runs itself.
if(ZORBRIX_TESTS AND NOT ZORBRIX_FUZZ)
    add_custom_target(benchmarks)
endif()

# zorbrix_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS window ...])
# One GoogleTest executable, registered with CTest under NAME. Tests run from the
# build's bin folder so that relative folders are never assumed.
function(zorbrix_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    if(ZORBRIX_FUZZ OR NOT ZORBRIX_TESTS)
        return()
    endif()
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ZORBRIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZORBRIX_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        TIMEOUT 600)
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    # Tests that drive a real window with real input wait on the X server and the pointer: with
    # other tests competing for the cores their timing slips, so they run one at a time.
    if("window" IN_LIST ARG_LABELS)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

# zorbrix_fuzzer(NAME SOURCES fuzz.cpp LIBS lib...)
# A libFuzzer target, built only in the fuzz configuration (target "fuzzers").
function(zorbrix_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ZORBRIX_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
endfunction()

# zorbrix_benchmark(NAME SOURCES a.cpp LIBS lib...)
# A Google Benchmark program in the build's bench folder; scripts/bench.sh runs them all.
function(zorbrix_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(ZORBRIX_FUZZ OR NOT ZORBRIX_TESTS)
        return()
    endif()
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    # Benchmarks run by hand from any folder: they find the build's programs and Resource here.
    target_compile_definitions(${name} PRIVATE ZORBRIX_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(benchmarks ${name})
endfunction()

# zorbrix_programs_target(FOLDER...)
# Target "programs": every program, shared library and generated file that the default build
# makes in FOLDER and below, without the tests and benchmarks.
function(zorbrix_programs_target)
    set(wanted EXECUTABLE SHARED_LIBRARY MODULE_LIBRARY UTILITY)
    set(folders ${ARGN})
    set(programs "")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
            if(type IN_LIST wanted AND NOT excluded)
                list(APPEND programs ${target})
            endif()
        endforeach()
    endwhile()
    add_custom_target(programs)
    if(programs)
        add_dependencies(programs ${programs})
    endif()
endfunction()
