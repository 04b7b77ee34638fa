# The pictures of the manual and the icons are made by the program itself from
# the scripts beside them; zolmer_picture crops, scales and annotates its shots.
add_executable(zolmer_picture ${CMAKE_CURRENT_SOURCE_DIR}/tools/picture/picture.cpp)
target_link_libraries(zolmer_picture PRIVATE zolmer_core)
zolmer_warnings(zolmer_picture)

# Regenerates every committed picture in the source tree: the one command after
# a change of what the screen shows.
add_custom_target(
  pictures
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/make-pictures.sh $<TARGET_FILE:zolmer> $<TARGET_FILE:zolmer_picture>
  DEPENDS zolmer zolmer_picture
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  COMMENT "Making the manual's pictures and the icons"
  VERBATIM)

if(ZOLMER_TESTS)
  add_test(NAME pictures_match_their_scripts
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/make-pictures.sh $<TARGET_FILE:zolmer> $<TARGET_FILE:zolmer_picture>
                   --check)
  add_test(NAME picture_tool_catches_differences
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/picture/check-tool.sh $<TARGET_FILE:zolmer> $<TARGET_FILE:zolmer_picture>)
endif()
