# The desktop's physics benchmark (bench/physics.cpp) built for the browser and node, to set the
# wasm physics beside the native release build's: Google Benchmark comes from Debian's source
# package, built for emscripten by `scripts/web-setup bench`. The other benchmarks draw or play
# sound and stay on the desktop.
set(benchmark_dir ${KORVAN_WEB_DEPS}/benchmark)
if(NOT EXISTS ${benchmark_dir}/lib/libbenchmark.a)
    message(FATAL_ERROR "${benchmark_dir}/lib/libbenchmark.a is missing: run scripts/web-setup bench")
endif()
korvan_web_library(benchmark::benchmark INCLUDE ${benchmark_dir}/include LINK ${benchmark_dir}/lib/libbenchmark.a)

# build/web/bench_physics.html in a browser (its flags as ?arg=…), or `node bench_physics.js`.
add_executable(bench_physics ${CMAKE_SOURCE_DIR}/bench/physics.cpp)
target_link_libraries(bench_physics PRIVATE korvan_common korvan_engine benchmark::benchmark)
set_target_properties(bench_physics PROPERTIES SUFFIX .html)
set(bench_js ${CMAKE_SOURCE_DIR}/web/bench-page.js)
# The car tunings are read from the source tree's path, so they are packed at that path.
target_link_options(bench_physics PRIVATE -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
    --preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets --pre-js ${bench_js})
set_property(TARGET bench_physics APPEND PROPERTY LINK_DEPENDS ${bench_js})
