# Runs the dictd converter on the sample dictionary and compares its output
# (Windows-1251, read through iconv) with the expected UTF-8 text.
#   cmake -DTOOL=... -DSAMPLE=... -DOUT=... -P check_dictd_sample.cmake
execute_process(COMMAND ${TOOL} ${SAMPLE}/sample.index ${SAMPLE}/sample.dict ${OUT}.1251
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "converter failed (${rc}): ${err}")
endif()
execute_process(COMMAND iconv -f CP1251 -t UTF-8 ${OUT}.1251 OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "iconv failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SAMPLE}/expected_utf8.txt
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(READ ${OUT} got)
  message(FATAL_ERROR "output differs from expected_utf8.txt:\n${got}")
endif()
