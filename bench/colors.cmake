# The theme colours: ApplyColors over the seven windows it paints, with the repaint
# that follows, as a change in the Preferences or a random pair per song costs it.
add_executable(colors_bench ${CMAKE_CURRENT_LIST_DIR}/colors_bench.cpp)
target_compile_options(colors_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(colors_bench PRIVATE zelbar_bench_player benchmark::benchmark)
