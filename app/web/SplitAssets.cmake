cmake_policy(SET CMP0057 NEW) # IN_LIST
# Sorts the asset tree ASSETS into four folders under OUT, one preload package each, so that
# a device downloads only the images it draws, and the first screen's files before the rest:
#   start-plain/, start-hd/  what the first screen draws (paths matching a regular expression
#                            of START, "-HD" left out of the name), with the plain images or
#                            their "-HD" copies,
#   rest-plain/, rest-hd/    everything else, the same way.
# A file without an "-HD" copy goes into both folders of its stage. KEEP (a ;-list of asset
# paths) goes with both sizes although it has an "-HD" copy: a mask's plain file gives its
# size on every screen. The desktop's menu icons and the generator's stamp are not the page's.
#   cmake -DASSETS=DIR -DOUT=DIR "-DSTART=re;re" "-DKEEP=a;b" -P SplitAssets.cmake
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
  string(REGEX REPLACE "-HD$" "" plain_stem "${stem}")
  set(stage rest)
  foreach(pattern ${START})
    if("${dir}${plain_stem}${ext}" MATCHES "${pattern}")
      set(stage start)
    endif()
  endforeach()
  if(rel IN_LIST KEEP)
    set(sizes plain hd)
  elseif(stem MATCHES "-HD$")
    set(sizes hd)
  elseif(EXISTS ${ASSETS}/${dir}${stem}-HD${ext})
    set(sizes plain)
  else()
    set(sizes plain hd)
  endif()
  foreach(size ${sizes})
    file(COPY ${ASSETS}/${rel} DESTINATION ${OUT}/${stage}-${size}/${dir})
  endforeach()
endforeach()
