# kivo_add_fuzzer(<name> SOURCES <files...> [LIBS <libs...>] [SEEDS <tool>])
#
# A libFuzzer program <name>, built only with KIVO_FUZZ (clang, the native
# libraries compiled with coverage and the address and undefined sanitizers).
# The optional seed tool runs after the build and writes the generated seeds
# to <build>/fuzz-seeds/<name>; hand-written seeds live in
# <folder>/fuzz/seeds/<name>, findings in <folder>/fuzz/regressions/<name>.
# scripts/fuzz reads the list of programs from <build>/fuzz-targets.txt.
function(kivo_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(seed_dir ${PROJECT_BINARY_DIR}/fuzz-seeds)
  if(ARG_SEEDS)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND $<TARGET_FILE:${ARG_SEEDS}> ${seed_dir}
      COMMENT "Writing the seeds of ${name}")
    add_dependencies(${name} ${ARG_SEEDS})
  endif()
  file(APPEND ${PROJECT_BINARY_DIR}/fuzz-targets.txt
       "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${CMAKE_CURRENT_SOURCE_DIR}\n")
endfunction()
