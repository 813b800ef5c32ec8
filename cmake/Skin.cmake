# Skin pictures are drawn by skin/make_skin.py: the files under skin/main2/ land beside the
# programs in bin/, the resource pictures in res/ where the modules' .rc files include them.
set(KV_SKIN_OUT ${CMAKE_BINARY_DIR}/skin-out)
file(GLOB_RECURSE KV_SKIN_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/*.py)
add_custom_command(
  OUTPUT ${KV_SKIN_OUT}/stamp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/skin/make_skin.py ${KV_SKIN_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SKIN_OUT}/skin/main2
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KV_SKIN_OUT}/skin ${CMAKE_BINARY_DIR}/bin/skin
  COMMAND ${CMAKE_COMMAND} -E touch ${KV_SKIN_OUT}/stamp
  DEPENDS ${KV_SKIN_SCRIPTS}
  COMMENT "Drawing skin pictures")
add_custom_target(skin ALL DEPENDS ${KV_SKIN_OUT}/stamp)
set(KV_SKIN_RES ${KV_SKIN_OUT}/res)
install(DIRECTORY ${KV_SKIN_OUT}/skin/ DESTINATION skin)
