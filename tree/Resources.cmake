# The tree's bitmaps and cursors, drawn at build time by a script, and the
# resource script that names them. Resources inside a static library never
# reach the program, so the tree hands LAZYTREE_RESOURCE_RC to every program
# that links it (attached at the end of this folder's CMakeLists.txt, once
# the lazytree target exists).
if(QV_WINDOWS)
  find_program(QV_PYTHON3 python3 REQUIRED)
  set(_lt_resource_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(LAZYTREE_RESOURCE_RC ${_lt_resource_dir}/TreeResources.rc)
  # The script writes every image before the .rc, so the .rc stands for all.
  add_custom_command(
    OUTPUT ${LAZYTREE_RESOURCE_RC}
    COMMAND ${QV_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/resources/draw_resources.py ${_lt_resource_dir}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/draw_resources.py
    COMMENT "Drawing the tree's bitmaps and cursors")
  add_custom_target(lazytree_resources DEPENDS ${LAZYTREE_RESOURCE_RC})
endif()
