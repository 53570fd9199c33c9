# Settings that all targets share, and the function that makes a shipped library.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The libraries find each other in their own folder, in the build tree as in an install.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH $ORIGIN)

add_compile_options(
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual
  # A fused multiply-add rounds differently, and results must not depend on the processor.
  -ffp-contract=off
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# kavrel_add_library(<target> <name in the Kavrel:: namespace> [sources...])
function(kavrel_add_library target exported)
  add_library(${target} SHARED ${ARGN})
  add_library(Kavrel::${exported} ALIAS ${target})
  target_compile_features(${target} INTERFACE cxx_std_17)
  set(exports ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${target} PRIVATE LINKER:--as-needed LINKER:--version-script=${exports})
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${exported} VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} LINK_DEPENDS ${exports})
  set_property(GLOBAL APPEND PROPERTY KAVREL_LIBRARIES ${target})
endfunction()

# kavrel_public_headers(<target> <include folder> <headers below its kavrel/ folder...>)
function(kavrel_public_headers target folder)
  list(TRANSFORM ARGN PREPEND ${folder}/kavrel/)
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${folder} FILES ${ARGN})
endfunction()
