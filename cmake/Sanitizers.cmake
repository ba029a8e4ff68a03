# ASan + UBSan for the whole build, one switch away (KIV_SANITIZE).
if(KIV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# With the fuzz targets on, every library is instrumented for coverage, so the
# fuzzers are guided by the code they exercise, not only by their own file.
if(KIV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
