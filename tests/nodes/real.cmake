# The independent BSP checker's own tests, and the node builder's output on
# real levels: checked by that checker, and played by a real engine.
kiv_test(nodes_checker_tests SOURCES real_checker_test.cpp LIBS bsp_checker)

find_program(KIV_DSDA_DOOM dsda-doom HINTS /usr/games)
kiv_test(nodes_real_tests
  SOURCES real_build.cpp real_levels_test.cpp real_engine_test.cpp real_hostile_test.cpp real_limits_test.cpp
  LIBS bsp_checker
  LABELS heavy)
target_compile_definitions(nodes_real_tests PRIVATE
  KIV_PEX11="$<TARGET_FILE:pex11>" KIV_DSDA_DOOM="${KIV_DSDA_DOOM}")
add_dependencies(nodes_real_tests pex11)
