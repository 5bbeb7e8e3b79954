# Mask files: random mask files read, saved over a copy of themselves and read again.
# The module's sources and the profile-file code under it are compiled into the target
# with the fuzzer's instrumentation.
set(mask_fuzz_sources ${CMAKE_SOURCE_DIR}/src/skineditor/MaskFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/IniFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/IniText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFile.cpp ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LineEnds.cpp ${CMAKE_SOURCE_DIR}/src/platform/LocalFiles.cpp)
add_executable(mask_fuzz ${CMAKE_CURRENT_LIST_DIR}/mask_fuzz.cpp ${mask_fuzz_sources})
target_include_directories(mask_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(mask_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(mask_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(mask_fuzz PRIVATE Qt6::Core Qt6::Gui)
set_target_properties(mask_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
