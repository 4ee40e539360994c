# page_probe_fake_child: a child process that speaks the IPC as a scripted
# stand-in for headless_shell (tests/headless and benchmarks/browser).
if(NOT TARGET page_probe_fake_child)
  add_executable(page_probe_fake_child ${CMAKE_CURRENT_LIST_DIR}/fake_child_main.cpp)
  target_link_libraries(page_probe_fake_child PRIVATE page_probe_ipc)
endif()
