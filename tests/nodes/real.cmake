# The independent BSP checker's own tests, and the node builder's output on
# real levels: checked by that checker, and played by a real engine.
kiv_test(nodes_checker_tests SOURCES real_checker_test.cpp LIBS bsp_checker)
