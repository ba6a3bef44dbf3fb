# The simulator's fuzz targets, one per build; the binaries are named after
# the programs, so their corpora are fuzz/corpus/tavrin/ and fuzz/corpus/tavrin-fwd/.
foreach(program IN ITEMS tavrin tavrin-fwd)
    if(program STREQUAL "tavrin-fwd")
        set(core simulator_core_fwd)
    else()
        set(core simulator_core)
    endif()
    add_fuzz_target(fuzz-${program} ${CMAKE_CURRENT_SOURCE_DIR}/simulator_fuzz.cpp ${core})
    set_target_properties(fuzz-${program} PROPERTIES OUTPUT_NAME ${program})
endforeach()
