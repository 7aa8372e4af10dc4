# One interface target carries the compile settings every target shares.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Moc of a target need not wait until the libraries it links are built: none
# of them generates headers. The tests then compile beside the libraries.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

add_library(kvtl_settings INTERFACE)
target_compile_options(kvtl_settings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(kvtl_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH)

# A faster linker than the default one when it is installed: the tests are
# many executables linking the same static libraries.
include(CheckLinkerFlag)
foreach(linker lld gold)
    check_linker_flag(CXX "-fuse-ld=${linker}" KVTL_HAS_LINKER_${linker})
    if(KVTL_HAS_LINKER_${linker})
        target_link_options(kvtl_settings INTERFACE "-fuse-ld=${linker}")
        break()
    endif()
endforeach()

# The program and the folders it reads beside itself (Reports/, help/) live here.
set(KVTL_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin")

# Reports/, help/ and the language files (*.lng, read from the program's
# own folder) are copied beside the program at every build, so that
# ProgramPath finds them when run from the build tree and in tests.
add_custom_target(kvtl_program_files ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/Reports" "${KVTL_PROGRAM_DIR}/Reports"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/help" "${KVTL_PROGRAM_DIR}/help"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/languages" "${KVTL_PROGRAM_DIR}"
    VERBATIM)
