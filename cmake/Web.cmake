enable_language(C)  # the stb implementations
# The browser build's libraries, under the names the native build's packages give them. Built once by
# tools/web-deps.sh into SCOUR_WEB_DEPS (outside the tree): Bullet and SQLite compiled with Emscripten,
# and include/ with links to the header-only libraries (only those: the rest of /usr/include is the
# host's and must not be seen).
if(NOT SCOUR_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DSCOUR_WEB_DEPS=<folder made by tools/web-deps.sh>")
endif()
set(inc ${SCOUR_WEB_DEPS}/include)

function(scour_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
scour_web_interface(nlohmann_json::nlohmann_json ${inc})
scour_web_interface(glm::glm ${inc})
scour_web_interface(CLI11::CLI11 ${inc})
scour_web_interface(fmt::fmt ${inc})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
scour_web_interface(spdlog::spdlog ${inc})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
scour_web_interface(SQLite::SQLite3 ${inc})
target_link_libraries(SQLite::SQLite3 INTERFACE ${SCOUR_WEB_DEPS}/lib/libsqlite3.a)
scour_web_interface(scour_bullet ${inc}/bullet)
target_link_libraries(scour_bullet INTERFACE ${SCOUR_WEB_DEPS}/lib/libbullet.a)

# stb: Debian ships its implementations compiled for the host; here they are compiled from the headers.
add_library(scour_stb_impl STATIC ${PROJECT_SOURCE_DIR}/engine/web/stb/StbImplementations.c)
target_include_directories(scour_stb_impl SYSTEM PRIVATE ${inc}/stb)
scour_web_interface(PkgConfig::STB ${inc}/stb)
target_link_libraries(PkgConfig::STB INTERFACE scour_stb_impl)

# The game's code throws and catches (JSON, the command line): exceptions on, in every object and the link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Headers this Emscripten's C++ library lacks (engine/web/compat).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/web/compat)
# The coroutines come from std::experimental here (engine/web/compat/coroutine): this compiler says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
