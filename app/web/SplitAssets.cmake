cmake_policy(SET CMP0057 NEW) # IN_LIST
# Sorts the asset tree ASSETS into three folders under OUT, one preload package each, so that
# a device downloads only the images it draws:
#   common/  everything drawn or played on every screen,
#   plain/   the plain images that have an "-HD" copy,
#   hd/      those "-HD" copies.
# KEEP (a ;-list of asset paths) stays in common/ although it has an "-HD" copy: a mask's
# plain file gives its size on every screen. The desktop's menu icons and the generator's
# stamp are not the page's.
#   cmake -DASSETS=DIR -DOUT=DIR "-DKEEP=a;b" -P SplitAssets.cmake
file(REMOVE_RECURSE ${OUT})
file(GLOB_RECURSE files RELATIVE ${ASSETS} ${ASSETS}/*)
foreach(rel ${files})
  if(rel MATCHES "^icons/" OR rel STREQUAL ".stamp")
    continue()
  endif()
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(stem ${rel} NAME_WLE)
  get_filename_component(ext ${rel} LAST_EXT)
  if(dir)
    set(dir "${dir}/")
  endif()
  if(stem MATCHES "-HD$")
    set(part hd)
  elseif(EXISTS ${ASSETS}/${dir}${stem}-HD${ext} AND NOT rel IN_LIST KEEP)
    set(part plain)
  else()
    set(part common)
  endif()
  file(COPY ${ASSETS}/${rel} DESTINATION ${OUT}/${part}/${dir})
endforeach()
