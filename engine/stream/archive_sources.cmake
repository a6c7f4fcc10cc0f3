# The archive and its record stream, typed data fields, the stream header and the level stream.
target_sources(zorbrix_stream PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/name_hash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mission_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hash_collection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stream_utils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gp_bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/archive_builder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_archive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stream_header.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_stream_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_fields.cpp)
target_link_libraries(zorbrix_stream PUBLIC zorbrix_platform_graphics)
