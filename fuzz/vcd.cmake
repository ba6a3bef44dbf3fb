# The value change dump's reader; its seeds are the dumps among the examples.
add_fuzz_target(fuzz-vcd-reader ${CMAKE_CURRENT_SOURCE_DIR}/vcd_fuzz.cpp converter_table)
set_target_properties(fuzz-vcd-reader PROPERTIES OUTPUT_NAME vcd-reader)
