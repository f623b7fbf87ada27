# Every subsystem keeps its own .ts files under translations/ (named <subsystem>_<lang>.ts);
# they are compiled together into one vistrela_<lang>.qm in the bundle's translations folder.
function(vistrela_add_translations)
    file(GLOB ts_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/translations/*_*.ts")
    set(langs)
    foreach(ts IN LISTS ts_files)
        get_filename_component(name "${ts}" NAME_WE)
        string(REGEX REPLACE "^.*_([a-zA-Z]+)$" "\\1" lang "${name}")
        list(APPEND langs ${lang})
        list(APPEND ts_${lang} "${ts}")
    endforeach()
    list(REMOVE_DUPLICATES langs)
    set(outputs)
    foreach(lang IN LISTS langs)
        set(qm "${VISTRELA_TRANSLATIONS_DIR}/vistrela_${lang}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND Qt6::lrelease -silent ${ts_${lang}} -qm "${qm}"
            DEPENDS ${ts_${lang}}
            COMMENT "Compiling vistrela_${lang}.qm")
        list(APPEND outputs "${qm}")
    endforeach()
    add_custom_target(vistrela_translations ALL DEPENDS ${outputs})
endfunction()
