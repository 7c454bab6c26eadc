# Builds the whole resource folder ${CMAKE_BINARY_DIR}/resource from the
# sources in resource/ and the generators in tools/ (see tools/README.md).
# Every output is its own custom command, so Ninja builds them in parallel
# and rebuilds only what a changed source or generator touches.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(tool rsvg-convert convert sox lame espeak-ng)
  string(MAKE_C_IDENTIFIER "NOLU_TOOL_${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "resources: '${tool}' not found; run scripts/setup")
  endif()
endforeach()

set(NOLU_RES_DIR ${CMAKE_BINARY_DIR}/resource)
set(NOLU_RES_SRC ${CMAKE_SOURCE_DIR}/resource)
set(NOLU_TOOLS ${CMAKE_SOURCE_DIR}/tools)
set(NOLU_RES_OUTPUTS "")

# Runs a generator's "list" at configure time; the generator becomes a
# configure dependency, so adding a picture or sound needs no CMake edit.
function(nolu_generator_list out_var)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${ARGN}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "resources: ${ARGN} failed: ${err}")
  endif()
  string(STRIP "${text}" text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# --- pictures drawn by tools/art --------------------------------------------
file(GLOB NOLU_ART_SOURCES CONFIGURE_DEPENDS ${NOLU_TOOLS}/art/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLU_ART_SOURCES})
nolu_generator_list(art_lines ${NOLU_TOOLS}/art/build_art.py list)
foreach(line IN LISTS art_lines)
  string(REPLACE "|" ";" parts "${line}")
  list(POP_FRONT parts key)
  list(TRANSFORM parts PREPEND ${NOLU_RES_DIR}/)
  add_custom_command(OUTPUT ${parts}
    COMMAND ${Python3_EXECUTABLE} ${NOLU_TOOLS}/art/build_art.py make ${key} ${NOLU_RES_DIR}
    DEPENDS ${NOLU_ART_SOURCES} ${NOLU_RES_SRC}/strings.lan
    COMMENT "art ${key}" VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${parts})
endforeach()

# --- the jigsaw's cuts by tools/jigsaw: layouts, outlines and masks of one geometry ----
set(NOLU_JIGSAW_TOOL ${NOLU_TOOLS}/jigsaw/jigsaw.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLU_JIGSAW_TOOL})
nolu_generator_list(jigsaw_lines ${NOLU_JIGSAW_TOOL} list)
foreach(line IN LISTS jigsaw_lines)
  string(REPLACE "|" ";" parts "${line}")
  list(POP_FRONT parts key)
  list(TRANSFORM parts PREPEND ${NOLU_RES_DIR}/)
  add_custom_command(OUTPUT ${parts}
    COMMAND ${Python3_EXECUTABLE} ${NOLU_JIGSAW_TOOL} make ${key} ${NOLU_RES_DIR}
    DEPENDS ${NOLU_JIGSAW_TOOL}
    COMMENT "jigsaw ${key}" VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${parts})
endforeach()

