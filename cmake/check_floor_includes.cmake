# cmake -DSOURCE_DIR=DIR -DFLOOR=a,b -DALLOWED=x,y,a,b -P check_floor_includes.cmake
# Reads every .h and .cc in SOURCE_DIR/src/FOLDER for each folder of FLOOR
# and fails, naming the file, the line and the include, where an
# #include "folder/..." names a folder of src/ that is not in ALLOWED (the
# floor's own folders and those of the floors below), or climbs with "..".
# Only src/host/ may ask which platform it is built for: a preprocessor test
# of _WIN32 (or another platform's macro) anywhere else fails the check too.

cmake_minimum_required(VERSION 3.20)

string(REPLACE , ";" floor "${FLOOR}")
string(REPLACE , ";" allowed "${ALLOWED}")
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)

set(wrong "")
foreach(dir ${floor})
  file(GLOB files ${SOURCE_DIR}/src/${dir}/*.h ${SOURCE_DIR}/src/${dir}/*.cc)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    if(NOT dir STREQUAL "host")
      set(platform_words "_WIN32|_WIN64|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__APPLE__|__linux__|__unix__")
      file(STRINGS ${file} tests REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(${platform_words})")
      foreach(test ${tests})
        string(REGEX MATCH "${platform_words}" word "${test}")
        string(APPEND wrong "  ${shown}: tests ${word}; only src/host/ knows the platform\n")
      endforeach()
    endif()
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
      string(REGEX REPLACE "/.*" "" top "${path}")
      if(path MATCHES "\\.\\.")
        string(APPEND wrong "  ${shown}: #include \"${path}\" climbs out of its folder\n")
      elseif(NOT path STREQUAL top AND top IN_LIST folders AND NOT top IN_LIST allowed)
        string(APPEND wrong "  ${shown}: #include \"${path}\" reaches ${top}/, which is not under ${dir}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  string(REPLACE ";" ", " below "${allowed}")
  message(FATAL_ERROR "An include reaches above its floor, or a file above src/host/ asks for "
                      "the platform; the files of ${FLOOR} may include only ${below}:\n${wrong}")
endif()
