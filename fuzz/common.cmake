# The shared parts that every program's files pass through: the bounded line
# reader and the output writer. Corpora: fuzz/corpus/line-reader/ and
# fuzz/corpus/output-file/.
add_fuzz_target(fuzz-line-reader ${CMAKE_CURRENT_SOURCE_DIR}/line_reader_fuzz.cpp common)
set_target_properties(fuzz-line-reader PROPERTIES OUTPUT_NAME line-reader)
add_fuzz_target(fuzz-output-file ${CMAKE_CURRENT_SOURCE_DIR}/output_file_fuzz.cpp common)
set_target_properties(fuzz-output-file PROPERTIES OUTPUT_NAME output-file)
