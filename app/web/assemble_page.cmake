# Assembles the page: the game's three files get in their names the first 12 hex digits of the
# joint SHA-256 of everything the page is made of, so a browser never mixes two builds' files,
# and index.html and the service worker name that version. Run by the starbore_page target with BUILD (where the linker
# put starbore.js, .wasm and .data), SOURCE (this folder), ICONS and PAGE.
set(parts js wasm data)
set(joint "")
foreach(file ${BUILD}/starbore.js ${BUILD}/starbore.wasm ${BUILD}/starbore.data
             ${ICONS}/icon-192.png ${ICONS}/icon-512.png ${SOURCE}/index.html
             ${SOURCE}/service_worker.js ${SOURCE}/manifest.webmanifest)
  file(SHA256 ${file} digest)
  string(APPEND joint ${digest})
endforeach()
string(SHA256 version "${joint}")
string(SUBSTRING ${version} 0 12 VERSION)

file(REMOVE_RECURSE ${PAGE})
file(MAKE_DIRECTORY ${PAGE})
set(GAME_FILES "")
foreach(part ${parts})
  file(COPY_FILE ${BUILD}/starbore.${part} ${PAGE}/starbore.${VERSION}.${part})
  string(APPEND GAME_FILES "  './starbore.${VERSION}.${part}',\n")
endforeach()
foreach(size 192 512)
  file(COPY_FILE ${ICONS}/icon-${size}.png ${PAGE}/icon-${size}.png)
endforeach()
configure_file(${SOURCE}/index.html ${PAGE}/index.html @ONLY)
configure_file(${SOURCE}/service_worker.js ${PAGE}/service_worker.js @ONLY)
configure_file(${SOURCE}/manifest.webmanifest ${PAGE}/manifest.webmanifest COPYONLY)
file(WRITE ${PAGE}/version.txt "${VERSION}\n")
