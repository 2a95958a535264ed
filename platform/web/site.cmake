# Makes the page's site around index.html: the program's vorky.js
# (minified) and vorky.wasm from the folder it was linked in, the icons
# (drawn by the icon writer), the picture a pasted link shows (drawn by the
# native program), the web app manifest, the players' guide from
# docs/playing.md, and the service worker, stamped with the program's
# version and a digest of the files it keeps, as they are served, so that
# any change is a new cache; last, each file compressed beside itself
# (NAME.br, NAME.gz) for a server to send as it is.
#
#   cmake -DSITE=DIR -DPAGE=DIR -DSOURCE=platform/web -DGUIDE=docs/playing.md -DVERSION=V
#         -DICON_TOOL=vorky_icon -DPROGRAM=vorky -DGZIP=gzip [-DSITE_URL=https://...]
#         [-DCMARK=cmark-gfm] [-DNODE=node -DTERSER=terser] [-DBROTLI=brotli] -P site.cmake
foreach(var SITE PAGE SOURCE GUIDE VERSION ICON_TOOL PROGRAM GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site.cmake: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/site_files.cmake)

file(COPY_FILE ${PAGE}/vorky.wasm ${SITE}/vorky.wasm ONLY_IF_DIFFERENT)
minified(${PAGE}/vorky.js ${SITE}/vorky.js)

# The icon writer's 192- and 512-pixel icons. The car lies inside the
# middle 80 % of the icon (a maskable icon's safe zone) and the track runs
# to its edges, so the same files serve as the maskable icons.
set(icons ${SITE}/.icons)
execute_process(COMMAND ${ICON_TOOL} ${icons} 192 512 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "site.cmake: the icon writer ${ICON_TOOL} failed")
endif()
foreach(size 192 512)
  file(COPY_FILE ${icons}/${size}x${size}/apps/vorky.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE ${icons})
file(COPY_FILE ${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)

# The picture a link to the page shows where it is pasted (index.html's og:
# and Twitter-card tags) and the manifest's screenshot: the first stage, its
# car at the start, as the headless program draws it. A site that gives its
# address (SITE_URL, ending in /) names the picture by its whole address,
# as some previews need.
set(shot ${SITE}/.preview)
file(REMOVE_RECURSE ${shot})
file(WRITE ${shot}/game.txt "keys u3\nmouse 0 0 0 x2\n")
execute_process(COMMAND ${PROGRAM} --headless --no-config --input ${shot}/game.txt --dir ${shot} --png ${shot}/stage
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE code)
if(NOT EXISTS ${shot}/stage-0001.png)
  message(FATAL_ERROR "site.cmake: the program ${PROGRAM} drew no stage for the page's preview (exit code ${code})")
endif()
file(COPY_FILE ${shot}/stage-0001.png ${SITE}/preview.png ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE ${shot})
if(SITE_URL)
  file(READ ${SITE}/index.html page)
  string(REPLACE "content=\"preview.png\"" "content=\"${SITE_URL}preview.png\"" page "${page}")
  file(WRITE ${SITE}/index.html.new "${page}")
  file(COPY_FILE ${SITE}/index.html.new ${SITE}/index.html ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE}/index.html.new)
endif()

# The guide, as HTML where cmark-gfm is at hand (links to the other
# documents, which the site does not hold, become plain text), else as text.
# In the page it begins with how to play in the page: that section comes
# first, after the guide's opening lines.
file(READ ${GUIDE} markdown)
set(browser "## Playing in the browser\n")
string(FIND "${markdown}" "${browser}" at)
string(FIND "${markdown}" "\n## " first)
if(at GREATER first)
  string(SUBSTRING "${markdown}" ${at} -1 rest)
  string(LENGTH "${browser}" skip)
  string(SUBSTRING "${rest}" ${skip} -1 after)
  string(FIND "${after}" "\n## " end)
  math(EXPR length "${end} + ${skip} + 1")
  string(SUBSTRING "${rest}" 0 ${length} section)
  string(REPLACE "${section}" "" markdown "${markdown}")
  string(REGEX REPLACE "\nIn a browser the game plays the same: see [^\n]*\n" "\n" markdown "${markdown}")
  math(EXPR first "${first} + 1")
  string(SUBSTRING "${markdown}" 0 ${first} opening)
  string(SUBSTRING "${markdown}" ${first} -1 others)
  set(markdown "${opening}${section}${others}")
endif()
file(WRITE ${SITE}/.guide.md "${markdown}")
if(CMARK)
  execute_process(COMMAND ${CMARK} --extension table --to html ${SITE}/.guide.md OUTPUT_VARIABLE body RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "site.cmake: ${CMARK} failed on ${GUIDE}")
  endif()
  string(REGEX REPLACE "<a href=\"[^\":]*\\.md[^\"]*\">([^<]*)</a>" "\\1" body "${body}")
else()
  message(WARNING "cmark-gfm is missing (scripts/setup.sh --web installs it): the guide is plain text")
  string(REPLACE "&" "&amp;" body "${markdown}")
  string(REPLACE "<" "&lt;" body "${body}")
  set(body "<pre>${body}</pre>")
endif()
file(WRITE ${SITE}/guide.html.new "<!doctype html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Vorky: the players' guide</title>
<style>
  body { max-width: 46em; margin: 0 auto; padding: 1em; background: #000; color: #ccc;
         font: 15px/1.5 system-ui, sans-serif; }
  a { color: #5af; } code { color: #eee; }
  table { border-collapse: collapse; } td, th { border: 1px solid #444; padding: 0.2em 0.5em; vertical-align: top; }
</style>
</head>
<body>
<p><a href=\"./\">Back to the game</a></p>
${body}</body>
</html>
")
file(COPY_FILE ${SITE}/guide.html.new ${SITE}/guide.html ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/guide.html.new ${SITE}/.guide.md)

# The service worker, last but the compression: its cache's name changes
# with any file it keeps (FILES in sw.js), as the site serves them.
file(STRINGS ${SOURCE}/sw.js kept REGEX "^var FILES = ")
string(REGEX MATCHALL "'[^']+'" kept "${kept}")
set(digest "")
foreach(f ${kept})
  string(REPLACE "'" "" f ${f})
  if(f STREQUAL "./")
    set(f index.html)
  endif()
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND digest ${sum})
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 12 digest)
set(VORKY_SITE_VERSION ${VERSION}-${digest})
configure_file(${SOURCE}/sw.js ${SITE}/.sw.js @ONLY)
minified(${SITE}/.sw.js ${SITE}/sw.js)
file(REMOVE ${SITE}/.sw.js)

compress_site(${SITE})
