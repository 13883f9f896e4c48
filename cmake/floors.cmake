# The program is built as floors, one static library each, from the ground
# up. rw_floor(FOLDER... [ON FLOOR]) makes the library rw<folders joined by _>
# (rwbase, rwcharset_dates) of the sources that src/FOLDER/sources.cmake
# lists, standing on the floor made before it, or with ON on the floor of
# that name (rw_floor(cli ON convert): cli beside dialogue, not above it). It
# links only the floor it stands on, so it reaches only what is below it. A
# floor's files may include their own folders and those of the floors below
# it; a build step reads every #include "folder/..." of the floor's files and
# fails the build on any other (cmake/check_floor_includes.cmake says which).
# The files that hold the test seams (RW_SEAM_SOURCES, from a folder's list)
# are left to the caller, which builds them twice.

set(RW_FLOOR_BELOW "")
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/floors)

function(rw_floor)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "ON" "")
  set(folders ${arg_UNPARSED_ARGUMENTS})
  string(JOIN _ name ${folders})
  set(name rw${name})
  set(below ${RW_FLOOR_BELOW})
  if(arg_ON)
    set(below rw${arg_ON})
  endif()
  set(allowed ${folders})
  if(below)
    get_target_property(below_folders ${below} RW_FLOOR_FOLDERS)
    list(PREPEND allowed ${below_folders})
  endif()

  set(RW_SOURCES)
  set(files)
  foreach(dir ${folders})
    include(${PROJECT_SOURCE_DIR}/src/${dir}/sources.cmake)
    file(GLOB dir_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
         ${PROJECT_SOURCE_DIR}/src/${dir}/*.cc)
    list(APPEND files ${dir_files})
  endforeach()

  add_library(${name} STATIC ${RW_SOURCES})
  set_target_properties(${name} PROPERTIES RW_FLOOR_FOLDERS "${allowed}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC RWGEDCOM_VERSION="${PROJECT_VERSION}")
  if(below)
    target_link_libraries(${name} PUBLIC ${below})
  endif()

  set(script ${PROJECT_SOURCE_DIR}/cmake/check_floor_includes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/floors/${name}.checked)
  string(JOIN , floor_arg ${folders})
  string(JOIN , allowed_arg ${allowed})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFLOOR=${floor_arg}
            -DALLOWED=${allowed_arg} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${script}
    COMMENT "Checking that the includes of ${name} point down"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)

  set(RW_SEAM_SOURCES ${RW_SEAM_SOURCES} PARENT_SCOPE)
  set(RW_FLOOR_BELOW ${name} PARENT_SCOPE)
endfunction()
