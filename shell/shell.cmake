# The local-socket command codec and client, kept apart from the player's libraries so that the
# process monitor can link them with the foundation and Qt Network alone.
add_library(vistrela_ipc STATIC
    "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcCommand.h" "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcCommand.cpp")
target_include_directories(vistrela_ipc PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/ipc")
target_link_libraries(vistrela_ipc PUBLIC vistrela_foundation Qt6::Core Qt6::Network)
if(TARGET vistrela_shell)
    target_link_libraries(vistrela_shell PUBLIC vistrela_ipc)
endif()
