# Runs one fuzzer for a bounded time on a fresh copy of its seed corpus, so that the inputs it adds
# stay in the build tree. Fails, keeping the crashing input in WORK_DIR, when the fuzzer finds
# something.
#   -DFUZZER=program -DCORPUS=dir -DWORK_DIR=dir -DSECONDS=n [-DDICTIONARY=file]
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${CORPUS}/" DESTINATION "${WORK_DIR}/corpus")

set(options -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
            -artifact_prefix=${WORK_DIR}/)
if(DICTIONARY)
    list(APPEND options -dict=${DICTIONARY})
endif()

execute_process(COMMAND "${FUZZER}" ${options} "${WORK_DIR}/corpus" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a problem (exit ${result}); its input is in ${WORK_DIR}")
endif()
