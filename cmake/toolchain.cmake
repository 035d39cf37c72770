# Compiler, linker and cache settings that every target shares.

set(TESSAROC_SANITIZE "" CACHE STRING "Value for -fsanitize, or empty")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Programs are position independent too, so that they can share the libraries' precompiled header.
add_compile_options(-fPIC -fno-semantic-interposition -ffp-contract=off -pthread)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# g++ 12 reports these inside correct uses of std::string and std::optional.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
add_link_options(-pthread LINKER:--no-undefined)

if(TESSAROC_SANITIZE)
  add_compile_options(-fsanitize=${TESSAROC_SANITIZE} -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TESSAROC_SANITIZE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Paths are hashed relative to the source folder, so that every clone hits the same cache entries.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options(-fpch-preprocess -fpch-deps)
endif()

find_package(PkgConfig REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
