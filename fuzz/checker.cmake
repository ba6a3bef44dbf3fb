# The checker's table side; its corpus is fuzz/corpus/tavrin-check/.
add_fuzz_target(fuzz-tavrin-check ${CMAKE_CURRENT_SOURCE_DIR}/checker_fuzz.cpp checker_core)
set_target_properties(fuzz-tavrin-check PROPERTIES OUTPUT_NAME tavrin-check)
