# cmake -DFOLDER=<source folder> -DALLOWED=<subsystem> -P CheckIncludes.cmake
# Fails when a file of FOLDER includes a project header of another subsystem
# than ALLOWED.
file(GLOB files "${FOLDER}/*")
set(offences "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "\"([a-z]+)/" match "${line}")
        if(NOT CMAKE_MATCH_1 STREQUAL ALLOWED)
            list(APPEND offences "${file}: ${line}")
        endif()
    endforeach()
endforeach()
if(offences)
    list(JOIN offences "\n" text)
    message(FATAL_ERROR "Includes from above the ${ALLOWED} layer:\n${text}")
endif()
