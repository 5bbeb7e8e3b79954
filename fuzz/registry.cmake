# The registry store: random store files read key by key, then random writes and
# deletes whose results are read back, and every value not touched read again. The
# store's sources are compiled into the target with the fuzzer's instrumentation.
set(registry_fuzz_sources ${CMAKE_SOURCE_DIR}/src/platform/Registry.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/IniText.cpp ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/ProgramFolder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp ${CMAKE_SOURCE_DIR}/src/platform/LocalFiles.cpp)
add_executable(registry_fuzz ${CMAKE_CURRENT_LIST_DIR}/registry_fuzz.cpp ${registry_fuzz_sources})
target_include_directories(registry_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(registry_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(registry_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(registry_fuzz PRIVATE Qt6::Core)
set_target_properties(registry_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
