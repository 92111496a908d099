// main.cpp - the page's start-up, for now: the four windows in their desktop places, the views
// cleared to the sky's colour and Dear ImGui's OpenGL 3 backend drawing in "Control".
#include <GL/glut.h>
#include <GLES3/gl3.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace {
int control = 0;

void clear_view() {
  glClearColor(0.7f, 0.7f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void draw_panel() {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(glutGet(GLUT_WINDOW_WIDTH)), static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT)));
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("Control", nullptr, ImGuiWindowFlags_NoDecoration);
  ImGui::Text("teaparty");
  ImGui::End();
  ImGui::Render();
  glViewport(0, 0, static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
  glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(400, 400);
  const struct { const char* title; int x, y; } views[] = {{"Front", 10, 10}, {"Side", 450, 10}, {"Perspective", 50, 470}};
  for (const auto& v : views) {
    glutInitWindowPosition(v.x, v.y);
    glutCreateWindow(v.title);
    glutDisplayFunc(clear_view);
  }
  glutInitWindowPosition(900, 50);
  glutInitWindowSize(260, 600);
  control = glutCreateWindow("Control");
  ImGui::CreateContext();
  ImGui_ImplOpenGL3_Init("#version 300 es");
  glutDisplayFunc(draw_panel);
  glutMainLoop();
}
