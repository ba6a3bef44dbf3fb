# The simulator's fuzz targets, one per program; the binaries are named after
# the programs, so their corpora are fuzz/corpus/tavrin/ and fuzz/corpus/tavrin-fwd/.
foreach(program IN ITEMS tavrin tavrin-fwd)
    add_fuzz_target(fuzz-${program} ${CMAKE_CURRENT_SOURCE_DIR}/simulator_fuzz.cpp simulator_core)
    if(program STREQUAL "tavrin-fwd")
        target_compile_definitions(fuzz-${program} PRIVATE FORWARDING=1)
    else()
        target_compile_definitions(fuzz-${program} PRIVATE FORWARDING=0)
    endif()
    set_target_properties(fuzz-${program} PROPERTIES OUTPUT_NAME ${program})
endforeach()
