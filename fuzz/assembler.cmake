# The assembler's fuzz target; the binary is named after the program, so its
# corpus is fuzz/corpus/assembler/.
add_fuzz_target(fuzz-assembler ${CMAKE_CURRENT_SOURCE_DIR}/assembler_fuzz.cpp assembler_core)
set_target_properties(fuzz-assembler PROPERTIES OUTPUT_NAME assembler)
