#The browser build(Emscripten) : the core with the web back end and its page,
#into a static folder.No SDL, no libpng, no tests or benchmarks here.

file(GLOB ZOLMER_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/*.cpp)
add_executable(zolmer_web ${ZOLMER_WEB_SOURCES})
target_link_libraries(zolmer_web PRIVATE zolmer_core)
target_compile_definitions(zolmer_web PRIVATE ZOLMER_VERSION="${PROJECT_VERSION}")
zolmer_warnings(zolmer_web)

# ASYNCIFY lets the message box wait for the user in the middle of a pass, as
# it does in the window; the stack it saves must hold a pass's deepest frames.
set(ZOLMER_WEB_LINK_FLAGS
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_zolmer_dump,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    -sDYNAMIC_EXECUTION=0)
target_link_options(zolmer_web PRIVATE ${ZOLMER_WEB_LINK_FLAGS})
set_target_properties(zolmer_web PROPERTIES OUTPUT_NAME zolmer SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                              ${CMAKE_BINARY_DIR})

# The page and its script sit beside the program.
set(ZOLMER_PAGE_FILES)
foreach(page_file index.html page.js)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/${page_file}
            ${CMAKE_BINARY_DIR}/${page_file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web/${page_file})
  list(APPEND ZOLMER_PAGE_FILES ${CMAKE_BINARY_DIR}/${page_file})
endforeach()
add_custom_target(zolmer_page ALL DEPENDS ${ZOLMER_PAGE_FILES})

# The shipped exercises, which index.html?exercise=NAME opens.
file(GLOB ZOLMER_EXERCISES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exercises/*.REC)
set(ZOLMER_PAGE_EXERCISES)
foreach(exercise ${ZOLMER_EXERCISES})
  get_filename_component(name ${exercise} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/exercises/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${exercise} ${CMAKE_BINARY_DIR}/exercises/${name}
    DEPENDS ${exercise})
  list(APPEND ZOLMER_PAGE_EXERCISES ${CMAKE_BINARY_DIR}/exercises/${name})
endforeach()
add_custom_target(zolmer_page_exercises ALL DEPENDS ${ZOLMER_PAGE_EXERCISES})
