# Runs one fuzz target over its committed corpus for a fixed number of runs
# with a fixed seed. New inputs and any crashing input go to the work folder,
# never into the corpus. Fails with the fuzzer's report on a crash, a
# sanitizer report or a leak.
#   cmake -DFUZZER=<target> -DCORPUS=<folder> -DWORK=<folder> -DRUNS=<n> [-DMAXLEN=<bytes>] -P runfuzzer.cmake
if(NOT MAXLEN)
  set(MAXLEN 4096)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAXLEN} -artifact_prefix=${WORK}/artifacts/ ${WORK}/new ${CORPUS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}):\n${output}")
endif()
string(REGEX MATCH "Done [0-9]+ runs[^\n]*" done "${output}")
message(STATUS "${done}")
