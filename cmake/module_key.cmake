# cmake -DSOURCE=folder -DTOOLCHAIN=text -DOUTPUT=file -P module_key.cmake
#
# Writes the header that holds the module key: a digest of every header and schema below SOURCE, by relative name and
# content, and of TOOLCHAIN, which names the compiler, the flags and the libraries' versions of the build. A module
# carries the key of the header that it included, whoever compiled it; what its own compiler states is added by
# host/code/compiler_key.h. The file is left untouched when the key is the same, so that what includes it is not
# compiled again.

file(GLOB_RECURSE inputs RELATIVE ${SOURCE} ${SOURCE}/*.h ${SOURCE}/*.proto)
list(SORT inputs)
set(digests "${TOOLCHAIN}\n")
foreach(input IN LISTS inputs)
  file(SHA256 ${SOURCE}/${input} digest)
  string(APPEND digests "${input} ${digest}\n")
endforeach()
string(SHA256 key "${digests}")
string(SUBSTRING ${key} 0 16 key)

set(text "#pragma once\n\n// Made by the build from the headers, the compiler and its flags.\n#define TESSAROC_MODULE_KEY \"${key}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
