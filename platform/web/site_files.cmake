# What the page's site and the page's floor (tools/page_floor) are made
# with, as scripts run by cmake -P: a script minified, and the files of a
# folder compressed beside themselves. NODE and TERSER name the minifier
# (both may be empty), BROTLI and GZIP the compressors (BROTLI may be
# empty).

# A script as the site serves it: minified where terser is at hand (names
# the other scripts share, at the top level, are kept), else as it is.
function(minified from to)
  if(NOT NODE OR NOT EXISTS "${TERSER}")
    message(WARNING "terser is missing (scripts/setup.sh --web installs it): ${to} is not minified")
    file(COPY_FILE ${from} ${to} ONLY_IF_DIFFERENT)
    return()
  endif()
  execute_process(COMMAND ${NODE} ${TERSER} ${from} --compress --mangle --ecma 2020 -o ${to}.new
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "terser failed on ${from}")
  endif()
  file(COPY_FILE ${to}.new ${to} ONLY_IF_DIFFERENT)
  file(REMOVE ${to}.new)
endfunction()

# Each file of the folder compressed beside itself (NAME.br, NAME.gz) at the
# best each tool does, written again only when the file is newer: brotli
# where Debian's brotli is at hand, gzip always (-n: no name or time inside,
# so the same file gives the same bytes).
function(compress_site site)
  if(NOT BROTLI)
    message(WARNING "brotli is missing (scripts/setup.sh --web installs it): the site has no .br files")
  endif()
  file(GLOB served LIST_DIRECTORIES false ${site}/*)
  list(FILTER served EXCLUDE REGEX "\\.(br|gz)$")
  foreach(f ${served})
    if(BROTLI AND ${f} IS_NEWER_THAN ${f}.br)
      execute_process(COMMAND ${BROTLI} --best --force --output=${f}.br ${f} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "brotli failed on ${f}")
      endif()
    endif()
    if(${f} IS_NEWER_THAN ${f}.gz)
      execute_process(COMMAND ${GZIP} -9 -n -c ${f} OUTPUT_FILE ${f}.gz RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "gzip failed on ${f}")
      endif()
    endif()
  endforeach()
endfunction()
