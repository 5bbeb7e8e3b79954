# Named colour pairs ("ZBColors.mnu"): random colour files listed, their pairs read,
# an entry added and one removed. The module's sources and the file code under it are
# compiled into the target with the fuzzer's instrumentation.
set(bestcolors_fuzz_sources ${CMAKE_SOURCE_DIR}/src/player/formats/BestColors.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/IniFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/IniText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp)
add_executable(bestcolors_fuzz ${CMAKE_CURRENT_LIST_DIR}/bestcolors_fuzz.cpp ${bestcolors_fuzz_sources})
target_include_directories(bestcolors_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(bestcolors_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(bestcolors_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(bestcolors_fuzz PRIVATE Qt6::Core)
set_target_properties(bestcolors_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
