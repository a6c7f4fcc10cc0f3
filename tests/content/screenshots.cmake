# Writes headless screenshots of every form of the content archive (OUT_DIR/forms/<form>.png)
# and of the first level of every level pack in RESOURCE_DIR (OUT_DIR/<pack>_level1.png), and
# prints the size of every archive, so a reviewer finds the look of all menus and packs in one
# folder. Run as: cmake -DVIEWER=... -DRESOURCE_DIR=... -DOUT_DIR=... -P screenshots.cmake
foreach(var VIEWER RESOURCE_DIR OUT_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "screenshots.cmake needs -D${var}=...")
    endif()
endforeach()
file(MAKE_DIRECTORY ${OUT_DIR})
file(GLOB packs ${RESOURCE_DIR}/*.ig)
file(GLOB archives ${RESOURCE_DIR}/*.ig ${RESOURCE_DIR}/*.bif)
list(SORT packs)
list(SORT archives)
if(NOT packs)
    message(FATAL_ERROR "no level packs in ${RESOURCE_DIR}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            ${VIEWER} --forms ${RESOURCE_DIR}/Demo2.bif --headless --snapshot-dir ${OUT_DIR}/forms
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "no screenshots of the forms: ${out}${err}")
endif()
file(GLOB form_shots ${OUT_DIR}/forms/*.png)
list(LENGTH form_shots form_count)
message(STATUS "screenshots of ${form_count} forms in ${OUT_DIR}/forms")
foreach(pack IN LISTS packs)
    get_filename_component(base ${pack} NAME_WE)
    set(shot ${OUT_DIR}/${base}_level1.png)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                ${VIEWER} ${pack} --ticks 60 --headless --snapshot ${shot}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${shot})
        message(FATAL_ERROR "no screenshot of ${base}: ${err}")
    endif()
    message(STATUS "screenshot ${shot}")
endforeach()
set(total 0)
foreach(archive IN LISTS archives)
    file(SIZE ${archive} size)
    math(EXPR total "${total} + ${size}")
    get_filename_component(name ${archive} NAME)
    message(STATUS "archive ${name}: ${size} bytes")
endforeach()
message(STATUS "archives in all: ${total} bytes")
