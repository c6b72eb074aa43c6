# What the browser build takes from Debian besides Emscripten: header-only libraries. The
# compiler sees them through a folder of links of its own, never /usr/include itself, whose C
# library headers are the host's, not Emscripten's.
set(STARBORE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${STARBORE_HOST_HEADERS})
foreach(library nlohmann stb glm)
  if(EXISTS /usr/include/${library} AND NOT EXISTS ${STARBORE_HOST_HEADERS}/${library})
    file(CREATE_LINK /usr/include/${library} ${STARBORE_HOST_HEADERS}/${library} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${STARBORE_HOST_HEADERS})

# Headers the standard library of this Emscripten lacks, in the form the code expects them.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# Clang 14 warns that it finds coroutines through the experimental names, as compat/ has it.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
# The page runs on one thread: std::thread is never started in the browser build.
add_library(Threads::Threads INTERFACE IMPORTED)
