# kvtl_test_code(<target> CORE|UI)
# Compile settings of test code (the test executables and their fixtures):
# the precompiled headers of kvtl_core or, for tests of screens, of kvtl_ui.
# In the optimised builds test code is compiled for compile time (-Og, line
# tables only); the code under test keeps the build's own settings.
function(kvtl_test_code target kind)
    kvtl_reuse_pch(${target} ${kind})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og -g1>)
endfunction()

# kvtl_add_fixture(<name> SOURCES <files...>)
# Test support of one kind (a store file, report data, ...) as a static
# library in its folder, compiled once for every test that links it.
function(kvtl_add_fixture name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC kvtl_test_support kvtl_core)
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    kvtl_test_code(${name} CORE)
endfunction()

# kvtl_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One Qt Test executable, registered with CTest, headless, each run in a
# fresh temporary data folder (the fixture in tests/support makes it).
function(kvtl_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kvtl_test_support ${ARG_LIBS})
    if(kvtl_ui IN_LIST ARG_LIBS)
        kvtl_test_code(${name} UI)
    else()
        kvtl_test_code(${name} CORE)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KVTL_PROGRAM_DIR}")
    add_dependencies(${name} kvtl_program_files)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 300)
endfunction()
