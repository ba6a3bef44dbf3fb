# The grader's submissions scanner: names, kinds, links and case collisions
# against a plain reading of its rules. Corpus: fuzz/corpus/submissions/.
add_fuzz_target(fuzz-submissions ${CMAKE_CURRENT_SOURCE_DIR}/submissions_fuzz.cpp grader_core)
set_target_properties(fuzz-submissions PROPERTIES OUTPUT_NAME submissions)
