# kvtl_moc_follows_sources(<target>...)
# Makes moc run again for a library whose list of files changed. The autogen
# step reruns only when a file it scanned last time changes, and the
# subsystems add their files from their own CMakeLists.txt, so a class with
# Q_OBJECT added there would otherwise be built without its moc code.
# Call it after every subsystem has added its files.
function(kvtl_moc_follows_sources)
    foreach(target IN LISTS ARGN)
        get_target_property(sources ${target} SOURCES)
        get_target_property(binary_dir ${target} BINARY_DIR)
        list(JOIN sources "\n" listed)
        set(list_file "${binary_dir}/CMakeFiles/${target}_sources.txt")
        set(previous "")
        if(EXISTS "${list_file}")
            file(READ "${list_file}" previous)
        endif()
        if(NOT listed STREQUAL previous)
            file(WRITE "${list_file}" "${listed}")
            file(REMOVE "${binary_dir}/${target}_autogen/timestamp")
        endif()
    endforeach()
endfunction()
