# Turns the console-data 8x8 fonts into a C++ table of the 256 code page 437 glyphs.
# Inputs: BASE_FONT (PC code-page order, 256 glyphs), PATCH_FONT, OUTPUT, WORK_DIR.
# Three codes of the base font differ from code page 437; they come from the patch font.
foreach(var BASE_FONT PATCH_FONT OUTPUT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate_glyphs: ${var} not set")
  endif()
endforeach()

function(read_psf1 font out_hex)
  get_filename_component(name "${font}" NAME_WE)
  set(raw "${WORK_DIR}/${name}.psf")
  execute_process(COMMAND gzip -dc "${font}" OUTPUT_FILE "${raw}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot decompress ${font}")
  endif()
  file(READ "${raw}" hex HEX)
  string(SUBSTRING "${hex}" 0 4 magic)
  string(SUBSTRING "${hex}" 6 2 height)
  if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "08")
    message(FATAL_ERROR "${font} is not an 8x8 PSF1 font")
  endif()
  string(LENGTH "${hex}" length)
  if(length LESS 4104) # header and 256 glyphs of 8 bytes, two hex digits a byte
    message(FATAL_ERROR "${font} holds fewer than 256 glyphs")
  endif()
  string(SUBSTRING "${hex}" 8 4096 glyphs)
  set(${out_hex} "${glyphs}" PARENT_SCOPE)
endfunction()

read_psf1("${BASE_FONT}" base)
read_psf1("${PATCH_FONT}" patch_glyphs)

# code in the base font -> code in the patch font
set(patches "155:189" "157:190" "175:175")

set(body "")
foreach(code RANGE 255)
  set(source_hex "${base}")
  set(source_code ${code})
  foreach(entry IN LISTS patches)
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 target)
    list(GET pair 1 from)
    if(code EQUAL target)
      set(source_hex "${patch_glyphs}")
      set(source_code ${from})
    endif()
  endforeach()
  math(EXPR offset "${source_code} * 16")
  string(SUBSTRING "${source_hex}" ${offset} 16 glyph)
  string(REGEX REPLACE "(..)" "0x\\1," glyph "${glyph}")
  string(APPEND body "    {${glyph}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated from the console-data fonts at build time; do not edit.\n"
"#include \"screen/glyphs.h\"\n\n"
"namespace zarn::screen {\n\n"
"const GlyphTable kGlyphs = {{\n${body}}};\n\n"
"}  // namespace zarn::screen\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
