# Shared build helpers: warnings, sanitizers and the test registration.

set(ZELBAR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)

# zelbar_library(NAME folder-of-sources [PCH_FROM LIBRARY] LIBS ...): one library
# target per source folder, built from every .cpp in it. PCH_FROM names a library
# compiled with the same flags, whose precompiled header this one uses.
function(zelbar_library name)
  cmake_parse_arguments(ARG "" "PCH_FROM" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${ZELBAR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zelbar_sanitize(${name})
  if(ARG_PCH_FROM)
    zelbar_precompile_from(${name} ${ARG_PCH_FROM})
  else()
    zelbar_precompile(${name})
  endif()
endfunction()

# zelbar_precompile(TARGET [HEADER...]): with ZELBAR_PCH, the target's C++ files are
# compiled after the system headers of cmake/precompiled.h (and the headers given),
# precompiled once for the target. For a target of several files: making the
# precompiled header costs about what parsing it costs four files.
function(zelbar_precompile target)
  if(ZELBAR_PCH)
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/precompiled.h>" ${ARGN})
  endif()
endfunction()

# zelbar_precompile_from(TARGET OWNER): TARGET, compiled with the same flags and
# definitions as OWNER, uses OWNER's precompiled header instead of making its own
# (a precompiled header is some 200 MB on disk and a quarter minute of compile).
function(zelbar_precompile_from target owner)
  if(ZELBAR_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# The sanitizers' build compiles at -O1, which they are made for, with line tables
# only, which is what their reports need: instrumented code at -O2 with full debug
# information takes twice as long to build.
function(zelbar_sanitize target)
  if(ZELBAR_SANITIZE)
    target_compile_options(${target} PRIVATE -O1 -g1
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# zelbar_tests(LIBS ...): one GoogleTest executable per *_test.cpp of the current
# folder, linked against the libraries under test and registered with CTest.
# A test file may name extra labels in a line "// labels: xvfb" (or "realtime").
function(zelbar_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # The tests of one call share their flags, and so one precompiled header: the
  # first test's, with the test frameworks' headers beside the system's; not worth
  # making for fewer than four tests.
  set(pch_owner "")
  list(LENGTH tests test_count)
  set(precompile OFF)
  if(ZELBAR_PCH AND test_count GREATER_EQUAL 4)
    set(precompile ON)
  endif()
  foreach(test_source ${tests})
    get_filename_component(base ${test_source} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${test_source})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    # Test code is compiled for a quick build: light optimisation and line tables
    # only (enough for the sanitizers' and debuggers' stack traces).
    target_compile_options(${target} PRIVATE ${ZELBAR_WARNINGS} -O1 -g1)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} zelbar_test_support GTest::gtest GTest::gtest_main GTest::gmock Qt6::Test)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      ZELBAR_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
      ZELBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    zelbar_sanitize(${target})
    if(precompile)
      if(pch_owner)
        zelbar_precompile_from(${target} ${pch_owner})
      else()
        zelbar_precompile(${target} <gtest/gtest.h> <QTest>)
        set(pch_owner ${target})
      endif()
      # The file that the Qt code generator makes for a test is empty unless the test
      # declares a QObject: it is compiled without the header, whose loading alone
      # would take most of a second.
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELBAR_TEST=1"
      TIMEOUT 300)
    # Tests labelled xvfb use the one X display of the run (pointer, screen, window
    # manager): they take turns on it, also under ctest -j.
    file(STRINGS ${test_source} label_lines REGEX "^// labels: ")
    if(label_lines)
      list(GET label_lines 0 label_line)
      string(REGEX REPLACE "^// labels: *" "" labels "${label_line}")
      string(REGEX REPLACE "[ ,]+" ";" labels "${labels}")
      set_tests_properties(${target} PROPERTIES LABELS "${labels}")
      if("xvfb" IN_LIST labels)
        set_tests_properties(${target} PROPERTIES RESOURCE_LOCK xdisplay)
      endif()
      # Tests labelled realtime judge sound played through a sound server as it is
      # heard: they run alone, so that other tests do not starve the server, the
      # engine or the recorder of the processor time that their timing rests on.
      if("realtime" IN_LIST labels)
        set_tests_properties(${target} PROPERTIES RUN_SERIAL TRUE)
      endif()
    endif()
  endforeach()
endfunction()
