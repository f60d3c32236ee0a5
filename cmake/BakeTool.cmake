# A tool that bakes a file at build time. The browser build's tool runs under node, on the real
# files: node alone, as the emulator's flags are for threads, which this node refuses.
# Sets OUT_COMMAND to what runs it.
function(korvan_bake_tool NAME SOURCE LIB OUT_COMMAND)
    add_executable(${NAME} ${SOURCE})
    target_link_libraries(${NAME} PRIVATE ${LIB})
    if(EMSCRIPTEN)
        target_sources(${NAME} PRIVATE web/StbImplementations.cpp)
        target_link_libraries(${NAME} PRIVATE PkgConfig::STB)
        target_link_options(${NAME} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
            -sWASM_ASYNC_COMPILATION=0)  # this node's fetch takes no file path
        list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
        set(${OUT_COMMAND} ${node} $<TARGET_FILE:${NAME}> PARENT_SCOPE)
    else()
        set(${OUT_COMMAND} ${NAME} PARENT_SCOPE)
    endif()
endfunction()
