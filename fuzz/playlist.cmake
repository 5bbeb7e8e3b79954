# Playlist files: random M3U and PLS text read beside a fixed set of files, written
# back as M3U and read again. The readers' sources, and the MPEG information module
# that the display names come from, are compiled into the target with the fuzzer's
# instrumentation.
file(GLOB playlist_fuzz_mpeginfo CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/mpeginfo/*.cpp)
set(playlist_fuzz_sources ${CMAKE_SOURCE_DIR}/src/player/formats/PlaylistFiles.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/LocalFiles.cpp ${playlist_fuzz_mpeginfo})
add_executable(playlist_fuzz ${CMAKE_CURRENT_LIST_DIR}/playlist_fuzz.cpp ${playlist_fuzz_sources})
target_include_directories(playlist_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(playlist_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(playlist_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(playlist_fuzz PRIVATE Qt6::Core)
set_target_properties(playlist_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
