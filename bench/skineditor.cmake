# The skin editor: its start to the main window shown, and opening an 800 x 600 mask
# for editing, through the real windows.
add_executable(skineditor_bench ${CMAKE_CURRENT_LIST_DIR}/skineditor_bench.cpp)
target_include_directories(skineditor_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(skineditor_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(skineditor_bench PRIVATE zelbar_skineditor benchmark::benchmark Qt6::Test)
