# Masks in the player: reading an 800 x 600 back picture, building its outline, the
# whole LoadMask of a mask with it, and switching the face between bar and skinned
# window.
add_executable(mask_bench ${CMAKE_CURRENT_LIST_DIR}/mask_bench.cpp)
target_compile_options(mask_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(mask_bench PRIVATE zelbar_bench_player benchmark::benchmark)
