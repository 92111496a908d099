// imgui_allocations.h - counts what Dear ImGui allocates: every context, font atlas, style and
// draw list it makes comes from its allocator, so a count of zero over a stretch of code shows
// that the code made none of them, whether or not it left a context current afterwards.
#pragma once

#include <imgui.h>

#include <cstdlib>

class ImGuiAllocations {
 public:
  // Counts from here until the object goes (the allocator it found is put back then).
  ImGuiAllocations() {
    ImGui::GetAllocatorFunctions(&previous_alloc_, &previous_free_, &previous_data_);
    ImGui::SetAllocatorFunctions(counted_alloc, counted_free, this);
  }
  ~ImGuiAllocations() { ImGui::SetAllocatorFunctions(previous_alloc_, previous_free_, previous_data_); }
  ImGuiAllocations(const ImGuiAllocations&) = delete;
  ImGuiAllocations& operator=(const ImGuiAllocations&) = delete;

  long count() const { return count_; }

 private:
  // Dear ImGui's own allocator is malloc and free as well, so memory taken before counting
  // began can be given back during it, and the other way round.
  static void* counted_alloc(size_t size, void* self) {
    ++static_cast<ImGuiAllocations*>(self)->count_;
    return std::malloc(size);
  }
  static void counted_free(void* p, void*) { std::free(p); }

  long count_ = 0;
  ImGuiMemAllocFunc previous_alloc_ = nullptr;
  ImGuiMemFreeFunc previous_free_ = nullptr;
  void* previous_data_ = nullptr;
};
