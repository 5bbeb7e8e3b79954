# Balloon hints and the about box: how long a balloon takes from the hint request to
# its painted window, and the share of one core the about box's scroller and
# animated picture take while it is open (and while it is closed).
add_executable(hints_about_bench ${CMAKE_CURRENT_LIST_DIR}/hints_about_bench.cpp)
target_include_directories(hints_about_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(hints_about_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(hints_about_bench PRIVATE zelbar_player benchmark::benchmark Qt6::Widgets Qt6::Test)
