# Playlist loading: an M3U of 10,000 tagged MP3 files read into rows.
add_executable(playlist_bench ${CMAKE_CURRENT_LIST_DIR}/playlist_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/Fixtures.cpp)
target_include_directories(playlist_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_compile_options(playlist_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(playlist_bench PRIVATE zelbar_player benchmark::benchmark GTest::gtest)
