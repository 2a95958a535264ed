# Makes the page's floor a site as the page's site is made: its index.html,
# the program linked into PAGE with its script minified, each file
# compressed beside itself (platform/web/site_files.cmake).
#
#   cmake -DSITE=DIR -DPAGE=DIR -DSOURCE=tools/page_floor -DGZIP=gzip
#         [-DNODE=node -DTERSER=terser] [-DBROTLI=brotli] -P floor.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../platform/web/site_files.cmake)
file(MAKE_DIRECTORY ${SITE})
file(COPY_FILE ${SOURCE}/index.html ${SITE}/index.html ONLY_IF_DIFFERENT)
file(COPY_FILE ${PAGE}/floor.wasm ${SITE}/floor.wasm ONLY_IF_DIFFERENT)
minified(${PAGE}/floor.js ${SITE}/floor.js)
compress_site(${SITE})
