# Profile files: random file text through the line model under IniFile and the
# registry store, with writes and deletes whose results are checked.
set(platform_fuzz_sources ${CMAKE_SOURCE_DIR}/src/platform/IniText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/IniFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp)
add_executable(platform_fuzz ${CMAKE_CURRENT_LIST_DIR}/platform_fuzz.cpp ${platform_fuzz_sources})
target_include_directories(platform_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(platform_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(platform_fuzz PRIVATE Qt6::Core)
set_target_properties(platform_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
