# Writes the service worker for the page in DIR: sw.js.in with the list of files to keep
# (FILES, a comma-separated list relative to DIR, plus the folder's own address) and a version that is the digest of
# all of them, so that any change to any file of the bundle gives a new worker.
#
#   cmake -DDIR=... -DTEMPLATE=.../sw.js.in -DFILES=index.html,velmora.js,... -P StampWorker.cmake
foreach(var DIR TEMPLATE FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "StampWorker.cmake: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(list "'./'")
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${DIR}/${file}")
    message(FATAL_ERROR "StampWorker.cmake: the bundle has no ${file} in ${DIR}")
  endif()
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 VELMORA_WEB_VERSION)
set(VELMORA_WEB_FILES "${list}")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
