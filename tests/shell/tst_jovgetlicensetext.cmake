# Reads the notice folder of the build's bundle too.
vistrela_add_test(tst_jovgetlicensetext SOURCES ${source} LIBS vistrela_shell)
target_compile_definitions(tst_jovgetlicensetext PRIVATE VISTRELA_RESOURCES_DIR="${VISTRELA_RESOURCES_DIR}")
