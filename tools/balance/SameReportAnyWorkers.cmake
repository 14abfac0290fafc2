# Plays levels FIRST-LAST, GAMES games a model, once on one worker and once on JOBS
# workers, and compares the two CSVs. A game's result depends only on its level, model and
# seed, so the number of workers must not show in the report; a task lost or played twice
# by the workers' shared counter would change the games counted.
foreach(jobs 1 ${JOBS})
  execute_process(
    COMMAND ${BALANCE} --levels ${FIRST}-${LAST} --games ${GAMES} --jobs ${jobs}
            --out ${OUT}/jobs${jobs}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "velmora-balance --jobs ${jobs} exited with ${rc}: ${err}")
  endif()
  file(STRINGS ${OUT}/jobs${jobs}/balance.csv rows_${jobs})
endforeach()
if(NOT rows_1 STREQUAL rows_${JOBS})
  message(FATAL_ERROR "the report on ${JOBS} workers differs from the one on one worker:\n"
                      "${rows_1}\n---\n${rows_${JOBS}}")
endif()
# Every game of every level and model is in: GAMES games a model on each row.
math(EXPR levels "${LAST} - ${FIRST} + 1")
list(LENGTH rows_1 n)
math(EXPR want "${levels} + 1")
if(NOT n EQUAL want)
  message(FATAL_ERROR "${n} lines in the CSV, not ${want}")
endif()
list(SUBLIST rows_1 1 -1 body)
foreach(row IN LISTS body)
  string(REPLACE "," ";" fields "${row}")
  list(GET fields 2 casualGames)
  list(GET fields 14 skilledGames)
  if(NOT casualGames EQUAL GAMES OR NOT skilledGames EQUAL GAMES)
    message(FATAL_ERROR "not ${GAMES} games a model: ${row}")
  endif()
endforeach()
