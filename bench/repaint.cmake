# Repainting the shown bar while a song plays: 100 ticks of the VU meter timer with
# changing levels, the CPU time and the thread-pool tasks the paints start.
add_executable(repaint_bench ${CMAKE_CURRENT_LIST_DIR}/repaint_bench.cpp)
target_compile_options(repaint_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(repaint_bench PRIVATE zelbar_bench_player benchmark::benchmark ${CMAKE_DL_LIBS})
# The bench's own QThreadPool::start, which counts the tasks before passing them on,
# must be the one Qt's libraries call.
set_target_properties(repaint_bench PROPERTIES ENABLE_EXPORTS ON)
