# The memory of one playlist row in the playlist window's list box beside the same
# texts in a plain list of strings, and the player's end during the load of a playlist
# of 577,000 stream rows (the 50 MB "Zelbar.M3U").
add_executable(playlist_rows_bench ${CMAKE_CURRENT_LIST_DIR}/playlist_rows_bench.cpp)
target_compile_options(playlist_rows_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(playlist_rows_bench PRIVATE zelbar_bench_player benchmark::benchmark)
