# The shader pack: every shader/*.frag baked to qrc:/shader/<name>.frag.qsb with the GLSL
# versions that the OpenGL back end of this platform reads.
function(vistrela_add_shader_pack target)
    file(GLOB shader_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/shader/*.frag" "${PROJECT_SOURCE_DIR}/shader/*.vert")
    if(NOT shader_sources)
        return()
    endif()
    qt6_add_shaders(${target} "vistrela_shader_pack"
        PREFIX "/"
        BASE "${PROJECT_SOURCE_DIR}"
        GLSL "100es,120,150"
        NOHLSL
        NOMSL
        FILES ${shader_sources})
endfunction()
