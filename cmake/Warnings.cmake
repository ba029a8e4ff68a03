# project_warnings: every target of ours links it. One reason per flag.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall            # the common set
  -Wextra          # unused parameters, sign comparisons, missing initialisers
  -Wshadow         # a local hiding a process-wide variable is a real bug in this design
  -Wnon-virtual-dtor  # LumpData is a class family with one virtual operation
  -Wimplicit-fallthrough  # message switches: a missing break is a silent wrong reply
  -Wconversion     # the 16-bit record arithmetic must narrow where it says so, never by accident
  -Wsign-conversion  # counts and indexes: a negative index turned into a huge size is a crash
)
if(KIV_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()
