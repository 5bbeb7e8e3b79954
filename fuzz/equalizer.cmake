# Equalizer presets: random preset files read, written and read again, with the band
# table made from each. The preset's sources are compiled into the target with the
# fuzzer's instrumentation.
set(equalizer_fuzz_sources ${CMAKE_SOURCE_DIR}/src/player/formats/EqualizerPreset.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp)
add_executable(equalizer_fuzz ${CMAKE_CURRENT_LIST_DIR}/equalizer_fuzz.cpp
  ${equalizer_fuzz_sources})
target_include_directories(equalizer_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(equalizer_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(equalizer_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(equalizer_fuzz PRIVATE Qt6::Core)
set_target_properties(equalizer_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
