# Statistics files: random files read, the rows' columns and counts taken, both sorts
# run, and what was read written and read again. The statistics sources are compiled
# into the target with the fuzzer's instrumentation, with the playlist rows' module
# that tells a stream's URL from a path (and the MPEG information module it uses).
file(GLOB statistics_fuzz_mpeginfo CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/mpeginfo/*.cpp)
set(statistics_fuzz_sources ${CMAKE_SOURCE_DIR}/src/player/formats/StatisticsFile.cpp
  ${CMAKE_SOURCE_DIR}/src/player/formats/PlaylistFiles.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp ${CMAKE_SOURCE_DIR}/src/platform/LocalFiles.cpp
  ${statistics_fuzz_mpeginfo})
add_executable(statistics_fuzz ${CMAKE_CURRENT_LIST_DIR}/statistics_fuzz.cpp
  ${statistics_fuzz_sources})
target_include_directories(statistics_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(statistics_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(statistics_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(statistics_fuzz PRIVATE Qt6::Core)
set_target_properties(statistics_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
