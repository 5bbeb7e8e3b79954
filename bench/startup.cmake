# The toolkit's floor for bench/startup.sh and bench/player_cpu.sh: a blank Qt window.
add_executable(blank_window ${CMAKE_CURRENT_LIST_DIR}/blank_window.cpp)
target_compile_options(blank_window PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(blank_window PRIVATE Qt6::Widgets)
