# The engine: engine_play plays one file through TXaudioPlayer (timed by
# bench/engine.sh against mpg123 on the same file); engine_latency measures how soon
# PulseAudio's output reflects Pause, OutputReset, a volume change and a seek;
# engine_bench times the sound shaper's paths per block; engine_gaps counts the gaps
# (underruns) in a recording of the sink.
foreach(name engine_play engine_latency engine_bench engine_gaps)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_compile_options(${name} PRIVATE ${ZELBAR_WARNINGS})
endforeach()
target_link_libraries(engine_play PRIVATE zelbar_engine)
target_link_libraries(engine_latency PRIVATE zelbar_engine Qt6::Test)
target_link_libraries(engine_bench PRIVATE zelbar_engine benchmark::benchmark)
