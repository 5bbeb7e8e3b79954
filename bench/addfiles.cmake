# Adding a folder tree of 10,000 MP3 files by the add-files window's scan, against
# find plus the playlist's own load of the same files.
add_executable(addfiles_bench ${CMAKE_CURRENT_LIST_DIR}/addfiles_bench.cpp)
target_compile_options(addfiles_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(addfiles_bench PRIVATE zelbar_bench_player benchmark::benchmark)
