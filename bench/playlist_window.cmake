# The playlist window: an M3U of 10,000 tagged MP3 files loaded into the real list box
# through TForm3::LoadM3U, and the resident memory with those rows.
add_executable(playlist_window_bench ${CMAKE_CURRENT_LIST_DIR}/playlist_window_bench.cpp)
target_compile_options(playlist_window_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(playlist_window_bench PRIVATE zelbar_bench_player benchmark::benchmark)
