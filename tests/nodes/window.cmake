# The window front end pex11w, run headless with its dialogs answered by the
# test seams, and checked against the console program pex11.
kiv_test(nodes_window_tests HEADLESS
  SOURCES window_test.cpp scripted_front_end.cpp
  LIBS nodes_window test_targets)
add_dependencies(nodes_window_tests pex11)
target_compile_definitions(nodes_window_tests PRIVATE PEX11_PATH="$<TARGET_FILE:pex11>")
