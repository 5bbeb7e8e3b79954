# Playlist loading: an M3U of 10,000 tagged MP3 files read into rows.
add_executable(playlist_bench ${CMAKE_CURRENT_LIST_DIR}/playlist_bench.cpp)
target_compile_options(playlist_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(playlist_bench PRIVATE zelbar_player zelbar_bench_files benchmark::benchmark)
