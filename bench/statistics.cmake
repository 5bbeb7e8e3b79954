# Statistics: "Sort By Number" and counting one song over 10,000 rows in the window's list.
add_executable(statistics_bench ${CMAKE_CURRENT_LIST_DIR}/statistics_bench.cpp)
target_include_directories(statistics_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(statistics_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(statistics_bench PRIVATE zelbar_player benchmark::benchmark)
