# MPEG file information: SetFileName over 10,000 files against the cost of opening
# them and reading their ends, and against mediainfo or ffprobe when installed.
add_executable(mpeginfo_bench ${CMAKE_CURRENT_LIST_DIR}/mpeginfo_bench.cpp)
target_compile_options(mpeginfo_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(mpeginfo_bench PRIVATE zelbar_mpeginfo zelbar_bench_files benchmark::benchmark)
