#The browser build(Emscripten) : the core with the web back end and its page,
#into a static folder.No SDL, no libpng, no tests or benchmarks here.

# Whole-program optimisation: with the page's platform the only one linked,
# the calls through Platform become direct calls, which Asyncify then need
# not treat as a possible wait (it must treat every indirect call so).
set(ZOLMER_WEB_OPTIMIZE -flto -fwhole-program-vtables -fvisibility=hidden)
target_compile_options(zolmer_core PRIVATE ${ZOLMER_WEB_OPTIMIZE})

file(GLOB ZOLMER_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/*.cpp)
add_executable(zolmer_web ${ZOLMER_WEB_SOURCES})
target_link_libraries(zolmer_web PRIVATE zolmer_core)
target_compile_options(zolmer_web PRIVATE ${ZOLMER_WEB_OPTIMIZE})
target_compile_definitions(zolmer_web PRIVATE ZOLMER_VERSION="${PROJECT_VERSION}")
zolmer_warnings(zolmer_web)

# The C and C++ libraries' own indirect calls (stdio's write functions, the
# streams' virtual members) never lead to a wait for the page, yet Asyncify
# would take them, and everything that logs or formats, as possible waits.
# (Named by their beginnings; none of them is main or the program's own code,
# all of which is in namespace zolmer.)
set(ZOLMER_NEVER_WAITS
    "[\"std::*\",\"__cxxabiv1::*\",\"__f*\",\"__s*\",\"__t*\",\"__u*\",\"__v*\",\"f*\",\"snprintf\",\"vsnprintf\",\"printf_core\",\"pop_arg\",\"sscanf\",\"vsscanf\",\"ungetc\",\"strtox*\",\"scanexp\",\"sn_write\",\"out\"]"
)
# ASYNCIFY lets the message box wait for the user in the middle of a pass, as
# it does in the window; the stack it saves must hold a pass's deepest frames.
set(ZOLMER_WEB_LINK_FLAGS
    ${ZOLMER_WEB_OPTIMIZE}
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_REMOVE=${ZOLMER_NEVER_WAITS}"
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_zolmer_dump,_zolmer_report,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    -sDYNAMIC_EXECUTION=0)
target_link_options(zolmer_web PRIVATE ${ZOLMER_WEB_LINK_FLAGS})
set_target_properties(zolmer_web PROPERTIES OUTPUT_NAME zolmer SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                              ${CMAKE_BINARY_DIR})

# The page and its script sit beside the program.
set(ZOLMER_PAGE_FILES)
set(ZOLMER_PAGE_COPIED index.html page.js touch.js touch.css help.js help.css manifest.webmanifest)
foreach(page_file ${ZOLMER_PAGE_COPIED})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/${page_file}
            ${CMAKE_BINARY_DIR}/${page_file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/${page_file})
  list(APPEND ZOLMER_PAGE_FILES ${CMAKE_BINARY_DIR}/${page_file})
endforeach()

# The app's icons and the manual's pictures, for the manual shipped with the page.
set(ZOLMER_PAGE_EXTRAS)
foreach(size 128 256)
  set(icon ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/zolmer-${size}.png)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${CMAKE_BINARY_DIR}/icon-${size}.png
    DEPENDS ${icon})
  list(APPEND ZOLMER_PAGE_FILES ${CMAKE_BINARY_DIR}/icon-${size}.png)
  list(APPEND ZOLMER_PAGE_EXTRAS icon-${size}.png)
endforeach()
file(GLOB ZOLMER_MANUAL_PICTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/pictures/*.png
     ${CMAKE_CURRENT_SOURCE_DIR}/docs/page-pictures/*.png)
foreach(picture ${ZOLMER_MANUAL_PICTURES})
  file(RELATIVE_PATH name ${CMAKE_CURRENT_SOURCE_DIR}/docs ${picture})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${picture} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${picture})
  list(APPEND ZOLMER_PAGE_FILES ${CMAKE_BINARY_DIR}/${name})
  list(APPEND ZOLMER_PAGE_EXTRAS ${name})
endforeach()

# The shipped exercises, which index.html?exercise=NAME opens.
file(GLOB ZOLMER_EXERCISES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exercises/*.REC)
foreach(exercise ${ZOLMER_EXERCISES})
  get_filename_component(name ${exercise} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/exercises/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${exercise} ${CMAKE_BINARY_DIR}/exercises/${name}
    DEPENDS ${exercise})
  list(APPEND ZOLMER_PAGE_FILES ${CMAKE_BINARY_DIR}/exercises/${name})
  list(APPEND ZOLMER_PAGE_EXTRAS exercises/${name})
endforeach()

# The service worker lists every file the page may need offline; its version
# follows their contents. The manual is made from docs/manual.md.
find_program(ZOLMER_CMARK cmark-gfm REQUIRED)
set(ZOLMER_PAGE_OFFLINE ${ZOLMER_PAGE_COPIED} zolmer.js zolmer.wasm ${ZOLMER_PAGE_EXTRAS})
list(TRANSFORM ZOLMER_PAGE_OFFLINE PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE ZOLMER_PAGE_OFFLINE_PATHS)
string(REPLACE ";" "|" ZOLMER_PAGE_OFFLINE_ARG "${ZOLMER_PAGE_OFFLINE}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/manual.html
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/sw.js.in -DOUT=${CMAKE_BINARY_DIR}
          "-DFILES=${ZOLMER_PAGE_OFFLINE_ARG}" -DMANUAL=${CMAKE_CURRENT_SOURCE_DIR}/docs/manual.md
          -DCMARK=${ZOLMER_CMARK} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_files.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/sw.js.in ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_files.cmake
          ${CMAKE_CURRENT_SOURCE_DIR}/docs/manual.md ${ZOLMER_PAGE_OFFLINE_PATHS} zolmer_web
  VERBATIM)
add_custom_target(zolmer_page ALL DEPENDS ${ZOLMER_PAGE_FILES} ${CMAKE_BINARY_DIR}/sw.js)

# The same program with one call more, for bench/web/pass-cost.sh: the page's
# cost of a pass against the native one. Built only when asked for, into
# measure/ beside a copy of the page.
add_executable(zolmer_web_measure EXCLUDE_FROM_ALL ${ZOLMER_WEB_SOURCES}
                                                   ${CMAKE_CURRENT_SOURCE_DIR}/bench/web/pass_cost.cpp)
target_link_libraries(zolmer_web_measure PRIVATE zolmer_core)
target_compile_options(zolmer_web_measure PRIVATE ${ZOLMER_WEB_OPTIMIZE})
target_compile_definitions(zolmer_web_measure PRIVATE ZOLMER_VERSION="${PROJECT_VERSION}")
zolmer_warnings(zolmer_web_measure)
list(TRANSFORM ZOLMER_WEB_LINK_FLAGS REPLACE "^-sEXPORTED_FUNCTIONS=(.*)$" "-sEXPORTED_FUNCTIONS=\\1,_zolmer_measure_pass_ns"
     OUTPUT_VARIABLE ZOLMER_MEASURE_LINK_FLAGS)
target_link_options(zolmer_web_measure PRIVATE ${ZOLMER_MEASURE_LINK_FLAGS})
set_target_properties(zolmer_web_measure PROPERTIES OUTPUT_NAME zolmer SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                                    ${CMAKE_BINARY_DIR}/measure)
add_custom_command(
  TARGET zolmer_web_measure
  POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${ZOLMER_PAGE_FILES} ${CMAKE_BINARY_DIR}/measure/)
add_dependencies(zolmer_web_measure zolmer_page)
