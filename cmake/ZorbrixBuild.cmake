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

# Build type "Sanitize": AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first
# report so a test cannot pass over undefined behaviour.
set(ZORBRIX_SANITIZE_FLAGS "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all")
set(CMAKE_C_FLAGS_SANITIZE "${ZORBRIX_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_SANITIZE "${ZORBRIX_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)

if(ZORBRIX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZORBRIX_FUZZ needs clang (use the 'fuzz' preset)")
    endif()
    add_compile_options(-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(fuzzers)
endif()

find_package(PkgConfig REQUIRED)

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
endfunction()
