# Profile files: reading a settings file and damaged 10 MB files, and the save at exit
# (every key written straight into the file), beside QSettings reading the same files.
add_executable(platform_bench ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp)
target_include_directories(platform_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_bench PRIVATE ${ZELBAR_WARNINGS})
target_link_libraries(platform_bench PRIVATE zelbar_platform benchmark::benchmark Qt6::Core)
