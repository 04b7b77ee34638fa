# Run at build time (cmake -P): writes the service worker from its template,
# with the page's files and a version that changes whenever any of them does,
# and the manual as a page of its own.
#   -DSOURCE=sw.js.in -DOUT=build-web -DFILES="a|b|..." -DMANUAL=docs/manual.md -DCMARK=cmark-gfm
execute_process(COMMAND ${CMARK} -e table --unsafe ${MANUAL} OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not convert ${MANUAL}")
endif()
# Chapters get ids, so the help panel can link to each.
string(REGEX MATCHALL "<h2>[^<]*</h2>" headings "${body}")
foreach(heading ${headings})
  string(REGEX REPLACE "</?h2>" "" title "${heading}")
  string(TOLOWER "${title}" id)
  string(REGEX REPLACE "[^a-z0-9]+" "-" id "${id}")
  string(REGEX REPLACE "^-|-$" "" id "${id}")
  string(REPLACE "${heading}" "<h2 id=\"${id}\">${title}</h2>" body "${body}")
endforeach()
file(WRITE ${OUT}/manual.html
     "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
     "<title>Zolmer signal box: the operator's manual</title>\n<link rel=\"icon\" href=\"icon-128.png\">\n"
     "<style>body { max-width: 820px; margin: 0 auto; padding: 8px 16px; font: 15px/1.45 sans-serif; }"
     " img { max-width: 100%; image-rendering: pixelated; } table { border-collapse: collapse; }"
     " th, td { border: 1px solid #999; padding: 2px 6px; vertical-align: top; } code { background: #eee; }</style>\n"
     "</head>\n<body>\n${body}</body>\n</html>\n")

string(REPLACE "|" ";" FILES "${FILES}")
set(hashes "")
set(listed "")
foreach(f ${FILES} manual.html)
  file(SHA256 ${OUT}/${f} hash)
  string(APPEND hashes "${hash}")
  string(APPEND listed "'${f}', ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ZOLMER_PAGE_VERSION)
string(REGEX REPLACE ", $" "" ZOLMER_PAGE_FILES "${listed}")
configure_file(${SOURCE} ${OUT}/sw.js @ONLY)
