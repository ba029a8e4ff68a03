# Unit tests of the node builder's stages and of whole builds run in-process.
kiv_test(nodes_unit_tests
  SOURCES
    scripted_front_end.cpp
    partition_test.cpp
    tree_test.cpp
    blockmap_test.cpp
    run_test.cpp
    console_test.cpp
    threads_test.cpp
    hostile_test.cpp
  LIBS nodes nodes_console test_targets)
add_dependencies(nodes_unit_tests pex11)
target_compile_definitions(nodes_unit_tests PRIVATE PEX11_PATH="$<TARGET_FILE:pex11>")

# Every Freedoom level against its recorded output hash, after the game files
# against theirs (golden/regenerate rewrites the lists). Heavy: 100 builds,
# slow under the sanitizers.
kiv_test(nodes_golden_tests
  SOURCES scripted_front_end.cpp sha256.cpp golden_test.cpp
  LIBS nodes bsp_checker
  LABELS heavy)
target_compile_definitions(nodes_golden_tests PRIVATE NODES_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
