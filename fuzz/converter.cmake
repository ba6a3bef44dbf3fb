# The converter's fuzz targets, one per build; the binaries are named after
# the programs, so their corpora are fuzz/corpus/tbl2html/ and fuzz/corpus/tbl2html-cpu/.
foreach(program IN ITEMS tbl2html tbl2html-cpu)
    if(program STREQUAL "tbl2html-cpu")
        set(core converter_core_cpu)
    else()
        set(core converter_core)
    endif()
    add_fuzz_target(fuzz-${program} ${CMAKE_CURRENT_SOURCE_DIR}/converter_fuzz.cpp ${core})
    set_target_properties(fuzz-${program} PROPERTIES OUTPUT_NAME ${program})
endforeach()
