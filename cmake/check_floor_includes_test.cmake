# cmake -DWORK=DIR -P check_floor_includes_test.cmake
# The include check of the floors run on small trees made in WORK: includes
# of the floor's own folders, of the floors below, of a header beside the
# file and of the system pass; an include of a floor above, or one that
# climbs with "..", fails the check and is named with its file; so does a
# test of the platform anywhere but in src/host/.

cmake_minimum_required(VERSION 3.20)
set(script ${CMAKE_CURRENT_LIST_DIR}/check_floor_includes.cmake)

# check(NAME FLOOR ALLOWED FILE TEXT EXPECT_FAIL EXPECT_TEXT)
function(check name floor allowed file text expect_fail expect_text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(dir base host db run)
    file(MAKE_DIRECTORY ${root}/src/${dir})
  endforeach()
  file(WRITE ${root}/src/${file} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DFLOOR=${floor}
                          -DALLOWED=${allowed} -P ${script}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_fail AND result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed ${file}:\n${text}")
  elseif(NOT expect_fail AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: the check failed ${file}:\n${out}")
  elseif(NOT out MATCHES "${expect_text}")
    message(SEND_ERROR "${name}: the check said\n${out}\nnot ${expect_text}")
  endif()
endfunction()

check(down db base,host,db db/record.cc
  "#include \"db/record.h\"\n#include <vector>\n#include \"record_view.h\"\n#include \"host/files.h\"\n  #  include \"base/text.h\"  // columns\n"
  FALSE "")
check(up_from_a_header db base,host,db db/record.h
  "#include \"base/text.h\"\n#include \"run/conversion.h\"\n" TRUE
  "src/db/record.h: #include \"run/conversion.h\" reaches run/, which is not under db/")
check(up_from_the_ground base base base/text.cc "#  include \"host/files.h\"\n" TRUE
  "src/base/text.cc: #include \"host/files.h\" reaches host/, which is not under base/")
check(climbs host base,host host/files.cc "#include \"../run/conversion.h\"\n" TRUE
  "src/host/files.cc: #include \"../run/conversion.h\" climbs out of its folder")
check(platform_above_host db base,host,db db/record.cc
  "#include \"db/record.h\"\n#ifdef _WIN32\nint a;\n#endif\n" TRUE
  "src/db/record.cc: tests _WIN32; only src/host/ knows the platform")
check(platform_elif run base,host,db,run run/options.h "#if 0\n#elif defined(__linux__)\n#endif\n" TRUE
  "src/run/options.h: tests __linux__; only src/host/ knows the platform")
check(platform_in_host host base,host host/files.cc "#ifdef _WIN32\n#include <windows.h>\n#endif\n"
  FALSE "")
