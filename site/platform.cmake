# platform.cmake - what the desktop finds on the system, for the page's build: GLUT on the
# page's canvases, Dear ImGui compiled from Debian's source package, stb's headers, and GL
# from Emscripten's WebGL 2; under the desktop's target names, so every folder's CMakeLists.txt
# links as it does on the desktop.
set(TEAPARTY_IMGUI_DIR ${PROJECT_BINARY_DIR}/imgui-1.86)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/imgui-sources.sh ${PROJECT_BINARY_DIR}
                RESULT_VARIABLE imgui_sources)
if(NOT imgui_sources EQUAL 0)
  message(FATAL_ERROR "could not fetch Dear ImGui's sources (scripts/imgui-sources.sh)")
endif()

add_library(teaparty_imgui STATIC
  ${TEAPARTY_IMGUI_DIR}/imgui.cpp
  ${TEAPARTY_IMGUI_DIR}/imgui_draw.cpp
  ${TEAPARTY_IMGUI_DIR}/imgui_tables.cpp
  ${TEAPARTY_IMGUI_DIR}/imgui_widgets.cpp
  ${TEAPARTY_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
# Debian's headers are included as <imgui.h> and <backends/...>; the same here.
target_include_directories(teaparty_imgui SYSTEM PUBLIC ${TEAPARTY_IMGUI_DIR})
target_compile_definitions(teaparty_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(teaparty_imgui PRIVATE -w)
target_link_libraries(teaparty_imgui PUBLIC PkgConfig::GLES)  # not our code: its warnings are not ours to mend

add_library(GLUT::GLUT INTERFACE IMPORTED)
target_link_libraries(GLUT::GLUT INTERFACE teaparty_canvas_glut)  # site/CMakeLists.txt
# GL 1.1 and GLU are the OpenGL 1.1 layer (gl11/): whatever draws with them is compiled with
# their names mapped onto it, and linked with it, over WebGL 2.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_compile_options(OpenGL::GL INTERFACE "SHELL:-include ${PROJECT_SOURCE_DIR}/gl11/gl11_names.h")
target_link_libraries(OpenGL::GL INTERFACE teaparty_gl11 PkgConfig::GLES)
# GL's functions without a window system's binding, which the desktop's offscreen drawing links:
# on the page the same layer.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
target_link_libraries(OpenGL::OpenGL INTERFACE OpenGL::GL)
add_library(OpenGL::GLU INTERFACE IMPORTED)
target_link_libraries(OpenGL::GLU INTERFACE OpenGL::GL)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMGUI INTERFACE teaparty_imgui)
add_library(X11::X11 INTERFACE IMPORTED)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE teaparty_stb)  # below

# Emscripten's optimiser needs Debian's acorn, which a Node that is not Debian's own finds only
# through NODE_PATH: every compile and link gets it, whoever runs the build.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# GLES 3: Emscripten's own headers, on WebGL 2 contexts only.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

# stb_image_write's code, which the desktop gets from Debian's libstb: compiled here from the
# same header (libstb-dev), so the page's PNGs are the desktop's bytes.
file(WRITE ${PROJECT_BINARY_DIR}/stb_image_write.cpp
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(teaparty_stb STATIC ${PROJECT_BINARY_DIR}/stb_image_write.cpp)
target_include_directories(teaparty_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(teaparty_stb PRIVATE -w)
