# MPEG file information: random files through SetFileName, random templates through
# FormatText. The module's sources are compiled into the target with the fuzzer's
# instrumentation; the normal library is built without it.
file(GLOB mpeginfo_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/mpeginfo/*.cpp)
add_executable(mpeginfo_fuzz ${CMAKE_CURRENT_LIST_DIR}/mpeginfo_fuzz.cpp ${mpeginfo_fuzz_sources})
target_include_directories(mpeginfo_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(mpeginfo_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(mpeginfo_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
set_target_properties(mpeginfo_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
