# Bitmap files of masks: random files read as a Windows bitmap, and the outline of what
# they give. The reader and the outline are compiled into the target with the fuzzer's
# instrumentation; Qt's own bitmap decoder is not.
add_executable(bitmap_fuzz ${CMAKE_CURRENT_LIST_DIR}/bitmap_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/widgets/BitmapFile.cpp ${CMAKE_SOURCE_DIR}/src/widgets/MaskedPicture.cpp
  ${CMAKE_SOURCE_DIR}/src/widgets/WindowShapeBitmap.cpp ${CMAKE_SOURCE_DIR}/src/platform/WinColor.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ClassLibError.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text/LocalText.cpp ${CMAKE_SOURCE_DIR}/src/platform/LocalFiles.cpp)
target_include_directories(bitmap_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(bitmap_fuzz PRIVATE ${ZELBAR_WARNINGS} -g -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(bitmap_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(bitmap_fuzz PRIVATE Qt6::Core Qt6::Gui)
set_target_properties(bitmap_fuzz PROPERTIES AUTOMOC OFF
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
