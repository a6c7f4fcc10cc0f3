# Record formats: the interface stream's layout and its widget classes, the picture-name tables,
# the sound list, the configuration records and the save record.
target_sources(zorbrix_stream PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/framework_errors.h
    ${CMAKE_CURRENT_LIST_DIR}/value_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/value_text.h
    ${CMAKE_CURRENT_LIST_DIR}/interface_classes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interface_classes.h
    ${CMAKE_CURRENT_LIST_DIR}/interface_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interface_stream.h
    ${CMAKE_CURRENT_LIST_DIR}/pixset_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixset_names.h
    ${CMAKE_CURRENT_LIST_DIR}/sound_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_list.h
    ${CMAKE_CURRENT_LIST_DIR}/config_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config_records.h
    ${CMAKE_CURRENT_LIST_DIR}/save_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_record.h)
# The plain-file interface stream checks the picture-name file's name with the platform's rule
# for names taken from data.
target_link_libraries(zorbrix_stream PUBLIC zorbrix_platform_system)