# --- hand-written SVG under resource/art: art/<path>.svg -> <path>.png ------
file(GLOB_RECURSE svg_sources CONFIGURE_DEPENDS RELATIVE ${NOLU_RES_SRC}/art ${NOLU_RES_SRC}/art/*.svg)
foreach(rel IN LISTS svg_sources)
  string(REGEX REPLACE "\\.svg$" ".png" out ${NOLU_RES_DIR}/${rel})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${NOLU_TOOL_rsvg_convert} -o ${out} ${NOLU_RES_SRC}/art/${rel}
    DEPENDS ${NOLU_RES_SRC}/art/${rel}
    COMMENT "svg ${rel}" VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${out})
endforeach()

# --- sounds and music by tools/sound ------------------------------------------
set(NOLU_SOUND_TOOL ${NOLU_TOOLS}/sound/make_sound.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLU_SOUND_TOOL})
nolu_generator_list(sound_lines ${NOLU_SOUND_TOOL} list)
foreach(line IN LISTS sound_lines)
  string(REPLACE "|" ";" parts "${line}")
  list(POP_FRONT parts key)
  list(TRANSFORM parts PREPEND ${NOLU_RES_DIR}/)
  add_custom_command(OUTPUT ${parts}
    COMMAND ${Python3_EXECUTABLE} ${NOLU_SOUND_TOOL} make ${key} ${NOLU_RES_DIR}
    DEPENDS ${NOLU_SOUND_TOOL}
    COMMENT "sound ${key}" VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${parts})
endforeach()

# --- speech from the tables in resource/speech-src ------------------------------
# The tables are split at configure time into one text file per line and
# language; each MP3 depends on its own text file only.
set(NOLU_SPEECH_TOOL ${NOLU_TOOLS}/speech/speech.py)
file(GLOB speech_tables CONFIGURE_DEPENDS ${NOLU_RES_SRC}/speech-src/*.txt)
list(SORT speech_tables)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLU_SPEECH_TOOL} ${speech_tables})
if(speech_tables)
  nolu_generator_list(speech_lines ${NOLU_SPEECH_TOOL} sync ${CMAKE_BINARY_DIR}/speech-stage ${speech_tables})
  foreach(line IN LISTS speech_lines)
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 lang)
    list(GET parts 1 txt)
    list(GET parts 2 rel)
    add_custom_command(OUTPUT ${NOLU_RES_DIR}/${rel}
      COMMAND ${Python3_EXECUTABLE} ${NOLU_SPEECH_TOOL} make ${lang} ${txt} ${NOLU_RES_DIR}/${rel}
      DEPENDS ${txt} ${NOLU_SPEECH_TOOL}
      COMMENT "speech ${rel}" VERBATIM)
    list(APPEND NOLU_RES_OUTPUTS ${NOLU_RES_DIR}/${rel})
  endforeach()
endif()

# --- fonts from the Debian font packages, with their licences ------------------
set(NOLU_FONT_FILES
  dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSansCondensed-Bold.ttf
  freefont/FreeSans.ttf freefont/FreeSansBold.ttf
  liberation/LiberationSans-Regular.ttf liberation/LiberationSans-Bold.ttf)
foreach(font IN LISTS NOLU_FONT_FILES)
  set(src /usr/share/fonts/truetype/${font})
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "resources: ${src} missing; run scripts/setup")
  endif()
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${NOLU_RES_DIR}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${NOLU_RES_DIR}/fonts/${name}
    DEPENDS ${src} VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${NOLU_RES_DIR}/fonts/${name})
endforeach()
foreach(pkg fonts-dejavu-core fonts-freefont-ttf fonts-liberation)
  set(src /usr/share/doc/${pkg}/copyright)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "resources: ${src} missing; run scripts/setup")
  endif()
  add_custom_command(OUTPUT ${NOLU_RES_DIR}/fonts/LICENSE-${pkg}.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${NOLU_RES_DIR}/fonts/LICENSE-${pkg}.txt
    DEPENDS ${src} VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${NOLU_RES_DIR}/fonts/LICENSE-${pkg}.txt)
endforeach()

# --- everything else in resource/ is copied as it is --------------------------
# (layouts, books, strings.lan, fonts/fonts.json, committed pictures)
file(GLOB_RECURSE plain_sources CONFIGURE_DEPENDS RELATIVE ${NOLU_RES_SRC} ${NOLU_RES_SRC}/*)
list(FILTER plain_sources EXCLUDE REGEX "^(speech-src|art)/")
list(FILTER plain_sources EXCLUDE REGEX "(^|/)(\\.[^/]*|README\\.md)$")
foreach(rel IN LISTS plain_sources)
  add_custom_command(OUTPUT ${NOLU_RES_DIR}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${NOLU_RES_SRC}/${rel} ${NOLU_RES_DIR}/${rel}
    DEPENDS ${NOLU_RES_SRC}/${rel} VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${NOLU_RES_DIR}/${rel})
endforeach()

# The app's particle effects also lie where an emitter item of a book or layout reads them,
# "library/particles/" (their textures are drawn into both folders by tools/art).
file(GLOB particle_sources CONFIGURE_DEPENDS RELATIVE ${NOLU_RES_SRC}/particles ${NOLU_RES_SRC}/particles/*.json)
foreach(rel IN LISTS particle_sources)
  add_custom_command(OUTPUT ${NOLU_RES_DIR}/library/particles/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${NOLU_RES_SRC}/particles/${rel} ${NOLU_RES_DIR}/library/particles/${rel}
    DEPENDS ${NOLU_RES_SRC}/particles/${rel} VERBATIM)
  list(APPEND NOLU_RES_OUTPUTS ${NOLU_RES_DIR}/library/particles/${rel})
endforeach()

list(LENGTH NOLU_RES_OUTPUTS nolu_res_count)
message(STATUS "resources: ${nolu_res_count} files into ${NOLU_RES_DIR}")
add_custom_target(nolu_resources ALL DEPENDS ${NOLU_RES_OUTPUTS})
