# The libraries of the browser build, built by scripts/web-libs.sh from Debian's source
# packages into QUILLO_WEB_PREFIX. They get the names the native build's find modules give
# them, so the targets below link them the same way. Every archive is named by its path:
# emcc would take "-lSDL2_mixer" and the like for its own ports, which it cannot fetch here.
set(QUILLO_WEB_PREFIX "" CACHE PATH "Install prefix of the browser build's libraries")
set(QUILLO_WEB_ASSETS "" CACHE PATH "The asset tree of a native build, packed into the page")
if(NOT QUILLO_WEB_PREFIX OR NOT EXISTS ${QUILLO_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "QUILLO_WEB_PREFIX must name a finished library prefix (scripts/web-libs.sh)")
endif()
if(NOT QUILLO_WEB_ASSETS OR NOT EXISTS ${QUILLO_WEB_ASSETS}/settings.json)
  message(FATAL_ERROR "QUILLO_WEB_ASSETS must name a native build's asset tree")
endif()

set(_web_include ${QUILLO_WEB_PREFIX}/include)
set(_web_lib ${QUILLO_WEB_PREFIX}/lib)

function(quillo_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_paths)
  foreach(archive ${ARGN})
    if(NOT EXISTS ${_web_lib}/${archive})
      message(FATAL_ERROR "missing ${_web_lib}/${archive}")
    endif()
    list(APPEND _paths ${_web_lib}/${archive})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_web_include};${_web_include}/SDL2"
    INTERFACE_LINK_LIBRARIES "${_paths}")
endfunction()

quillo_web_library(PkgConfig::SDL2 libSDL2_ttf.a libSDL2_image.a libSDL2_mixer.a libSDL2.a libjpeg.a
                   libfreetype.a libpng16.a libz.a)
quillo_web_library(PkgConfig::SOUNDFILES libvorbisfile.a libvorbis.a libogg.a libmpg123.a)
quillo_web_library(SQLite::SQLite3 libsqlite3.a)
quillo_web_library(OpenSSL::Crypto libcrypto.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")

# The JSON library reports bad input by exceptions, which the game catches: WebAssembly's own
# exceptions (every current browser has them) cost far less code than emulating them in
# JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Links at -O2 and above run Debian's JavaScript optimiser, which finds its modules (acorn)
# only where Debian keeps them; a newer node on the PATH does not look there.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
